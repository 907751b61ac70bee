#!/usr/bin/env python3
"""Checks every #include of src/ against the folder table of docs/architecture.md.

The table's "may include" column names, for each folder, the folders (and single headers) it may include;
a folder may also include everything that those may include, and its own files. A file belongs to the
row whose folder pattern matches the most of its path ("*" stands for one folder name). Only the rows whose
"Qt Widgets" column says "yes" may include a header of Qt's widget modules (QtWidgets, QtSvgWidgets,
QtOpenGLWidgets and the print dialogs of QtPrintSupport), in any of its forms (<QWidget>, <qwidget.h>,
<QtWidgets/QWidget>, <QtWidgets>). The widget headers are those of the installed Qt: the folder given with
--qt-headers, else $TANDREL_QT_HEADERS, else what qtpaths6 reports. Prints one line per include the table
does not allow (file, line, the rule broken) and exits 1 if there is any.
"""
import argparse
import os
import pathlib
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
TICKED = re.compile(r"`([^`]+)`")
# Qt's modules of widgets, whose headers only the window rows include.
WIDGET_MODULES = ("QtWidgets", "QtSvgWidgets", "QtOpenGLWidgets")
# The widget part of QtPrintSupport; QPrinter itself draws without widgets.
PRINT_DIALOGS = ("QAbstractPrintDialog", "QPageSetupDialog", "QPrintDialog", "QPrintPreviewDialog",
                 "QPrintPreviewWidget")


def read_table(doc):
    """Returns ({folder pattern: [entries it may include]}, {rows that may include widget headers}) from
    the table under "## Folders"."""
    rows, widget_rows, in_section = {}, set(), False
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
        if len(cells) > 3 and cells[3].lower() == "yes":
            widget_rows.add(folder)
    if not rows:
        sys.exit(f"{doc}: no folder table under '## Folders'")
    return rows, widget_rows


def qt_header_folder(given):
    """The folder of Qt's module folders (QtCore, QtWidgets, ...)."""
    if given:
        return given
    if os.environ.get("TANDREL_QT_HEADERS"):
        return pathlib.Path(os.environ["TANDREL_QT_HEADERS"])
    try:
        done = subprocess.run(["qtpaths6", "--query", "QT_INSTALL_HEADERS"], capture_output=True, text=True)
    except OSError:
        done = None
    if not done or done.returncode != 0 or not done.stdout.strip():
        sys.exit("no Qt headers to check against: give --qt-headers or set TANDREL_QT_HEADERS")
    return pathlib.Path(done.stdout.strip())


def widget_headers(qt_headers):
    """Every name by which a widget header of the installed Qt can be included."""
    names = set()
    for module in WIDGET_MODULES:
        folder = qt_headers / module
        names.add(module)
        if folder.is_dir():
            for header in folder.iterdir():
                names.update({header.name, f"{module}/{header.name}"})
    for dialog in PRINT_DIALOGS:
        names.update({dialog, f"QtPrintSupport/{dialog}", dialog.lower() + ".h",
                      f"QtPrintSupport/{dialog.lower()}.h"})
    if not any((qt_headers / module).is_dir() for module in WIDGET_MODULES):
        sys.exit(f"{qt_headers}: no Qt widget headers there")
    return names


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


def check(src, rows, widget_rows, widgets):
    closure = allowed_closure(rows)
    broken = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.parent.relative_to(src).as_posix()
        row = row_of(folder, rows)
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            system = SYSTEM_INCLUDE.match(line)
            if system and row is not None and system.group(1) in widgets and row not in widget_rows:
                broken.append(f"{path.relative_to(src.parent)}:{number}: #include <{system.group(1)}>: "
                              f"{row} may not include Qt widget headers")
                continue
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
    parser.add_argument("--qt-headers", type=pathlib.Path, help="the folder of Qt's module folders")
    args = parser.parse_args()
    rows, widget_rows = read_table(args.table)
    broken = check(args.src, rows, widget_rows, widget_headers(qt_header_folder(args.qt_headers)))
    for line in broken:
        print(line)
    if broken:
        print(f"{len(broken)} includes break the folder table of {args.table}")
        return 1
    print("every include of src/ keeps to the folder table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
