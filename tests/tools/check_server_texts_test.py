#!/usr/bin/env python3
"""The text-id check on small source trees of its own, each call form it reads giving an id two texts."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "tools" / "check-server-texts.py"
MODULE = "# texts\n500\tCaption\n501\tLine %1: \"%2\" is wrong.\n"

# Each case: files of a tree under src/, and the lines the check prints (a prefix of each).
CASES = {
    "OneIdInTwoWindows": (
        {"a/One.cpp": 'void One() { title(ServerTexts::Text(600, QStringLiteral("Choose a Database"))); }\n',
         "b/Two.cpp": 'using ServerTexts::Text;\nvoid Two() { title(Text(600, "Rich Text Editor")); }\n'},
        ['text 600 stands for 2 texts: src/a/One.cpp:1 "Choose a Database", src/b/Two.cpp:2 "Rich Text Editor"']),
    "AWindowShowsTheModulesTextOfAnotherId": (
        {"a/One.h": "class One { static constexpr int kTitle = 501, kOther = 9; };\n",
         "a/One.cpp": 'void One::Show() { title(ServerTexts::Text(kTitle, "Stock Management")); }\n'},
        ['src/a/One.cpp:1: text 501 is "Stock Management" here and "Line %1: "%2" is wrong." in module.txt']),
    "AForwarderAndATableByTheId": (
        {"a/One.cpp": 'QString text(int id, const char* fallback) { return ServerTexts::Text(id, fallback); }\n'
                      'void A() { text(700, "Bar &height"); }\n'
                      'QString Builtin(int id) { switch (id) { case 700: return QStringLiteral("Module width"); } }\n'
                      'void B(int id) { ServerTexts::Text(id, Builtin(id)); }\n'},
        ['text 700 stands for 2 texts: src/a/One.cpp:2 "Bar &height", src/a/One.cpp:4 "Module width"']),
    "ACallOfNoReadableId": (
        {"a/One.cpp": 'void A(const Row& row) { ServerTexts::Text(row.id, QString::fromLatin1(row.name)); }\n'},
        ["src/a/One.cpp:1: cannot read the text id row.id with QString::fromLatin1(row.name)"]),
    "TheModulesWordsAndAnyErrorsFallbackPass": (
        {"a/One.cpp": 'void A(int error) { ServerTexts::Text(500, "Caption"); ServerTexts::Text(error, "Error %1"); }\n'},
        ["each of the 1 text ids of the outside windows stands for one text"]),
}


class CheckServerTextsTest(unittest.TestCase):
    def test_cases(self):
        for name, (files, expected) in CASES.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                src = pathlib.Path(tmp) / "src"
                for path, text in files.items():
                    (src / path).parent.mkdir(parents=True, exist_ok=True)
                    (src / path).write_text(text)
                module = pathlib.Path(tmp) / "module.txt"
                module.write_text(MODULE)
                done = subprocess.run([sys.executable, str(CHECK), "--src", str(src), "--module", str(module)],
                                      capture_output=True, text=True)
                self.assertEqual(done.returncode, 0 if expected[0].startswith("each") else 1, done.stdout)
                self.assertEqual(done.stdout.splitlines(), expected)


if __name__ == "__main__":
    unittest.main()
