#!/usr/bin/env python3
"""Checks that a page of docs/ cites only files and names that exist.

Every link of the page ([text](target), relative to the page's folder) must lead to a file or folder of
the repository. A page is read in items: a table row, a list item with its indented lines, a heading or a
paragraph. In an item that links a source file (.h, .cpp, .inc, .py, ...), every name in backticks that
reads as code, `Name`, `Class::Name` or `Name()`, must be found in the source file the item gives it: the
link right after it ("`X` in [file]", "`X` ([file])", "`X`, [file]") or, for a name right after a link,
that one ("[file] `X`"); a name without its own link in one of the source files the item links. Found
means: `A::B` where the file holds "A::B", or declares A (class, struct or namespace A) and holds B, as a
namespace's or a header's members are written. Other backticked text (a file name, a command line) is
not a name and is not checked; names in items without a source link are not checked.

Without pages named, every page of docs/ that links a source file is checked.

Prints one line per link or name not found (page, line, what is missing) and exits 1 if there is any.
A page that cites no name of a source file fails too: its form has changed and the check would pass
on nothing.
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
SOURCE_SUFFIXES = (".h", ".hpp", ".inc", ".cpp", ".cc", ".cxx", ".py", ".cmake")

LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
TICKED = re.compile(r"`([^`]+)`")
NAME = re.compile(r"~?[A-Za-z_]\w*(?:::~?[A-Za-z_]\w*)*")
LIST_ITEM = re.compile(r"^\s*(?:[-*+]|\d+\.)\s")
OUTSIDE_LINK = ("http://", "https://", "mailto:")
# What may stand between a name and the link that gives its file: "`X` in [file]", "`X` ([file])",
# "`X`, [file]"; and between a link and the name it opens a step with: "[file] `X`".
NAME_THEN_LINK = re.compile(r"\s*(?:in|\(|,)?\s*")
LINK_THEN_NAME = re.compile(r"\s*")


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


def linked_path(root, page, target):
    """The file or folder a link of the page leads to; None for a link out of the repository."""
    if target.startswith(OUTSIDE_LINK) or target.startswith("#"):
        return None
    return ((root / page).parent / target.split("#", 1)[0]).resolve()


def is_source(path):
    return path.is_file() and path.suffix in SOURCE_SUFFIXES


def links_sources(root, page):
    """Whether the page links a source file of the repository."""
    text = (root / page).read_text(encoding="utf-8")
    for target in LINK.findall(text):
        path = linked_path(root, page, target)
        if path is not None and path.is_relative_to(root.resolve()) and is_source(path):
            return True
    return False


def own_file(text, ticked, sources):
    """The file the item gives the name in backticks, as a list of one; empty when it gives none."""
    for start, end, path in sources:
        if start >= ticked.end() and NAME_THEN_LINK.fullmatch(text, ticked.end(), start):
            return [path]
    for start, end, path in sources:
        if end <= ticked.start() and LINK_THEN_NAME.fullmatch(text, end, ticked.start()):
            return [path]
    return []


def check_page(root, page):
    problems = []
    names_checked = 0
    texts = {}
    lines = (root / page).read_text(encoding="utf-8").splitlines()
    for item in items(lines):
        # A span in backticks may run over a line break: the item is read as one text.
        first, text = item[0][0], "\n".join(line for _, line in item)
        sources = []  # (where the link starts and ends in the text, path)
        for link in LINK.finditer(text):
            target = link.group(1)
            path = linked_path(root, page, target)
            if path is None:
                continue
            if not path.is_relative_to(root.resolve()) or not path.exists():
                number = first + text.count("\n", 0, link.start())
                problems.append(f"{page}:{number}: the link {target} leads to no file of the repository")
            elif is_source(path):
                sources.append((link.start(), link.end(), path))
        if not sources:
            continue
        for _, _, path in sources:
            texts.setdefault(path, path.read_text(encoding="utf-8", errors="replace"))
        for ticked in TICKED.finditer(text):
            name = ticked.group(1).removesuffix("()")
            if not NAME.fullmatch(name):
                continue
            names_checked += 1
            candidates = own_file(text, ticked, sources) or [path for _, _, path in sources]
            if not any(holds(texts[path], name.split("::")) for path in candidates):
                where = ", ".join(path.relative_to(root.resolve()).as_posix() for path in dict.fromkeys(candidates))
                number = first + text.count("\n", 0, ticked.start())
                problems.append(f"{page}:{number}: `{ticked.group(1)}` is not found in {where}")
    if names_checked == 0:
        problems.append(f"{page}: no name of a source file is cited: the page's form has changed")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("pages", nargs="*", help="pages relative to the root; every page of docs/ that links a source file when none")
    parser.add_argument("--root", type=pathlib.Path, default=ROOT)
    arguments = parser.parse_args()
    pages = arguments.pages or [
        page.relative_to(arguments.root).as_posix()
        for page in sorted((arguments.root / "docs").rglob("*.md"))
        if links_sources(arguments.root, page.relative_to(arguments.root))
    ]
    problems = []
    for page in pages:
        problems += check_page(arguments.root, page)
    for problem in problems:
        print(problem)
    if not problems:
        print(f"every link and name of {', '.join(pages)} is found")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
