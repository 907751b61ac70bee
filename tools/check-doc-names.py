#!/usr/bin/env python3
"""Checks that a page of docs/ cites only files and names that exist.

Every link of the page ([text](target), relative to the page's folder) must lead to a file or folder of
the repository. A page is read in items: a table row, a list item with its indented lines, a heading or a
paragraph. In an item that links a source file (.h, .cpp, .inc, .py, ...), every name in backticks that
reads as code, `Name`, `Class::Name` or `Name()`, must be found in one of the source files the item links:
`A::B` where the file holds "A::B", or declares A (class, struct or namespace A) and holds B, as a
namespace's or a header's members are written. Other backticked text (a file name, a command line) is
not a name and is not checked; names in items without a source link are not checked.

Prints one line per link or name not found (page, line, what is missing) and exits 1 if there is any.
A page that cites no name of a source file fails too: its form has changed and the check would pass
on nothing.
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
DEFAULT_PAGES = ("docs/print-route.md",)
SOURCE_SUFFIXES = (".h", ".hpp", ".inc", ".cpp", ".cc", ".cxx", ".py", ".cmake")

LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
TICKED = re.compile(r"`([^`]+)`")
NAME = re.compile(r"~?[A-Za-z_]\w*(?:::~?[A-Za-z_]\w*)*")
LIST_ITEM = re.compile(r"^\s*(?:[-*+]|\d+\.)\s")
OUTSIDE_LINK = ("http://", "https://", "mailto:")


def items(lines):
    """The page's items as lists of (line number, text): table rows, list items, headings, paragraphs."""
    item, fenced = [], False
    for number, line in enumerate(lines, 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        stripped = line.strip()
        starts_new = not stripped or fenced or stripped.startswith(("|", "#")) or LIST_ITEM.match(line)
        if starts_new and item:
            yield item
            item = []
        if fenced or not stripped:
            continue
        item.append((number, line))
        if stripped.startswith(("|", "#")):
            yield item
            item = []
    if item:
        yield item


def declares(text, scope):
    return re.search(rf"\b(?:class|struct|namespace)\s+{re.escape(scope)}\b(?!\s*;)", text) is not None


def holds(text, parts):
    """Whether the text holds the name A::B::C as written, or declares A and holds B::C."""
    written = "::".join(re.escape(part) for part in parts)
    if re.search(rf"(?<![\w~]){written}(?!\w)", text):
        return True
    return len(parts) > 1 and declares(text, parts[0]) and holds(text, parts[1:])


def check_page(root, page):
    problems = []
    names_checked = 0
    texts = {}
    lines = (root / page).read_text(encoding="utf-8").splitlines()
    for item in items(lines):
        sources = []
        for number, line in item:
            for target in LINK.findall(line):
                if target.startswith(OUTSIDE_LINK) or target.startswith("#"):
                    continue
                path = ((root / page).parent / target.split("#", 1)[0]).resolve()
                if not path.is_relative_to(root.resolve()) or not path.exists():
                    problems.append(f"{page}:{number}: the link {target} leads to no file of the repository")
                elif path.is_file() and path.suffix in SOURCE_SUFFIXES:
                    sources.append(path)
        if not sources:
            continue
        for path in sources:
            texts.setdefault(path, path.read_text(encoding="utf-8", errors="replace"))
        # A span in backticks may run over a line break: the item is read as one text.
        first, text = item[0][0], "\n".join(line for _, line in item)
        for ticked in TICKED.finditer(text):
            name = ticked.group(1).removesuffix("()")
            if not NAME.fullmatch(name):
                continue
            names_checked += 1
            if not any(holds(texts[path], name.split("::")) for path in sources):
                where = ", ".join(path.relative_to(root.resolve()).as_posix() for path in dict.fromkeys(sources))
                number = first + text.count("\n", 0, ticked.start())
                problems.append(f"{page}:{number}: `{ticked.group(1)}` is not found in {where}")
    if names_checked == 0:
        problems.append(f"{page}: no name of a source file is cited: the page's form has changed")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("pages", nargs="*", default=DEFAULT_PAGES, help="pages relative to the root")
    parser.add_argument("--root", type=pathlib.Path, default=ROOT)
    arguments = parser.parse_args()
    problems = []
    for page in arguments.pages:
        problems += check_page(arguments.root, page)
    for problem in problems:
        print(problem)
    if not problems:
        print(f"every link and name of {', '.join(arguments.pages)} is found")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
