"""Runs each generator of the demo course into a temporary folder and compares every file it writes,
byte for byte, with the one in content/demo: a generated file edited by hand shows up here.

    python3 tests/checks/generated_demo_check.py [SOURCE_ROOT]"""
import filecmp
import os
import subprocess
import sys
import tempfile

GENERATORS = ['content/make_demo_book/make_demo.py', 'content/make_print_glyphs.py']


def written_files(folder):
    """Paths of every file under folder, relative to it, sorted."""
    return sorted(os.path.relpath(os.path.join(parent, name), folder)
                  for parent, _, names in os.walk(folder) for name in names)


def first_difference(generated, demo):
    """The first file of generated missing from demo or differing from its copy there, or None."""
    for path in written_files(generated):
        kept = os.path.join(demo, path)
        if not os.path.isfile(kept) or not filecmp.cmp(os.path.join(generated, path), kept, shallow=False):
            return path
    return None


def check(root, generator):
    """A message when content/demo holds something else than generator writes, else None."""
    demo = os.path.join(root, 'content', 'demo')
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, os.path.join(root, generator), out], check=True)
        if not written_files(out):
            return f'{generator} wrote nothing into {out}'
        path = first_difference(out, demo)
    if path is None:
        return None
    return (f'content/demo/{path} is not what {generator} writes: change the generator instead of the file, '
            f'then run python3 {generator}')


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
    failures = [message for message in (check(root, g) for g in GENERATORS) if message]
    for message in failures:
        print(message)
    if not failures:
        print('content/demo holds what ' + ' and '.join(GENERATORS) + ' write')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
