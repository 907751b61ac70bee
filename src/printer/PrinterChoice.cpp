#include "printer/PrinterChoice.h"

#include "platform/DevMode.h"
#include "printer/InstalledPrinters.h"

namespace {
PrinterPropertiesDialog* installedDialog = nullptr;

// Calls add(name, selected) for every usable installed printer.
template <class Add>
void ForUsablePrinters(const QString& device, Add add) {
  for (const auto& entry : VoraPrinters.Entries())
    if (entry->IsUsable())
      add(entry->Name, !device.isEmpty() && entry->Name.compare(device, Qt::CaseInsensitive) == 0);
}
}  // namespace

void FillPrinterCombo(TComboBoxData& data, const QString& device) {
  data.Clear();
  ForUsablePrinters(device, [&data](const QString& name, bool selected) { data.AddString(name, 0, selected); });
}

void FillPrinterList(TListBoxData& data, const QString& device) {
  data.Clear();
  ForUsablePrinters(device, [&data](const QString& name, bool selected) { data.AddString(name, selected); });
}

void InstallPrinterPropertiesDialog(PrinterPropertiesDialog* dialog) { installedDialog = dialog; }

bool SetupCXPrinter(HWND parent, DevMode& devMode, const QString& device) {
  if (!installedDialog)
    return false;
  DevMode edited = devMode;
  if (!installedDialog->Edit(parent, edited, device))
    return false;
  devMode = edited;
  return true;
}
