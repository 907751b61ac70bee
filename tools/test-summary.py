#!/usr/bin/env python3
"""Closes a test run: lists the skipped test cases with their reasons, and counts the cases.

Reads the GoogleTest results each test program leaves in the results folder (<program>.xml) and
ctest's own JUnit report of the programs (ctest.xml). A program that failed while none of its cases
did (a crash, a leak found at its end, no results at all) counts as one failed case; a ctest entry
without cases of its own (the include checks) counts as one case. Prints the skipped cases, then one line
"cases: N passed, N failed, N skipped". Exits 0: the run's own status is ctest's.
"""
import pathlib
import sys
import xml.etree.ElementTree as ElementTree


def cases_of(program_xml):
    """(passed, failed, skipped cases as (name, reason)) of one program's results."""
    passed, failed, skipped = 0, 0, []
    for case in ElementTree.parse(program_xml).getroot().iter("testcase"):
        name = f"{case.get('classname')}.{case.get('name')}"
        if case.find("failure") is not None:
            failed += 1
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            note = case.find("skipped")
            reason = note.get("message", "") if note is not None else ""
            skipped.append((name, reason.strip().splitlines()[-1] if reason.strip() else "no reason given"))
        elif case.get("status") == "run":
            passed += 1
    return passed, failed, skipped


def ctest_entries(ctest_xml):
    """{ctest entry: whether it failed}."""
    if not ctest_xml.is_file():
        return {}
    return {case.get("name"): case.get("status") == "fail" or case.find("failure") is not None
            for case in ElementTree.parse(ctest_xml).getroot().iter("testcase")}


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "test-results")
    passed = failed = 0
    skipped = []
    failed_cases_of = {}
    for program_xml in sorted(folder.glob("*.xml")):
        if program_xml.name == "ctest.xml":
            continue
        try:
            p, f, s = cases_of(program_xml)
        except ElementTree.ParseError:
            continue  # a program that ended while writing: ctest counts it failed
        passed, failed = passed + p, failed + f
        skipped += [(program_xml.stem, name, reason) for name, reason in s]
        failed_cases_of[program_xml.stem] = f
    for entry, entry_failed in ctest_entries(folder / "ctest.xml").items():
        if entry not in failed_cases_of:
            passed, failed = passed + (not entry_failed), failed + entry_failed  # no cases of its own
        elif entry_failed and failed_cases_of[entry] == 0:
            failed += 1
    if skipped:
        print(f"Skipped test cases ({len(skipped)}):")
        for program, name, reason in skipped:
            print(f"  {program}: {name}: {reason}")
    else:
        print("No test case was skipped.")
    print(f"cases: {passed} passed, {failed} failed, {len(skipped)} skipped")
    return 0


if __name__ == "__main__":
    sys.exit(main())
