#pragma once
// The choice of an installed printer as dialogs offer it: the printer lists of the set-up pages,
// and the printer's own properties dialog on a DEVMODE. The properties dialog belongs to the
// user-interface library, which installs it; without one SetupCXPrinter answers as cancelled.

#include "platform/TransferData.h"
#include "platform/WindowHandle.h"

#include <QString>

class DevMode;

// Fills the data with the usable installed printers in list order and selects the one of that
// name (ignoring case); nothing is selected for an empty or unknown name.
void FillPrinterCombo(TComboBoxData& data, const QString& device);
void FillPrinterList(TListBoxData& data, const QString& device);

class PrinterPropertiesDialog {
public:
  virtual ~PrinterPropertiesDialog() = default;
  // Edits the DEVMODE of the printer modally; true when confirmed (devMode then holds the edit).
  virtual bool Edit(HWND parent, DevMode& devMode, const QString& device) = 0;
};

// The installed dialog, or none. The caller keeps it alive while it is installed.
void InstallPrinterPropertiesDialog(PrinterPropertiesDialog* dialog);

// The printer's properties dialog on devMode: true when it was confirmed and devMode updated;
// false when cancelled or without a user interface (devMode unchanged).
bool SetupCXPrinter(HWND parent, DevMode& devMode, const QString& device);
