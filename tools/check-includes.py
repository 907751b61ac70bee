#!/usr/bin/env python3
"""Checks every #include of src/ against the folder table of docs/architecture.md.

The table's "may include" column names, for each folder, the folders (and single headers) it may include;
a folder may also include everything that those may include, and its own files. A file belongs to the
row whose folder pattern matches the most of its path ("*" stands for one folder name). Only the rows whose
"Qt Widgets" column says "yes" may include a header of Qt's widget modules (QtWidgets, QtSvgWidgets,
QtOpenGLWidgets and the print dialogs of QtPrintSupport), in any of its forms (<QWidget>, <qwidget.h>,
<QtWidgets/QWidget>, <QtWidgets>), quoted or not. The widget headers are those of the installed Qt: the
folder given with --qt-headers, else $TANDREL_QT_HEADERS, else what qtpaths6 reports. A private header
(the table under "## Private headers") is included by the folders its row names alone. Every source,
header and included fragment (.inc) is read. Prints one line per include the table does not allow (file,
line, the rule broken) and exits 1 if there is any. A header of src/ is checked in either spelling,
"label/TLabel.h" or <label/TLabel.h>.
"""
import argparse
import os
import pathlib
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
# The files whose includes are checked: sources, headers and the fragments they include.
SOURCE_SUFFIXES = (".h", ".hpp", ".inc", ".cpp", ".cc", ".cxx")
TICKED = re.compile(r"`([^`]+)`")
# Qt's modules of widgets, whose headers only the window rows include.
WIDGET_MODULES = ("QtWidgets", "QtSvgWidgets", "QtOpenGLWidgets")
# The widget part of QtPrintSupport; QPrinter itself draws without widgets.
PRINT_DIALOGS = ("QAbstractPrintDialog", "QPageSetupDialog", "QPrintDialog", "QPrintPreviewDialog",
                 "QPrintPreviewWidget")


def table_rows(doc, section):
    """The cells of each row of the table under the section whose first cell is ticked."""
    in_section = False
    for line in doc.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_section = line.strip() == section
            continue
        if not in_section or not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) >= 2 and cells[0].startswith("`"):
            yield cells


def read_table(doc):
    """Returns ({folder pattern: [entries it may include]}, {rows that may include widget headers},
    {private header: [rows that may include it]}) from the tables under "## Folders" and
    "## Private headers"."""
    rows, widget_rows = {}, set()
    for cells in table_rows(doc, "## Folders"):
        if len(cells) < 3:
            continue
        folder = TICKED.findall(cells[0])[0].rstrip("/")
        rows[folder] = TICKED.findall(cells[2])
        if len(cells) > 3 and cells[3].lower() == "yes":
            widget_rows.add(folder)
    if not rows:
        sys.exit(f"{doc}: no folder table under '## Folders'")
    private = {TICKED.findall(cells[0])[0]: [row.rstrip("/") for row in TICKED.findall(cells[1])]
               for cells in table_rows(doc, "## Private headers")}
    return rows, widget_rows, private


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


def include_rule(header, folder, row, rows, closure, private):
    """The rule a quoted include of a project header breaks; None when the table allows it."""
    if "/" not in header:
        return None  # a header beside the file
    target = row_of(header.rsplit("/", 1)[0], rows)
    if row is None:
        return f"folder {folder} has no row in the table"
    if target is None:
        return f"{header} is in no folder of the table"
    if header in private and row not in private[header]:
        return f"{header} is included by {', '.join(private[header])} alone"
    if target == row or target in closure[row] or header in closure[row]:
        return None
    return f"{row} may not include {target}"


def ours(header, src):
    """Whether an include in angle brackets names a header of src/, which is on every include path."""
    return "/" in header and (src / header.split("/", 1)[0]).is_dir()


def check(src, rows, widget_rows, private, widgets):
    closure = allowed_closure(rows)
    broken = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        folder = path.parent.relative_to(src).as_posix()
        row = row_of(folder, rows)
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            system, quoted = SYSTEM_INCLUDE.match(line), INCLUDE.match(line)
            if not system and not quoted:
                continue
            header = (system or quoted).group(1)
            spelled = f"<{header}>" if system else f'"{header}"'
            # Quoted, the name finds Qt's header all the same where no file beside this one has it.
            if header in widgets and row is not None and row not in widget_rows:
                rule = f"{row} may not include Qt widget headers"
            elif quoted or ours(header, src):
                rule = include_rule(header, folder, row, rows, closure, private)
            else:
                rule = None
            if rule:
                broken.append(f"{path.relative_to(src.parent)}:{number}: #include {spelled}: {rule}")
    return broken


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", type=pathlib.Path, default=root / "src")
    parser.add_argument("--table", type=pathlib.Path, default=root / "docs" / "architecture.md")
    parser.add_argument("--qt-headers", type=pathlib.Path, help="the folder of Qt's module folders")
    args = parser.parse_args()
    rows, widget_rows, private = read_table(args.table)
    broken = check(args.src, rows, widget_rows, private, widget_headers(qt_header_folder(args.qt_headers)))
    for line in broken:
        print(line)
    if broken:
        print(f"{len(broken)} includes break the folder table of {args.table}")
        return 1
    print("every include of src/ keeps to the folder table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
