#!/usr/bin/env python3
"""The page check on a small tree of its own: a page that walks a print client, an image encoder and a
driver's files, and one that describes counters."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "tools" / "check-doc-names.py"

PAGE = """# Route

| name | what | where |
|---|---|---|
| `Client` | the print router | [src/printing/Client.h](../src/printing/Client.h) |

1. [src/printing/Client.cpp](../src/printing/Client.cpp) `Client::AutoPrint` hands the job to
   `Client::runPrint()`, which names the job file `job.prn` and reads `-x` lines.
2. The page is coded by `Png::Encoder::encode` ([src/image/Png.cpp](../src/image/Png.cpp)), after
   [counters.md](counters.md) and `Client::Print` ([src/printing/Client.h](../src/printing/Client.h)).
3. [src/driver/Driver.cpp](../src/driver/Driver.cpp) `Driver::Escape` answers each packet
   (`Driver::answerPacket`, [src/driver/Answers.cpp](../src/driver/Answers.cpp)) and draws the elements
   (`Driver::drawElement`, [src/driver/Drawing.cpp](../src/driver/Drawing.cpp)); the page's values are
   written ahead (`Run::reserveValues` in [src/driver/SideFiles.cpp](../src/driver/SideFiles.cpp)) after
   the page is placed ([src/driver/Pages.cpp](../src/driver/Pages.cpp)).

