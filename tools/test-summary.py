#!/usr/bin/env python3
"""Closes a test run: lists the skipped and disabled test cases with their reasons, and counts the cases.

Reads the GoogleTest results each test program leaves in the results folder (<program>.xml) and
ctest's own JUnit report of the programs (ctest.xml). A program that failed while none of its cases
did (a crash, a leak found at its end, no results at all) counts as one failed case; a ctest entry
without cases of its own (the include checks) counts as one case. A DISABLED_ case, which GoogleTest
does not run, is listed and counted with the skipped ones, its reason "disabled". Prints those cases,
then one line "cases: N passed, N failed, N skipped". Exits 0, the run's own status being ctest's;
with --refuse-skips exits 1 when a case was skipped for any reason but "not root" (a test that needs
the superuser, run by another user), as CI does.
"""
import argparse
import pathlib
import sys
import xml.etree.ElementTree as ElementTree

# The one reason a skip is accepted for under --refuse-skips (tests/support/Prerequisites.h).
NOT_ROOT = "not root"


def needs_the_superuser(reason):
    """Whether the reason is "not root", alone or followed by its explanation ("not root: ...")."""
    return reason == NOT_ROOT or (reason.startswith(NOT_ROOT) and not reason[len(NOT_ROOT)].isalnum())


def skip_reason(case):
    """Why GoogleTest did not run the case to its end; None when it did."""
    if case.get("result") == "suppressed":
        return "disabled"
    note = case.find("skipped")
    if case.get("result") != "skipped" and note is None:
        return None
    # The message is the skip's source line, then the reason the test gave.
    lines = (note.get("message", "") if note is not None else "").strip().splitlines()
    return "\n".join(lines[1:] if len(lines) > 1 else lines).strip() or "no reason given"


def cases_of(program_xml):
    """(passed, failed, skipped cases as (name, reason)) of one program's results."""
    passed, failed, skipped = 0, 0, []
    for case in ElementTree.parse(program_xml).getroot().iter("testcase"):
        name = f"{case.get('classname')}.{case.get('name')}"
        if case.find("failure") is not None:
            failed += 1
        elif (reason := skip_reason(case)) is not None:
            skipped.append((name, reason))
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
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default="test-results", type=pathlib.Path)
    parser.add_argument("--refuse-skips", action="store_true",
                        help=f'exit 1 when a case was skipped for any reason but "{NOT_ROOT}"')
    args = parser.parse_args()
    folder = args.folder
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
            print(f"  {program}: {name}: {reason.splitlines()[-1]}")
    else:
        print("No test case was skipped.")
    refused = [case for case in skipped if not needs_the_superuser(case[2])] if args.refuse_skips else []
    if refused:
        print(f'{len(refused)} skipped cases have a reason other than "{NOT_ROOT}": the run fails')
    print(f"cases: {passed} passed, {failed} failed, {len(skipped)} skipped")
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
