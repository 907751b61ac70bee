#!/usr/bin/env python3
"""Checks that the preferences are read through their table (src/core/DeskTopSettings.cpp) alone.

The table declares each preference of the registry once: its section, its name, its form and default. A
value read by hand elsewhere can be read under another name, form or default than the one saved, so no
file but the table's opens a settings section or the program's registry key: no TRegProfile is made
elsewhere (whatever names its section: a text, a constant), no registry key is opened on the program's key
or on a path ending in one of the table's sections (a text, or a constant of the file that holds one), no
file but the table's lists opens a section through DeskTopSettings::Open or OpenMachineWide, and Qt's own
settings store (a QSettings opened on anything but a file) is never opened. The preferences' owner and the
plug-in providers keep lists of numbered names the table leaves to them (LISTS below); they open the
sections through the table's functions, and read no name that the table declares. TRegProfile, which reads
and writes a section for the table, and the layers below the program (platform, outside) and the servers,
libraries of their own that cannot reach the table, read the keys their own designs name and are not
checked.

Prints one line per place that breaks the rule (file, line, what it opens or reads) and exits 1 if there
is any.
"""
import argparse
import pathlib
import re
import sys

TABLE = pathlib.PurePosixPath("core/DeskTopSettings.cpp")
# The class that opens a section for the table, and the table's header, which declares its openings.
PROFILE = pathlib.PurePosixPath("core/TRegProfile.h")
NOT_MAKERS = {TABLE, pathlib.PurePosixPath("core/DeskTopSettings.h"), PROFILE, pathlib.PurePosixPath("core/TRegProfile.cpp")}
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
# A row of the tables: `{Desktop, "Labels directory", Text, ...}`.
ROW_NAME = re.compile(r'^\s*\{\s*\w+\s*,\s*"([^"]+)"\s*,', re.MULTILINE)
# The program's key as TRegProfile names it: `kRootKey = "SOFTWARE\\Quendal\\..."`.
ROOT_KEY = re.compile(r'\bkRootKey\s*=\s*"((?:[^"\\]|\\.)+)"')
# A text constant of a file: `constexpr const char* kSection = "MRU";`, `const QString kKey = QStringLiteral("...")`.
CONSTANT = re.compile(r'\bconst(?:expr)?\b[^;=(){}]*?\b(\w+)\s*(?:\[\s*\])?\s*=\s*'
                      r'(?:QStringLiteral|QLatin1String|QString::fromLatin1)?\s*\(?\s*("(?:[^"\\]|\\.)*")')
