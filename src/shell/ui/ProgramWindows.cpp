/*
 * Installs the program's dialogs and windows, one install call for each. The two functions build
 * on each other: InstallWindowlessServices sets up what works without a display, and
 * InstallProgramWindows runs it first and then adds the rest, so a caller needs just one of the
 * two. A new window gets its install call in the one that fits its need for a display.
 */
#include "shell/ui/ProgramWindows.h"

#include "database/ui/TDBWizzard.h"
#include "dialogs/ui/TBitmapOpenDialogWindow.h"
#include "dialogs/ui/TOpenWizardWindow.h"
#include "dialogs/ui/TDatabaseFieldDialogWindow.h"
#include "dialogs/ui/TVarDialogWindow.h"
#include "dialogs/ui/TZoomDialogWindow.h"
#include "dialogs/ui/WidgetLabelDialogs.h"
#include "label/ui/CounterLockWaitWindow.h"
#include "outside/barcode/ui/BarcodeDefineDialog.h"
#include "outside/checkdigit/ui/AlgorithmDialog.h"
#include "outside/image/ui/PictureFileDialog.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/open/ui/LibraryFileDialog.h"
#include "outside/servers/ui/OutsideServerForms.h"
#include "outside/vprint/ui/AbortWindow.h"
#include "outside/vprint/ui/DevModeEditor.h"
#include "outside/vprint/ui/PrintSetupWindow.h"
#include "platform/ui/WidgetEditWindow.h"
#include "platform/ui/WidgetMessageBox.h"
#include "printer/PrinterChoice.h"
#include "printing/ui/TSimulateDialog.h"
#include "shell/ui/CrashReportBox.h"
#include "shell/ui/HelpWindow.h"
#include "shell/voraApp.h"

#include <memory>

void InstallWindowlessServices() {
  InstallWidgetEditWindows();
  InstallDialogHelp();
  // The lambda captures nothing and gets the application as its argument when the start runs, so
  // no voraApp object has to exist at this point.
  voraApp::InstallWindowStart([](voraApp& application) { application.InitInstance(); });
}

void InstallProgramWindows() {
  InstallWindowlessServices();
  // The help pages open in the program's help window, which only a run on a display can show.
  InstallHelpWindow();
  InstallWidgetMessageBox();
  InstallOutsideServerForms();
  InstallFileDialogs();
  InstallPictureDialogs(&TBitmapOpenDialogWindow::ChooseClipArt);
  InstallDBWizard();
  InstallZoomDialog();
  InstallVarDialog();
  InstallDatabaseFieldDialog();
  InstallOpenWizard();
  InstallWidgetLabelDialogs();
  AbortWindow::Install();
  CounterLockWaitWindow::Install();
  PrintSetupWindow::Install(UsablePrinterNames);
  // The lambda holds the VirtualPrinters, built once per install, for as long as it or a copy of
  // it lives. A shared_ptr keeps the lambda copyable, and its copies share the one set.
  DevModeEditor::Install([printers = std::make_shared<VirtualPrinters>()](const QString& name) { return printers->profile(name); });
  TSimulateDialog::Install();
  InstallCrashReportBox();
  InstallAlgorithmDialog();
  InstallBarcodeDefineDialog();
}