Names without a source link are not checked: `Nowhere::Else` ([counters.md](counters.md)).
"""

TREE = {
    "docs/route.md": PAGE,
    "docs/counters.md": "# Counters\n",
    "src/printing/Client.h": "#pragma once\nclass Client;\nclass Client {\npublic:\n  void Print();\n};\n",
    "src/printing/Client.cpp": '#include "printing/Client.h"\n'
                               "void Client::AutoPrint() { runPrint(); }\nbool Client::runPrint() { return true; }\n",
    "src/image/Png.cpp": "namespace Png {\nQByteArray Encoder::encode(const QImage& image) { return {}; }\n}\n",
    "src/driver/Driver.cpp": "void Driver::Escape() { answerPacket(); }\n",
    "src/driver/Answers.cpp": "void Driver::answerPacket() {}\n",
    "src/driver/Drawing.cpp": "void Driver::drawElement() {}\n",
    "src/driver/SideFiles.cpp": "void Run::reserveValues() {}\n",
    "src/driver/Pages.cpp": "void Run::placePage() { reserveValues(); }\n",
}

# The counters' page links a source file too: it is checked when no page is named.
COUNTERS = "# Counters\n\nThe lock: `Run::holdValues` ([src/driver/SideFiles.cpp](../src/driver/SideFiles.cpp)).\n"


def replaced(path, old, new):
    return {path: TREE[path].replace(old, new)}


def moved(name, source, target):
    """The function `name` moved from the file `source` to the file `target`."""
    definition = f"void {name}() {{}}\n"
    return {source: TREE[source].replace(definition, ""), target: TREE[target] + definition}


class CheckDocNamesTest(unittest.TestCase):
    def run_check(self, changes, pages=("docs/route.md",)):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            for name, text in {**TREE, **changes}.items():
                if text is None:
                    continue
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text)
            done = subprocess.run([sys.executable, str(CHECK), "--root", str(root), *pages],
                                  capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()

    def test_cited_files_and_names(self):
        cases = [
            ("every file and name found", {}, 0, ["every link and name of docs/route.md is found"]),
            ("a renamed function", replaced("src/printing/Client.cpp", "Client::AutoPrint", "Client::PrintAuto"),
             1, ["docs/route.md:7: `Client::AutoPrint` is not found in src/printing/Client.cpp"]),
            ("a renamed member of a namespace", replaced("src/image/Png.cpp", "Encoder::encode", "Encoder::code"),
             1, ["docs/route.md:9: `Png::Encoder::encode` is not found in src/image/Png.cpp"]),
            ("a member the header no longer declares", replaced("src/printing/Client.h", "void Print();", ""),
             1, ["docs/route.md:10: `Client::Print` is not found in src/printing/Client.h"]),
            ("a class known only by its forward declaration",
             replaced("src/printing/Client.h", "class Client {", "class Router {"),
             1, ["docs/route.md:10: `Client::Print` is not found in src/printing/Client.h"]),
            ("a name that only another item's file holds",
             replaced("docs/route.md", "`Client::Print` ([src/printing/Client.h]", "`Client::AutoPrint` ([src/printing/Client.h]"),
             1, ["docs/route.md:10: `Client::AutoPrint` is not found in src/printing/Client.h"]),
            # A name is looked for in the file the step gives it, not in any file the step links.
            ("a function moved to another file of its step, given in parentheses",
             moved("Driver::drawElement", "src/driver/Drawing.cpp", "src/driver/Answers.cpp"),
             1, ["docs/route.md:13: `Driver::drawElement` is not found in src/driver/Drawing.cpp"]),
            ("a function moved to another file of its step, given with in",
             moved("Run::reserveValues", "src/driver/SideFiles.cpp", "src/driver/Pages.cpp"),
             1, ["docs/route.md:14: `Run::reserveValues` is not found in src/driver/SideFiles.cpp"]),
            ("a function moved away from the file that opens its step",
             {"src/driver/Driver.cpp": "void Driver::answer() {}\n",
              "src/driver/Answers.cpp": TREE["src/driver/Answers.cpp"] + "void Driver::Escape() {}\n"},
             1, ["docs/route.md:11: `Driver::Escape` is not found in src/driver/Driver.cpp"]),
            ("a renamed function after a span over a line break",
             {"docs/route.md": PAGE.replace("hands the job to\n   `Client::runPrint()`", "hands `PRINT\n   5` to `Client::runPrint()`"),
              **replaced("src/printing/Client.cpp", "Client::runPrint", "Client::printRun")},
             1, ["docs/route.md:8: `Client::runPrint()` is not found in src/printing/Client.cpp"]),
            ("a moved source file", {"src/printing/Client.cpp": None, "src/printing/Router.cpp": TREE["src/printing/Client.cpp"]},
             1, ["docs/route.md:7: the link ../src/printing/Client.cpp leads to no file of the repository"]),
            ("a missing page", {"docs/counters.md": None},
             1, ["docs/route.md:10: the link counters.md leads to no file of the repository",
                 "docs/route.md:17: the link counters.md leads to no file of the repository"]),
            ("a link out of the repository", replaced("docs/route.md", "](counters.md) and", f"]({CHECK}) and"),
             1, [f"docs/route.md:10: the link {CHECK} leads to no file of the repository"]),
            ("a page that cites no source", {"docs/route.md": "# Route\n\nSee [counters.md](counters.md): `Client`.\n"},
             1, ["docs/route.md: no name of a source file is cited: the page's form has changed"]),
        ]
        for name, changes, code, lines in cases:
            with self.subTest(name):
                self.assertEqual(self.run_check(changes), (code, lines))

    def test_every_page_that_links_a_source_file(self):
        cases = [
            ("both pages found", {"docs/counters.md": COUNTERS, **replaced("src/driver/SideFiles.cpp", "{}", "{}\nvoid Run::holdValues() {}")},
             0, ["every link and name of docs/counters.md, docs/route.md is found"]),
            ("a page that links no source file is not read", {}, 0, ["every link and name of docs/route.md is found"]),
            ("a missing name on a page not named", {"docs/counters.md": COUNTERS},
             1, ["docs/counters.md:3: `Run::holdValues` is not found in src/driver/SideFiles.cpp"]),
        ]
        for name, changes, code, lines in cases:
            with self.subTest(name):
                self.assertEqual(self.run_check(changes, pages=()), (code, lines))


if __name__ == "__main__":
    unittest.main()
