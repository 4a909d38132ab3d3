"""The include check on small source trees written by each test."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_check  # noqa: E402


class SourceTree(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def write(self, files):
        """files: {path under src: the names it includes}."""
        for path, included in files.items():
            full = os.path.join(self.folder.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write('#pragma once\n#include <QString>\n' + ''.join(f'#include "{i}"\n' for i in included))
        return include_check.read_includes(self.folder.name)

    def cycles(self, files):
        return include_check.cycles(include_check.unit_graph(self.write(files)))


class CycleTest(SourceTree):
    def test_reports_a_long_cycle_and_a_pair_each_once(self):
        found = self.cycles({
            'structure/a.cpp': ['structure/a.h', 'structure/b.h'],
            'structure/a.h': [],
            'structure/b.cpp': ['structure/c.h'],
            'structure/b.h': [],
            'structure/c.h': ['structure/a.h', 'structure/d.h'],
            'structure/d.h': ['structure/c.h'],
        })
        self.assertEqual(found, [['structure/a', 'structure/b', 'structure/c', 'structure/a'],
                                 ['structure/c', 'structure/d', 'structure/c']])

    def test_a_unit_including_its_own_header_and_a_chain_are_no_cycle(self):
        self.assertEqual(self.cycles({
            'pack/a.cpp': ['pack/a.h', 'pack/b.h'],
            'pack/a.h': ['pack/b.h'],
            'pack/b.cpp': ['pack/b.h', 'util/c.h'],
            'pack/b.h': [],
            'util/c.h': [],
        }), [])

    def test_an_include_without_folder_is_found_beside_the_including_file(self):
        self.assertEqual(self.cycles({
            'html/a.cpp': ['b.h'],
            'html/b.cpp': ['html/a.h'],
            'html/a.h': [],
            'html/b.h': [],
        }), [['html/a', 'html/b', 'html/a']])

    def test_the_report_names_the_include_of_each_step(self):
        includes = self.write({'util/a.cpp': ['util/b.h'], 'util/b.cpp': ['util/a.h'],
                               'util/a.h': [], 'util/b.h': []})
        graph = include_check.unit_graph(includes)
        self.assertEqual(include_check.describe_cycle(include_check.cycles(graph)[0], graph),
                         'include cycle: util/a -> util/b -> util/a\n'
                         '  src/util/a.cpp includes "util/b.h"\n'
                         '  src/util/b.cpp includes "util/a.h"')


class LayerTest(SourceTree):
    CASES = [  # including folder, included folder, allowed
        ('structure', 'util', True),
        ('util', 'structure', False),
        ('search', 'pack', True),
        ('structure', 'search', True),
        ('search', 'structure', False),
        ('pack', 'search', False),
        ('controls', 'controls', True),
        ('printing', 'html', True),
        ('html', 'printing', False),
        ('windows', 'printing', True),
        ('testengine', 'pack', True),
        ('testengine', 'structure', False),
        ('testengine', 'windows', False),
        ('app', 'testengine', True),
        ('windows', 'app', False),
    ]

    def test_each_library_includes_only_those_below_it(self):
        for folder, included, allowed in self.CASES:
            with self.subTest(folder=folder, included=included):
                files = {f'{folder}/x.cpp': [f'{included}/y.h'], f'{included}/y.h': []}
                violations = include_check.layer_violations(self.write(files))
                os.remove(os.path.join(self.folder.name, folder, 'x.cpp'))
                expected = [] if allowed else [
                    f'src/{folder}/x.cpp includes "{included}/y.h": {folder} may not include {included}']
                self.assertEqual(violations, expected)

    def test_a_folder_outside_the_layers_is_reported(self):
        files = {'extras/x.cpp': ['util/y.h'], 'util/y.h': []}
        violations = include_check.layer_violations(self.write(files))
        self.assertEqual(len(violations), 1)
        self.assertIn('src/extras is not one of the layers', violations[0])


if __name__ == '__main__':
    unittest.main()
