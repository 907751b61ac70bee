#pragma once
// The choice of an installed printer as dialogs offer it: the printer lists of the set-up pages,
// and the printer's own properties dialog on a DEVMODE. The properties dialog belongs to the
// user-interface library, which installs it; without one SetupCXPrinter answers as cancelled.

#include "outside/vprint/VPrinterDialogs.h"
#include "platform/TransferData.h"
#include "platform/WindowHandle.h"

#include <QString>
#include <QStringList>

class DevMode;

// Fills the data with the usable installed printers in list order and selects the one of that
// name (ignoring case); nothing is selected for an empty or unknown name.
void FillPrinterCombo(TComboBoxData& data, const QString& device);
void FillPrinterList(TListBoxData& data, const QString& device);

// The names of the usable installed printers in list order.
QStringList UsablePrinterNames();
// The same names, each quoted for a comma list where it needs it, joined by ",".
QString GetCXPrintersList();

// The printer's properties dialog on devMode: true when it was confirmed and devMode updated;
// false when cancelled, for a printer the spooler does not know, or without a user interface
// (devMode unchanged).
bool SetupCXPrinter(HWND parent, DevMode& devMode, const QString& device);
