#!/usr/bin/env python3
"""The preferences check on a small source tree of its own, with a table of two sections."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "tools" / "check-settings.py"

TABLE = """
const Setting kSettings[] = {
    {Desktop, "Labels directory", Text, &D::sLabelsDir, "", G::Desktop, S::Always},
    {Special, "SingleUse", Flag, &D::bSingleUse, "0", G::Special, S::Never},
};
SectionOpening OpeningOf(Section section) {
  switch (section) {
    case Desktop: return {"DESKTOP", true, true};
    case Special: break;
  }
  return {"Special", false, false};
}
"""


class CheckSettingsTest(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as tmp:
            src = pathlib.Path(tmp) / "src"
            for name, text in {"core/DeskTopSettings.cpp": TABLE, **files}.items():
                (src / name).parent.mkdir(parents=True, exist_ok=True)
                (src / name).write_text(text)
            done = subprocess.run([sys.executable, str(CHECK), "--src", str(src)], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()

    def test_sections_opened_by_hand_are_named_with_file_and_line(self):
        code, lines = self.run_check({
            "shell/StartUp.cpp": '// start\n  TRegProfile special("Special", false, false, false, true);\n',
            "core/Folders.cpp": 'x = TRegProfile("desktop", true, true).GetString("DefaultDocPath", "");\n',
            "core/Keys.cpp": 'RegistryKey::open(root, "SOFTWARE\\\\Quendal\\\\DESKTOP", Access::Read);\n',
            "label/Label.cpp": 'auto s = DeskTopSettings::Open(Section::Desktop);\n',
        })
        self.assertEqual(code, 1)
        self.assertEqual(lines, [
            'src/core/Folders.cpp:1: opens the section "desktop" by hand: read it through the table',
            'src/core/Keys.cpp:1: opens the section "DESKTOP" by hand: read it through the table',
            "src/label/Label.cpp:1: opens a section of the table: only the table and its lists do",
            'src/shell/StartUp.cpp:2: opens the section "Special" by hand: read it through the table',
        ])

    def test_a_list_reads_its_numbered_names_but_no_name_of_the_table(self):
        code, lines = self.run_check({
            "core/TDeskTop.cpp": 'TRegProfile special = DeskTopSettings::Open(Section::Special);\n'
                                 'int n = special.GetInt("nExtProviders", 0);\n'
                                 'QString c = DeskTopSettings::ReadText(special, key.constData(), "xxxx");\n'
                                 'bool single = special.GetInt("SingleUse", 0);\n',
        })
        self.assertEqual((code, lines), (1, ['src/core/TDeskTop.cpp:4: reads "SingleUse" by hand: the table declares it']))

    def test_other_sections_lower_layers_and_the_servers_pass(self):
        code, lines = self.run_check({
            "shell/MainWindowPlacement.cpp": 'TRegProfile placement("MainWindow", true);\n',
            "core/Reads.cpp": 'DeskTopSettings::ReadAgain(DeskTop, &TDeskTop::bSingleUse);\n',
            "servers/common/OemRows.cpp": 'return ProductKey(row) + QStringLiteral("\\\\DESKTOP");\n',
            "platform/Registry.cpp": 'TRegProfile("Special");\n',
        })
        self.assertEqual((code, lines), (0, ["every preference is read through its table"]))


if __name__ == "__main__":
    unittest.main()
