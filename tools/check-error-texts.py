#!/usr/bin/env python3
"""Checks that every message id the program reports has its text in the language module.

A report shows the language module's text of its id (data/lang/langmod32.txt); an id without one shows
only "An error occurred (error number N)". The ids reported are those handed to ErrorHandler or queued
with AddError, as a number or a named constant (each side of a `?:`), and the named constants that the
model's routines return to a caller who reports them (`return kName;`: a print run's routines return 0
or the id of what went wrong). A constant's value is read from its `kName = number` declaration in src/.
The layers below the program (platform, outside) and the servers have texts of their own and are not
checked.

Prints one line per id without a text (file, line, the id) and exits 1 if there is any.
"""
import argparse
import pathlib
import re
import sys

SOURCE_SUFFIXES = (".h", ".inc", ".cpp")
NOT_CHECKED = ("platform", "outside", "servers")
# Constants below this are answers and counts, not message ids.
FIRST_MESSAGE_ID = 1000

TEXT_LINE = re.compile(r"^(\d+)\t", re.MULTILINE)
CONSTANT = re.compile(r"\b(k[A-Z]\w*)\s*=\s*(\d+)\b")
REPORTED = re.compile(r"\b(?:ErrorHandler|AddError|InformUser)\s*\(\s*([^,();]+?)\s*[,)]")
RETURNED = re.compile(r"\breturn\s+(k[A-Z]\w*)\s*;")
NAME_OR_NUMBER = re.compile(r"^(?:\w+::)*(k[A-Z]\w*|\d+)$")


def sources(src):
    for path in sorted(src.rglob("*")):
        relative = path.relative_to(src)
        if path.suffix in SOURCE_SUFFIXES and relative.parts[0] not in NOT_CHECKED:
            yield relative, path.read_text(encoding="utf-8", errors="replace")


def constants(src):
    values = {}
    for path in src.rglob("*"):
        if path.suffix in SOURCE_SUFFIXES:
            for name, value in CONSTANT.findall(path.read_text(encoding="utf-8", errors="replace")):
                values.setdefault(name, set()).add(int(value))
    return values


def ids_of(expression, values):
    """The ids an argument names: a number, a constant, or either side of a `?:` of those."""
    ids = set()
    branches = re.split(r"(?<!:):(?!:)", expression.split("?", 1)[1]) if "?" in expression else [expression]
    for part in branches:
        found = NAME_OR_NUMBER.match(part.strip())
        if found:
            word = found.group(1)
            ids |= {int(word)} if word.isdigit() else values.get(word, set())
    return ids


def problems(root):
    src = root / "src"
    texts = {int(number) for number in TEXT_LINE.findall((root / "data/lang/langmod32.txt").read_text(encoding="utf-8"))}
    values = constants(src)
    for relative, text in sources(src):
        places = [(m.start(), ids_of(m.group(1), values)) for m in REPORTED.finditer(text)]
        places += [(m.start(), values.get(m.group(1), set())) for m in RETURNED.finditer(text)]
        for start, ids in places:
            for id_ in sorted(i for i in ids if i >= FIRST_MESSAGE_ID and i not in texts):
                yield f"src/{relative}:{text.count(chr(10), 0, start) + 1}: message {id_} has no text in data/lang/langmod32.txt"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent)
    found = sorted(set(problems(parser.parse_args().root)))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
