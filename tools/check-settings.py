#!/usr/bin/env python3
"""Checks that the preferences are read through their table (src/core/DeskTopSettings.cpp) alone.

The table declares each preference of the registry once: its section, its name, its form and default. A
value read by hand elsewhere can be read under another name, form or default than the one saved, so no
file but the table's opens one of the table's sections: neither as a TRegProfile or a registry key named
by the section, nor through DeskTopSettings::Open or OpenMachineWide. The preferences' owner and the
plug-in providers keep lists of numbered names the table leaves to them (LISTS below); they open the
sections through the table's functions, and read no name that the table declares. The layers below the
program (platform, outside) and the servers, libraries of their own that cannot reach the table, read the
keys their own designs name and are not checked.

Prints one line per place that breaks the rule (file, line, what it opens or reads) and exits 1 if there
is any.
"""
import argparse
import pathlib
import re
import sys

TABLE = pathlib.PurePosixPath("core/DeskTopSettings.cpp")
# The files that read lists of numbered names from the table's sections, with what they read.
LISTS = {
    pathlib.PurePosixPath("core/TDeskTop.cpp"): "the languages, plug-in providers and import filters, and the label password key",
    pathlib.PurePosixPath("functions/TExternalOpProvider.cpp"): "the plug-in providers' answers, numbered by provider",
}
SOURCE_SUFFIXES = (".h", ".inc", ".cpp")
# The folders of src/ below the program, and the servers' libraries.
NOT_CHECKED = ("platform", "outside", "servers")

# How the table names its sections: `case Desktop: return {"DESKTOP", ...}` and the last `return {"OTHER", ...}`.
SECTION_NAME = re.compile(r'return\s*\{\s*"([^"]+)"\s*,\s*(?:true|false)')
# A row of the table: `{Desktop, "Labels directory", Text, ...}`.
ROW_NAME = re.compile(r'^\s*\{\s*\w+\s*,\s*"([^"]+)"\s*,', re.MULTILINE)
# A registry section opened by its name: TRegProfile("DESKTOP", ...), TRegProfile name("Special", ...), or a
# key path that ends in the section, "...\\DESKTOP".
PROFILE_OPEN = re.compile(r'\bTRegProfile\b\s*\w*\s*\(\s*"([^"]+)"')
KEY_PATH = re.compile(r'"(?:[^"\\]|\\.)*\\\\([^"\\]+)"')
TABLE_OPEN = re.compile(r"\bDeskTopSettings::(Open|OpenMachineWide)\s*\(")
# A value read by a literal name: .GetInt("name", ...), .GetString("name", ...), ReadText(section, "name", ...).
LITERAL_READ = re.compile(r'(?:\.\s*(?:GetInt|GetString)\s*\(|\bReadText\s*\(\s*\w+\s*,)\s*"([^"]+)"\s*[,)]')


def table_names(src):
    text = (src / TABLE).read_text(encoding="utf-8")
    return {name.lower() for name in SECTION_NAME.findall(text)}, set(ROW_NAME.findall(text))


def problems_of(relative, text, sections, rows):
    for number, line in enumerate(text.splitlines(), 1):
        code = line.split("//", 1)[0]
        opened = [name for name in PROFILE_OPEN.findall(code) + KEY_PATH.findall(code) if name.lower() in sections]
        for name in opened:
            yield f'src/{relative}:{number}: opens the section "{name}" by hand: read it through the table'
        if TABLE_OPEN.search(code) and relative not in LISTS:
            yield f"src/{relative}:{number}: opens a section of the table: only the table and its lists do"
        if relative in LISTS:
            for name in LITERAL_READ.findall(code):
                if name in rows:
                    yield f'src/{relative}:{number}: reads "{name}" by hand: the table declares it'


def check(src):
    sections, rows = table_names(src)
    if not sections or not rows:
        return [f"src/{TABLE}: no sections or rows found: the table's form has changed"]
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = pathlib.PurePosixPath(path.relative_to(src).as_posix())
        if relative == TABLE or relative.parts[0] in NOT_CHECKED:
            continue
        found += problems_of(relative, path.read_text(encoding="utf-8", errors="replace"), sections, rows)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parents[1] / "src")
    problems = check(parser.parse_args().src)
    for problem in problems:
        print(problem)
    if not problems:
        print("every preference is read through its table")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
