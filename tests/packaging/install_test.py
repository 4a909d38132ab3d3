#!/usr/bin/env python3
"""Installs the build into a temporary prefix and runs the installed programs from there.

Usage: install_test.py CMAKE BUILD_DIR
"""
import configparser
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

CMAKE, BUILD_DIR = sys.argv[1], sys.argv[2]
APP_ID = "org.pupilbench.Pupilbench"


def run(args, **kwargs):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    return subprocess.run(args, capture_output=True, text=True, timeout=90, env=env, **kwargs)


class InstalledRuntime(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory()
        cls.prefix = os.path.join(cls.temp.name, "usr")
        installed = run([CMAKE, "--install", BUILD_DIR, "--prefix", cls.prefix])
        if installed.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + installed.stdout + installed.stderr)
        cls.program = os.path.join(cls.prefix, "bin", "pupilbench")

    @classmethod
    def tearDownClass(cls):
        cls.temp.cleanup()

    def installed(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_layout_holds_programs_course_driver_and_desktop_files(self):
        for parts in [("bin", "pupilbench"), ("bin", "pupilpack")]:
            self.assertTrue(os.access(self.installed(*parts), os.X_OK), parts)
        for parts in [("share", "pupilbench", "interface.dat"), ("share", "pupilbench", "driver", "ruffle.js"),
                      ("share", "applications", APP_ID + ".desktop"),
                      ("share", "metainfo", APP_ID + ".metainfo.xml"),
                      ("share", "mime", "packages", "pupilbench-pack.xml"),
                      ("share", "icons", "hicolor", "64x64", "apps", "pupilbench.png")]:
            self.assertTrue(os.path.isfile(self.installed(*parts)), parts)
        with open(self.installed("share", "pupilbench", "interface.dat"), "rb") as pack:
            self.assertEqual(pack.read(3), b"BMA")

    def test_version_answers(self):
        result = run([self.program, "--version"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, r"^pupilbench \d+\.\d+\.\d+\n$")

    def test_installed_demo_checks_clean(self):
        result = run([self.program, "--check"])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "", "the installed demo has findings")

    def test_place_without_course_is_refused_with_message(self):
        empty = os.path.join(self.temp.name, "empty")
        os.makedirs(empty, exist_ok=True)
        cases = [(os.path.join(self.temp.name, "missing"), "Папка курса не найдена"),
                 (empty, "нет курса")]
        for folder, reason in cases:
            with self.subTest(folder=folder):
                result = run([self.program, "--course", folder])
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(reason, result.stderr)

    def test_desktop_entry_opens_installed_demo(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.installed("share", "applications", APP_ID + ".desktop"), encoding="utf-8")
        # A launcher given no file drops the %f field code.
        exec_line = entry["Desktop Entry"]["Exec"].replace("%f", "")
        args = shlex.split(exec_line)
        self.assertEqual(args[0], "pupilbench")
        dump = os.path.join(self.temp.name, "objects.json")
        env_path = os.path.join(self.prefix, "bin") + os.pathsep + os.environ.get("PATH", "")
        result = subprocess.run(args + ["--dump-objects", dump], capture_output=True, text=True, timeout=90,
                                env=dict(os.environ, PATH=env_path), cwd=self.temp.name)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(dump, encoding="utf-8") as objects:
            self.assertTrue(json.load(objects), "the demo's main window has no objects")

    def test_metainfo_is_valid(self):
        validator = shutil.which("appstreamcli")
        if validator is None:
            self.skipTest("appstreamcli is not installed")
        result = run([validator, "validate", "--no-net", self.installed("share", "metainfo", APP_ID + ".metainfo.xml")])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
