// The designer's process entry.

#include "shell/CommandLineSwitches.h"
#include "shell/CrashReport.h"
#include "shell/StartUp.h"

#include "core/HelpUtilities.h"
#include "database/ui/TDBWizzard.h"
#include "dialogs/ui/TOpenWizardWindow.h"
#include "dialogs/ui/TZoomDialogWindow.h"
#include "dialogs/ui/WidgetLabelDialogs.h"
#include "outside/barcode/ui/BarcodeDefineDialog.h"
#include "outside/checkdigit/ui/AlgorithmDialog.h"
#include "outside/open/ui/LibraryFileDialog.h"
#include "outside/servers/ui/OutsideServerForms.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/vprint/ui/AbortWindow.h"
#include "outside/vprint/ui/DevModeEditor.h"
#include "outside/vprint/ui/PrintSetupWindow.h"
#include "platform/ui/WidgetEditWindow.h"
#include "platform/ui/WidgetMessageBox.h"
#include "shell/ui/CrashReportBox.h"
#include "printer/PrinterChoice.h"
#include "printing/ui/TSimulateDialog.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
  // Help, the version and unknown switches are answered without a window.
  QStringList arguments;
  for (int i = 1; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  if (const std::optional<int> answered = AnswerInformationSwitches(arguments, stdout, stderr))
    return *answered;
  InstallCrashHandler();
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Quendal");
  QApplication::setApplicationName("tandrel");
  InstallWidgetEditWindows();
  InstallDialogHelp();
  // On the offscreen platform nobody could answer a window: messages go to the standard error
  // stream and the servers work without asking.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
    InstallWidgetMessageBox();
    InstallOutsideServerForms();
    InstallFileDialogs();
    InstallDBWizard();
    InstallZoomDialog();
    InstallOpenWizard();
    InstallWidgetLabelDialogs();
    AbortWindow::Install();
    PrintSetupWindow::Install(UsablePrinterNames);
    DevModeEditor::Install([printers = std::make_shared<VirtualPrinters>()](const QString& name) { return printers->profile(name); });
    TSimulateDialog::Install();
    InstallCrashReportBox();
    InstallAlgorithmDialog();
    InstallBarcodeDefineDialog();
  }
  return OwlMain(arguments);
}
