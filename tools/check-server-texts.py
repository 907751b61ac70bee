#!/usr/bin/env python3
"""Checks that every text id the outside layer asks the language module for stands for one text.

The windows and servers of src/outside/ take their words from the language module by id, with an English
fallback in the code: ServerTexts::Text(id, fallback). The module's numbers are shared by the whole
program, so an id given to two windows shows one window's words in the other. This check reads every such
call of src/ and refuses
- an id given with two different fallbacks,
- an id whose text in the English module (data/lang/langmod32.txt) differs from its fallback,
- a call it cannot read: an id that is no number or named constant, or a fallback that is no string.

A call reads in these forms: ServerTexts::Text(id, "text") (or QStringLiteral("text") and its kin, and Text
after `using ServerTexts::Text;`); the same
through a function of the file that hands its two arguments on to ServerTexts::Text (a forwarder); and a call
whose id is a variable and whose fallback comes from a table of the file by that id, either a function
whose switch returns a string for each case or a braced list of {id, "text"} pairs. A call whose id is a
variable and whose fallback is one string serves any id (an error number's message) and is not checked.
Named constants are read from `name = number` in the file, then in the header of the class that qualifies
the name, then anywhere in src/ when the name has one value there.

Prints one line per fault (file, line, what) and exits 1 if there is any.
"""
import argparse
import collections
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
SOURCE_SUFFIXES = (".h", ".cpp")
CALL = "ServerTexts::Text("
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
WRAPPED_STRING = re.compile(r'^(?:QStringLiteral|QString::fromUtf8|QString::fromLatin1|QLatin1String|u8)?\s*\(?\s*'
                            r'((?:"(?:[^"\\]|\\.)*"\s*)+)\)?$')
CONSTANT = re.compile(r"\b([A-Za-z_]\w*)\s*=\s*(\d+)\b")
NAME = re.compile(r"^(?:[A-Za-z_]\w*::)*([A-Za-z_]\w*)$")
FORWARDER = re.compile(r"\b(\w+)\s*\(\s*(?:const\s+)?[\w:]+\s+(\w+)\s*,\s*(?:const\s+)?[\w:]+\s*[&*]?\s*(\w+)\s*\)\s*"
                       r"\{\s*return\s+ServerTexts::Text\(\s*\2\s*,")
TABLE_USE = re.compile(r"^(\w+)(?:\.at)?\s*[\(\[]\s*(\w+)\s*[\)\]]$")
USING = re.compile(r"\busing\s+ServerTexts::Text\s*;")
DECLARED = re.compile(r"^(?:const\s+)?[\w:]+\s*[&*]?\s+\w+$")
CASE = re.compile(r"case\s+([\w:]+)\s*:\s*return\s+([^;]+);")
PAIR = re.compile(r"\{\s*([\w:]+)\s*,\s*((?:\"(?:[^\"\\]|\\.)*\"\s*)+)\}")
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def unescape(text):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), text)


def literal(expression):
    """The text of a string expression, or None when it is none."""
    expression = re.sub(r"\.arg\(.*$", "", expression.strip(), flags=re.S).strip()
    found = WRAPPED_STRING.match(expression)
    if not found:
        return None
    return "".join(unescape(part) for part in STRING.findall(found.group(1)))


def arguments(text, start):
    """The top-level arguments of the call whose "(" is at start, and the index after its ")"."""
    depth, quote, parts, current, i = 0, None, [], "", start + 1
    while i < len(text):
        c = text[i]
        if quote:
            current += c
            if c == "\\":
                current += text[i + 1]
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            current += c
        elif c in "([{":
            depth += 1
            current += c
        elif c in ")]}":
            if depth == 0:
                parts.append(current.strip())
                return parts, i + 1
            depth -= 1
            current += c
        elif c == "," and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += c
        i += 1
    return parts, i


def without_comments(text):
    """The text with comments blanked, strings and line numbers kept."""
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\]|\\.)*"',
                  lambda m: m.group(0) if m.group(0).startswith('"') else re.sub(r"[^\n]", " ", m.group(0)),
                  text, flags=re.S)


