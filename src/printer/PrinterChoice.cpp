#include "printer/PrinterChoice.h"

#include "core/TextQuoting.h"
#include "platform/DevMode.h"
#include "platform/Spooler.h"
#include "printer/InstalledPrinters.h"

namespace {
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

QStringList UsablePrinterNames() {
  QStringList names;
  ForUsablePrinters(QString(), [&names](const QString& name, bool) { names << name; });
  return names;
}

QString GetCXPrintersList() {
  QStringList items;
  for (const QString& name : UsablePrinterNames()) {
    TVoraContents item(name);
    CommaText(item);
    items << item.GetWide();
  }
  return items.join(QLatin1Char(','));
}

bool SetupCXPrinter(HWND parent, DevMode& devMode, const QString& device) {
  PrinterPropertiesDialog* dialog = InstalledPrinterPropertiesDialog();
  if (!dialog || !Spooler::OpenPrinter(device))
    return false;
  // The driver's dialog answers with a block of its own size: it is taken whole, so that what the
  // user changed is kept whatever size the block given had.
  DevMode edited = devMode;
  if (!dialog->Edit(parent, edited, device))
    return false;
  devMode = std::move(edited);
  return true;
}
