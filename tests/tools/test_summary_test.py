#!/usr/bin/env python3
"""The closing summary of a test run, on results written as GoogleTest and ctest write them."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SUMMARY = ROOT / "tools" / "test-summary.py"


def case(name, body="", status="run", result="completed", suite="Labels"):
    return (f'<testcase name="{name}" file="t.cpp" line="1" status="{status}" result="{result}" time="0" '
            f'classname="{suite}">{body}</testcase>')


def skipped(name, reason):
    return case(name, f'<skipped message="t.cpp:9&#x0A;{reason}"><![CDATA[t.cpp:9\n{reason}]]></skipped>',
                result="skipped")


def disabled(name, suite="Labels"):
    return case(name, status="notrun", result="suppressed", suite=suite)


class TestSummaryTest(unittest.TestCase):
    def summarise(self, cases, *flags):
        with tempfile.TemporaryDirectory() as tmp:
            (pathlib.Path(tmp) / "test_label.xml").write_text(
                f'<?xml version="1.0" encoding="UTF-8"?>\n<testsuites><testsuite name="Labels">{"".join(cases)}'
                "</testsuite></testsuites>\n")
            done = subprocess.run([sys.executable, str(SUMMARY), *flags, tmp], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()

    def test_disabled_cases_are_listed_by_name_with_the_skipped_ones(self):
        code, lines = self.summarise([case("Prints"), disabled("DISABLED_Saves"), disabled("Opens", "DISABLED_Files"),
                                      skipped("PrintsThroughCups", "cupsd did not come up")])
        self.assertEqual((code, lines), (0, [
            "Skipped test cases (3):",
            "  test_label: Labels.DISABLED_Saves: disabled",
            "  test_label: DISABLED_Files.Opens: disabled",
            "  test_label: Labels.PrintsThroughCups: cupsd did not come up",
            "cases: 1 passed, 0 failed, 3 skipped",
        ]))

    def test_refusing_skips_accepts_only_those_that_need_the_superuser(self):
        not_root = skipped("PrintsThroughCups", "not root: the PDF backend runs only under a cupsd started as root")
        for name, cases, expected in [
            ("not root", [case("Prints"), not_root], 0),
            ("another reason", [not_root, skipped("Decodes", "zbarimg is not installed")], 1),
            ("disabled", [case("Prints"), disabled("DISABLED_Saves")], 1),
            ("a reason that only starts with the words", [skipped("Opens", "not rooted in the labels folder")], 1),
        ]:
            with self.subTest(name):
                code, lines = self.summarise(cases, "--refuse-skips")
                self.assertEqual(code, expected, lines)
                self.assertTrue(lines[-1].startswith("cases: "), lines)
                self.assertEqual(any("the run fails" in line for line in lines), expected == 1, lines)

    def test_without_refusing_the_status_is_left_to_ctest(self):
        code, lines = self.summarise([case("Prints", '<failure message="boom" type=""/>'),
                                      skipped("Decodes", "zbarimg is not installed")])
        self.assertEqual(code, 0)
        self.assertEqual(lines[-1], "cases: 0 passed, 1 failed, 1 skipped")


if __name__ == "__main__":
    unittest.main()