class Constants:
    """The values of the named constants of src/."""

    def __init__(self, files):
        self.by_file = {path: dict(CONSTANT.findall(text)) for path, text in files.items()}
        self.everywhere = collections.defaultdict(set)
        for values in self.by_file.values():
            for name, value in values.items():
                self.everywhere[name].add(value)

    def value(self, expression, path):
        if re.fullmatch(r"\d+", expression):
            return int(expression)
        found = NAME.match(expression)
        if not found:
            return None
        name = found.group(1)
        for place in [path, path.with_suffix(".h")] + self.qualifier_headers(expression, path):
            if name in self.by_file.get(place, {}):
                return int(self.by_file[place][name])
        values = self.everywhere.get(name, set())
        return int(next(iter(values))) if len(values) == 1 else None

    def qualifier_headers(self, expression, path):
        classes = expression.split("::")[:-1]
        return [header for header in self.by_file if header.stem in classes]


def module_texts(path):
    texts = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        number, tab, text = line.partition("\t")
        if tab and number.isdigit():
            texts.setdefault(int(number), unescape(text))
    return texts


def table_of(name, text):
    """The {id expression: text} pairs of the table name in the file: a switch function or a braced list."""
    start = re.search(r"\b" + re.escape(name) + r"\b[^;{]*[=\(][^;{]*\{", text)
    if not start:
        return None
    body, depth, i = "", 0, start.end() - 1
    while i < len(text):
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        body += text[i]
        if depth == 0:
            break
        i += 1
    pairs = {key: literal(value) for key, value in CASE.findall(body)}
    pairs.update({key: literal(value) for key, value in PAIR.findall(body)})
    return pairs if pairs and None not in pairs.values() else None


def calls(path, text):
    """(line, id expression, fallback expression) of each call of ServerTexts::Text or a forwarder; the
    forwarders' own calls and the declarations are left out."""
    forwarders = list(FORWARDER.finditer(text))
    names = [CALL[:-1]] + [m.group(1) for m in forwarders]
    if USING.search(text):
        names.append("Text")
    pattern = re.compile(r"(?<![\w:.>])(" + "|".join(re.escape(n) for n in names) + r")\s*\(")
    for found in pattern.finditer(text):
        args, _ = arguments(text, found.end() - 1)
        if len(args) != 2 or DECLARED.match(args[0]) or any(f.start() <= found.start() < f.end() for f in forwarders):
            continue
        yield text.count("\n", 0, found.start()) + 1, args[0], args[1]


def check(src, module):
    files = {path: without_comments(path.read_text(encoding="utf-8"))
             for path in sorted(src.rglob("*")) if path.suffix in SOURCE_SUFFIXES}
    constants = Constants(files)
    given = collections.defaultdict(list)
    faults = []
    for path, text in files.items():
        where = lambda line: f"{path.relative_to(src.parent)}:{line}"
        for line, id_expression, fallback in calls(path, text):
            number = constants.value(id_expression, path)
            words = literal(fallback)
            if number is not None and words is not None:
                given[number].append((where(line), words))
                continue
            table = TABLE_USE.match(fallback.strip())
            entries = table_of(table.group(1), text) if table and table.group(2) == id_expression else None
            if number is None and entries:
                for key, words in entries.items():
                    value = constants.value(key, path)
                    if value is None:
                        faults.append(f"{where(line)}: the id {key} of {table.group(1)} is no number")
                    else:
                        given[value].append((where(line), words))
            elif number is None and words is not None and NAME.match(id_expression):
                continue
            else:
                faults.append(f"{where(line)}: cannot read the text id {id_expression} with {fallback}")
    texts = module_texts(module)
    for number, uses in sorted(given.items()):
        distinct = sorted({words for _, words in uses})
        if len(distinct) > 1:
            places = ", ".join(f"{place} \"{words}\"" for place, words in uses)
            faults.append(f"text {number} stands for {len(distinct)} texts: {places}")
        elif number in texts and texts[number] != distinct[0]:
            faults.append(f"{uses[0][0]}: text {number} is \"{distinct[0]}\" here and \"{texts[number]}\" "
                          f"in {module.name}")
    return faults, len(given)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", type=pathlib.Path, default=ROOT / "src")
    parser.add_argument("--module", type=pathlib.Path, default=ROOT / "data" / "lang" / "langmod32.txt")
    options = parser.parse_args()
    faults, count = check(options.src, options.module)
    for fault in faults:
        print(fault)
    if not faults:
        print(f"each of the {count} text ids of the outside windows stands for one text")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
