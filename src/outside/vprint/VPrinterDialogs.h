#pragma once
// The printer library's two dialogs, which the user interface fills in: the print set-up dialog
// (printer, paper, orientation) and the driver's own properties dialog on a DEVMODE. Without an
// installed dialog the library answers as cancelled. The caller keeps an installed dialog alive
// while it is installed.

#include "platform/WindowHandle.h"

#include <QString>

class DevMode;
class TPrintSetup;

// What the print set-up dialog gives back.
struct TPrintSetupChoice {
  QString device;       // the printer chosen
  int paper = 0;        // its DEVMODE paper code; 0 keeps the printer's paper
  int orientation = 0;  // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE; 0 keeps the printer's
};

class PrintSetupDialog {
public:
  virtual ~PrintSetupDialog() = default;
  // Shows the set-up's printer, paper and orientation modally; true on OK with the user's choice.
  virtual bool Choose(HWND parent, const TPrintSetup& setup, TPrintSetupChoice& choice) = 0;
};

class PrinterPropertiesDialog {
public:
  virtual ~PrinterPropertiesDialog() = default;
  // Edits the DEVMODE of the printer modally; true when confirmed (devMode then holds the edit,
  // which may have another size than the block given).
  virtual bool Edit(HWND parent, DevMode& devMode, const QString& device) = 0;
};

void InstallPrintSetupDialog(PrintSetupDialog* dialog);
PrintSetupDialog* InstalledPrintSetupDialog();
void InstallPrinterPropertiesDialog(PrinterPropertiesDialog* dialog);
PrinterPropertiesDialog* InstalledPrinterPropertiesDialog();
