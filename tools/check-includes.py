#!/usr/bin/env python3
"""Checks every #include "..." of src/ against the folder table of docs/architecture.md.

The table's "may include" column names, for each folder, the folders (and single headers) it may include;
a folder may also include everything that those may include, and its own files. A file belongs to the
row whose folder pattern matches the most of its path ("*" stands for one folder name). Prints one line
per include the table does not allow (file, line, the rule broken) and exits 1 if there is any.
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TICKED = re.compile(r"`([^`]+)`")


def read_table(doc):
    """Returns {folder pattern: [entries it may include]} from the table under "## Folders"."""
    rows, in_section = {}, False
    for line in doc.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_section = line.strip() == "## Folders"
            continue
        if not in_section or not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 3 or not cells[0].startswith("`"):
            continue
        folder = TICKED.findall(cells[0])[0].rstrip("/")
        rows[folder] = TICKED.findall(cells[2])
    if not rows:
        sys.exit(f"{doc}: no folder table under '## Folders'")
    return rows


def row_of(folder, rows):
    """The row pattern that matches the most leading names of the folder (fewest wildcards on a tie)."""
    names = folder.split("/")
    best, best_key = None, None
    for pattern in rows:
        parts = pattern.split("/")
        if len(parts) > len(names):
            continue
        if all(p == "*" or p == n for p, n in zip(parts, names)):
            key = (len(parts), -parts.count("*"))
            if best_key is None or key > best_key:
                best, best_key = pattern, key
    return best


def allowed_closure(rows):
    """For each row, the rows and single headers it may include, directly or through the rows it names."""
    closure = {}

    def visit(row, seen):
        for entry in rows[row]:
            if entry in seen:
                continue
            seen.add(entry)
            if entry in rows:
                visit(entry, seen)

    for row in rows:
        seen = set()
        visit(row, seen)
        closure[row] = seen
    return closure


def check(src, rows):
    closure = allowed_closure(rows)
    broken = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.parent.relative_to(src).as_posix()
        row = row_of(folder, rows)
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            if "/" not in header:
                continue  # a header beside the file
            target = row_of(header.rsplit("/", 1)[0], rows)
            if row is None:
                rule = f"folder {folder} has no row in the table"
            elif target is None:
                rule = f"{header} is in no folder of the table"
            elif target == row or target in closure[row] or header in closure[row]:
                continue
            else:
                rule = f"{row} may not include {target}"
            broken.append(f"{path.relative_to(src.parent)}:{number}: #include \"{header}\": {rule}")
    return broken


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", type=pathlib.Path, default=root / "src")
    parser.add_argument("--table", type=pathlib.Path, default=root / "docs" / "architecture.md")
    args = parser.parse_args()
    broken = check(args.src, read_table(args.table))
    for line in broken:
        print(line)
    if broken:
        print(f"{len(broken)} includes break the folder table of {args.table}")
        return 1
    print("every include of src/ keeps to the folder table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
