#!/usr/bin/env python3
"""The include check on a small source tree of its own, read against the project's folder table."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "tools" / "check-includes.py"


class CheckIncludesTest(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as tmp:
            src = pathlib.Path(tmp) / "src"
            for name, text in files.items():
                (src / name).parent.mkdir(parents=True, exist_ok=True)
                (src / name).write_text(text)
            done = subprocess.run([sys.executable, str(CHECK), "--src", str(src)],
                                  capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()

    def test_upward_and_window_includes_are_named_with_file_and_line(self):
        code, lines = self.run_check({
            "core/Settings.cpp": '#include "core/Settings.h"\n#include "label/TLabel.h"\n',
            "objects/TShape.cpp": '// shape\n\n#include "variables/ui/TVarDialog.h"\n',
            "platform/TPen.h": '#pragma once\n#include "outside/common/TIO.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertEqual(lines[:3], [
            'src/core/Settings.cpp:2: #include "label/TLabel.h": core may not include label',
            'src/objects/TShape.cpp:3: #include "variables/ui/TVarDialog.h": objects may not include */ui',
            'src/platform/TPen.h:2: #include "outside/common/TIO.h": platform may not include outside',
        ])
        self.assertEqual(len(lines), 4)

    def test_lower_layers_the_label_root_and_windows_over_the_model_pass(self):
        code, lines = self.run_check({
            "variables/TVar.cpp": '#include "TVar.h"\n#include "core/Globals.h"\n#include "label/TLabel.h"\n'
                                  '#include "platform/TDC.h"\n',
            "variables/ui/TVarDialog.cpp": '#include "variables/TVar.h"\n#include "platform/ui/TWidgetDC.h"\n'
                                           '#include "outside/common/ui/TMyDialog.h"\n',
            "shell/main.cpp": '#include "storage/voraDocument.h"\n#include "dialogs/TOpenWizard.h"\n',
            "shell/ui/TVoraFrame.cpp": '#include "shell/voraApp.h"\n#include "view/voraView.h"\n'
                                       '#include "database/ui/TDBWizzard.h"\n',
        })
        self.assertEqual((code, lines), (0, ["every include of src/ keeps to the folder table"]))

    def test_the_windowless_shell_includes_no_window_folder(self):
        code, lines = self.run_check({
            "shell/TVoraBars.h": '#pragma once\n#include "view/ViewToolbars.h"\n',
            "shell/main.cpp": '#include "shell/ui/ProgramWindows.h"\n#include "dialogs/ui/voraAboutDlg.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertEqual(lines[:-1], [
            'src/shell/TVoraBars.h:2: #include "view/ViewToolbars.h": shell may not include view',
            'src/shell/main.cpp:1: #include "shell/ui/ProgramWindows.h": shell may not include shell/ui',
            'src/shell/main.cpp:2: #include "dialogs/ui/voraAboutDlg.h": shell may not include dialogs/ui',
        ])

    def test_widget_headers_in_any_form_are_refused_outside_the_window_rows(self):
        code, lines = self.run_check({
            "label/LabelCreate.cpp": '#include "label/TLabel.h"\n#include <QApplication>\n#include <QImage>\n',
            "printer/TVoraPrintDC.cpp": '#include <QtWidgets/QWidget>\n#include <QPrinter>\n#include <QPrintDialog>\n',
            "platform/TDC.h": '#pragma once\n#include <qwidget.h>\n#include <QtWidgets>\n',
            "servers/gallery/GalleryCatalogue.cpp": '#include <QSvgWidget>\n',
            "shell/main.cpp": '#include <QApplication>\n',
        })
        self.assertEqual(code, 1)
        self.assertEqual(lines[:-1], [
            "src/label/LabelCreate.cpp:2: #include <QApplication>: label may not include Qt widget headers",
            "src/platform/TDC.h:2: #include <qwidget.h>: platform may not include Qt widget headers",
            "src/platform/TDC.h:3: #include <QtWidgets>: platform may not include Qt widget headers",
            "src/printer/TVoraPrintDC.cpp:1: #include <QtWidgets/QWidget>: printer may not include Qt widget headers",
            "src/printer/TVoraPrintDC.cpp:3: #include <QPrintDialog>: printer may not include Qt widget headers",
            "src/servers/gallery/GalleryCatalogue.cpp:1: #include <QSvgWidget>: servers/* may not include Qt widget "
            "headers",
            "src/shell/main.cpp:1: #include <QApplication>: shell may not include Qt widget headers",
        ])

    def test_widget_headers_pass_in_the_window_rows(self):
        code, lines = self.run_check({
            "platform/ui/WidgetMessageBox.cpp": '#include <QApplication>\n#include <QMessageBox>\n',
            "storage/ui/TStockView.h": '#include <QAbstractScrollArea>\n',
            "view/voraView.cpp": '#include <QtWidgets/QScrollBar>\n',
            "shell/ui/WindowModuleEntry.cpp": '#include <QApplication>\n',
        })
        self.assertEqual((code, lines), (0, ["every include of src/ keeps to the folder table"]))

    def test_widget_headers_quoted_or_in_an_included_fragment_are_refused(self):
        code, lines = self.run_check({
            "platform/TDC.cpp": '#include "QWidget"\n#include "qwidget.h"\n#include "QtWidgets/QLabel"\n',
            "platform/TDCModes.inc": '#include <QPushButton>\n',
            "label/LabelPainting.cpp": '#include "QPrintDialog"\n#include "label/TLabel.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertEqual(lines[:-1], [
            'src/label/LabelPainting.cpp:1: #include "QPrintDialog": label may not include Qt widget headers',
            'src/platform/TDC.cpp:1: #include "QWidget": platform may not include Qt widget headers',
            'src/platform/TDC.cpp:2: #include "qwidget.h": platform may not include Qt widget headers',
            'src/platform/TDC.cpp:3: #include "QtWidgets/QLabel": platform may not include Qt widget headers',
            "src/platform/TDCModes.inc:1: #include <QPushButton>: platform may not include Qt widget headers",
        ])

    def test_the_labels_private_part_is_included_by_the_label_alone(self):
        code, lines = self.run_check({
            "label/LabelZoom.cpp": '#include "label/TLabelPrivate.h"\n#include "TLabelPrivate.h"\n',
            "printing/TPrintJob.cpp": '#include "label/TLabel.h"\n#include "label/TLabelPrivate.h"\n',
            "view/voraView.cpp": '#include "label/TLabelPrivate.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertEqual(lines[:-1], [
            'src/printing/TPrintJob.cpp:2: #include "label/TLabelPrivate.h": label/TLabelPrivate.h is included by '
            'label alone',
            'src/view/voraView.cpp:1: #include "label/TLabelPrivate.h": label/TLabelPrivate.h is included by label '
            'alone',
        ])

    def test_our_headers_in_angle_brackets_keep_to_the_table_too(self):
        code, lines = self.run_check({
            "label/TLabel.h": '#pragma once\n',
            "view/voraView.h": '#pragma once\n',
            "printing/TPrintJob.cpp": '#include <label/TLabel.h>\n#include <label/TLabelPrivate.h>\n',
            "label/LabelZoom.cpp": '#include <view/voraView.h>\n#include <QImage>\n#include <gtest/gtest.h>\n',
        })
        self.assertEqual(code, 1)
        self.assertEqual(lines[:-1], [
            "src/label/LabelZoom.cpp:1: #include <view/voraView.h>: label may not include view",
            "src/printing/TPrintJob.cpp:2: #include <label/TLabelPrivate.h>: label/TLabelPrivate.h is included by "
            "label alone",
        ])

    def test_a_folder_outside_the_table_is_reported(self):
        code, lines = self.run_check({"gadgets/TWidget.cpp": '#include "core/Globals.h"\n'})
        self.assertEqual(code, 1)
        self.assertIn("folder gadgets has no row in the table", lines[0])


if __name__ == "__main__":
    unittest.main()
