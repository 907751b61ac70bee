#!/usr/bin/env python3
"""The preferences check on a small source tree of its own, with a table of two sections and the program's key."""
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
PROFILE = 'static constexpr const char* kRootKey = "SOFTWARE\\\\Quendal\\\\Corvane\\\\5.0";\n'


class CheckSettingsTest(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as tmp:
            src = pathlib.Path(tmp) / "src"
            for name, text in {"core/DeskTopSettings.cpp": TABLE, "core/TRegProfile.h": PROFILE, **files}.items():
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

    def test_sections_named_by_a_constant_and_the_programs_key_opened_by_hand_are_named(self):
        code, lines = self.run_check({
            "shell/Recent.cpp": 'constexpr const char* kRecentSection = "MRU";\n'
                                'void load() { TRegProfile recent(kRecentSection, true); }\n',
            "shell/Placement.cpp": 'TRegProfile placementSection() { return TRegProfile("MainWindow", true); }\n',
            "core/Keyboard.cpp": 'const auto key = RegistryKey::open(RegistryRoot::CurrentUser, QString::fromLatin1(TRegProfile::kRootKey) +\n'
                                 '                                   QStringLiteral("\\\\Settings"), RegistryKey::Access::Read, false);\n',
            "dialogs/Gallery.cpp": 'const auto key = RegistryKey::open(\n'
                                   '    RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\\\Quendal\\\\Corvane\\\\5.0"), Access::Read, false);\n',
            "core/Special.cpp": 'static const QString kSpecial = QStringLiteral("SOFTWARE\\\\Quendal\\\\Corvane\\\\5.0\\\\Special");\n'
                                '// RegistryKey::open(RegistryRoot::LocalMachine, kSpecial, Access::Read, false) was here\n'
                                'auto special = RegistryKey::open(RegistryRoot::LocalMachine, kSpecial, Access::Read, false);\n',
        })
        self.assertEqual(code, 1)
        self.assertEqual(lines, [
            "src/core/Keyboard.cpp:1: opens the program's registry key by hand: read it through the table",
            'src/core/Special.cpp:1: opens the section "Special" by hand: read it through the table',
            "src/core/Special.cpp:3: opens the program's registry key by hand: read it through the table",
            "src/dialogs/Gallery.cpp:1: opens the program's registry key by hand: read it through the table",
            "src/shell/Placement.cpp:1: opens a settings section by hand: read it through the table",
            'src/shell/Placement.cpp:1: opens the section "MainWindow" by hand: read it through the table',
            'src/shell/Recent.cpp:2: opens the section "MRU" by hand: read it through the table',
        ])

    def test_qts_own_settings_store_is_refused_and_a_settings_file_passes(self):
        code, lines = self.run_check({
            "shell/Window.cpp": 'QSettings settings;\nconst int left = settings.value("MainWindow/Left").toInt();\n',
            "shell/Recent.cpp": 'QSettings("Quendal", "Corvane").setValue("MRU0", path);\n',
            "core/Store.cpp": 'auto store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Quendal", "Corvane");\n',
            "core/HelpUtilities.cpp": '#include <QSettings>\nconst QSettings topics(map, QSettings::IniFormat);\n',
        })
        self.assertEqual(code, 1)
        self.assertEqual(lines, [
            "src/core/Store.cpp:1: opens Qt's settings store by hand: keep the preference in the table",
            "src/shell/Recent.cpp:1: opens Qt's settings store by hand: keep the preference in the table",
            "src/shell/Window.cpp:1: opens Qt's settings store by hand: keep the preference in the table",
        ])

    def test_the_tables_functions_lower_layers_and_the_servers_pass(self):
        code, lines = self.run_check({
            "core/Reads.cpp": 'DeskTopSettings::ReadAgain(DeskTop, &TDeskTop::bSingleUse);\n'
                              'QRect rect(0, 0, DeskTopSettings::ReadNumber(Kept::WindowRight), 600);\n',
            "core/TRegProfile.cpp": 'pKey = RegistryKey::open(RegistryRoot::CurrentUser, QString(kRootKey), Access::Read, false);\n',
            "servers/common/OemRows.cpp": 'return ProductKey(row) + QStringLiteral("\\\\DESKTOP");\n',
            "platform/Registry.cpp": 'TRegProfile("Special");\n',
            "outside/bars/Bars.cpp": 'RegistryKey::open(RegistryRoot::CurrentUser, "SOFTWARE\\\\Quendal\\\\Corvane\\\\5.0", Access::Read, false);\n',
        })
        self.assertEqual((code, lines), (0, ["every preference is read through its table"]))

if __name__ == "__main__":
    unittest.main()
