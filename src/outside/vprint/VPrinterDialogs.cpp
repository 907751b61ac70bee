/*
 * Holds one pointer per dialog kind without owning it; installing replaces the earlier pointer,
 * and null means that no dialog is installed.
 */
#include "outside/vprint/VPrinterDialogs.h"

namespace {
PrintSetupDialog* setupDialog = nullptr;
PrinterPropertiesDialog* propertiesDialog = nullptr;
}  // namespace

void InstallPrintSetupDialog(PrintSetupDialog* dialog) { setupDialog = dialog; }
PrintSetupDialog* InstalledPrintSetupDialog() { return setupDialog; }
void InstallPrinterPropertiesDialog(PrinterPropertiesDialog* dialog) { propertiesDialog = dialog; }
PrinterPropertiesDialog* InstalledPrinterPropertiesDialog() { return propertiesDialog; }