# A TRegProfile made: TRegProfile("DESKTOP", ...), TRegProfile name(kSection, ...), a function that makes one.
PROFILE_MADE = re.compile(r'\bTRegProfile\b\s*(?:\w+\s*)?[({]')
KEY_OPENED = re.compile(r'\bRegistryKey::open\s*\(')
# Qt's settings made: QSettings name(...), QSettings name;, QSettings(...), new QSettings, make_unique<QSettings>(...).
QSETTINGS_MADE = re.compile(r'\bQSettings\b\s*(?:\w+\s*)?[({;]|\bnew\s+QSettings\b|\bmake_(?:unique|shared)\s*<\s*QSettings\s*>')
# Opened on a file: (fileName, QSettings::IniFormat ...), the file name first.
ON_A_FILE = re.compile(r'^\s*(?!QSettings::)[^,]+,\s*QSettings::\w+Format\b')
# A key path that ends in a section, "...\\DESKTOP".
KEY_PATH = re.compile(r'"(?:[^"\\]|\\.)*\\\\([^"\\]+)"')
TABLE_OPEN = re.compile(r"\bDeskTopSettings::(Open|OpenMachineWide)\s*\(")
# A value read by a literal name: .GetInt("name", ...), .GetString("name", ...), ReadText(section, "name", ...).
LITERAL_READ = re.compile(r'(?:\.\s*(?:GetInt|GetString|GetText)\s*\(|\bReadText\s*\(\s*\w+\s*,)\s*"([^"]+)"\s*[,)]')
STRING_OR_COMMENT = re.compile(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|//[^\n]*|/\*.*?\*/', re.DOTALL)


def without_comments(text):
    """The text with its comments blanked, line breaks kept, so that positions keep their lines."""
    def blank(match):
        found = match.group(0)
        return found if found[0] in "\"'" else re.sub(r"[^\n]", " ", found)
    return STRING_OR_COMMENT.sub(blank, text)


def arguments(code, opening):
    """The text between the parenthesis at `opening` and the one that closes it."""
    depth = 0
    for at in range(opening, len(code)):
        if code[at] == "(":
            depth += 1
        elif code[at] == ")":
            depth -= 1
            if depth == 0:
                return code[opening + 1:at]
    return code[opening + 1:]


def table_names(src):
    text = (src / TABLE).read_text(encoding="utf-8")
    return {name.lower() for name in SECTION_NAME.findall(text)}, set(ROW_NAME.findall(text))


def root_key(src):
    path = src / PROFILE
    found = ROOT_KEY.search(path.read_text(encoding="utf-8")) if path.is_file() else None
    return found.group(1) if found else None


class Source:
    """One file's code without comments, its text constants, and the lines its places are on."""

    def __init__(self, text, root):
        self.code = without_comments(text)
        self.constants = {name: literal for name, literal in CONSTANT.findall(self.code)}
        self.root = root

    def line_of(self, at):
        return self.code.count("\n", 0, at) + 1

    def resolved(self, code):
        """The code with the file's text constants and the program's key in place of their names."""
        code = re.sub(r"\b(?:TRegProfile::)?kRootKey\b", lambda _: f'"{self.root}"', code)
        return re.sub(r"\b\w+\b", lambda name: self.constants.get(name.group(0), name.group(0)), code)

    def calls(self, pattern):
        """Each place the pattern matches, with the resolved arguments of the call that follows it."""
        for match in pattern.finditer(self.code):
            opening = self.code.find("(", match.start(), match.end() + 1)
            called = arguments(self.code, opening) if opening >= 0 else ""
            yield self.line_of(match.start()), self.resolved(called)


def problems_of(relative, text, sections, rows, root):
    source = Source(text, root)
    if relative not in NOT_MAKERS:
        for number, called in source.calls(PROFILE_MADE):
            named = re.match(r'\s*"([^"]*)"', called)
            what = f'the section "{named.group(1)}"' if named else "a settings section"
            yield number, f"src/{relative}:{number}: opens {what} by hand: read it through the table"
        for number, called in source.calls(KEY_OPENED):
            if root.lower() in called.lower():
                yield number, f"src/{relative}:{number}: opens the program's registry key by hand: read it through the table"
    for number, called in source.calls(QSETTINGS_MADE):
        if not ON_A_FILE.match(called):
            yield number, f"src/{relative}:{number}: opens Qt's settings store by hand: keep the preference in the table"
    for number, line in enumerate(source.code.splitlines(), 1):
        for name in KEY_PATH.findall(line):
            if name.lower() in sections:
                yield number, f'src/{relative}:{number}: opens the section "{name}" by hand: read it through the table'
        if TABLE_OPEN.search(line) and relative not in LISTS:
            yield number, f"src/{relative}:{number}: opens a section of the table: only the table and its lists do"
        if relative in LISTS:
            for name in LITERAL_READ.findall(line):
                if name in rows:
                    yield number, f'src/{relative}:{number}: reads "{name}" by hand: the table declares it'


def check(src):
    sections, rows = table_names(src)
    if not sections or not rows:
        return [f"src/{TABLE}: no sections or rows found: the table's form has changed"]
    root = root_key(src)
    if not root:
        return [f"src/{PROFILE}: no kRootKey found: the program's key is named otherwise"]
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = pathlib.PurePosixPath(path.relative_to(src).as_posix())
        if relative == TABLE or relative.parts[0] in NOT_CHECKED:
            continue
        problems = sorted(set(problems_of(relative, path.read_text(encoding="utf-8", errors="replace"), sections, rows, root)))
        found += [problem for _, problem in problems]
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
