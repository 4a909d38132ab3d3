"""Checks the includes of src/: no cycle between units (the .h and .cpp of one name in one folder),
and no library including one above it.

    python3 tests/checks/include_check.py [SRC_FOLDER]

Prints every cycle and every include against the layers; exits with 1 when there is any."""
import os
import re
import sys

# The libraries from the bottom up; each may include itself and those before it.
LAYERS = 'platform util pack search structure controls html printing windows testengine check app'.split()
# Libraries that may include fewer than everything below them.
NARROWER = {'testengine': {'platform', 'util', 'pack', 'testengine'},
            'check': {'platform', 'util', 'pack', 'search', 'structure', 'testengine', 'check'}}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def allowed_folders(folder):
    return NARROWER.get(folder, set(LAYERS[:LAYERS.index(folder) + 1]))


def read_includes(src):
    """{file: [included name, ...]} for every .h and .cpp under src, paths relative to src."""
    includes = {}
    for folder, _, names in os.walk(src):
        for name in names:
            if name.endswith(('.h', '.cpp')):
                path = os.path.join(folder, name)
                with open(path, encoding='utf-8') as f:
                    includes[os.path.relpath(path, src)] = INCLUDE.findall(f.read())
    return includes


def resolve(file, included, files):
    """The file of src an include names, first beside the including file (as the compiler looks)."""
    for candidate in (os.path.normpath(os.path.join(os.path.dirname(file), included)), included):
        if candidate in files:
            return candidate
    return None


def unit_of(file):
    return os.path.splitext(file)[0]


def unit_graph(includes):
    """{unit: {included unit: including file and include, for the first such include}}."""
    graph = {unit_of(file): {} for file in includes}
    for file in sorted(includes):
        for included in includes[file]:
            target = resolve(file, included, includes)
            if target and unit_of(target) != unit_of(file):
                graph[unit_of(file)].setdefault(unit_of(target), f'src/{file} includes "{included}"')
    return graph


def cycles(graph):
    """Every elementary cycle, each starting at its smallest unit, in a stable order."""
    found = []
    for start in sorted(graph):
        path = [start]

        def walk(unit):
            for after in sorted(graph[unit]):
                if after == start:
                    found.append(path + [start])
                elif after > start and after not in path:
                    path.append(after)
                    walk(after)
                    path.pop()

        walk(start)
    return found


def layer_violations(includes):
    violations = []
    for file in sorted(includes):
        folder = file.partition('/')[0]
        if folder not in LAYERS:
            violations.append(f'src/{folder} is not one of the layers: add it to LAYERS in {__file__}')
            continue
        for included in includes[file]:
            target = resolve(file, included, includes) or included
            target_folder = target.partition('/')[0]
            if target_folder in LAYERS and target_folder not in allowed_folders(folder):
                violations.append(
                    f'src/{file} includes "{included}": {folder} may not include {target_folder}')
    return sorted(set(violations))


def describe_cycle(cycle, graph):
    lines = ['include cycle: ' + ' -> '.join(cycle)]
    lines += [f'  {graph[a][b]}' for a, b in zip(cycle, cycle[1:])]
    return '\n'.join(lines)


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'src')
    includes = read_includes(src)
    graph = unit_graph(includes)
    problems = [describe_cycle(c, graph) for c in cycles(graph)] + layer_violations(includes)
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} include problem(s) in {os.path.normpath(src)}')
        return 1
    print(f'{len(includes)} files of {os.path.normpath(src)}: no include cycle, '
          'every include within the layers')
    return 0


if __name__ == '__main__':
    sys.exit(main())
