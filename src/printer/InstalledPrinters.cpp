#include "printer/InstalledPrinters.h"

#include "platform/Spooler.h"

bool IsCutOnlyPrinter(const QString& printer) {
  const std::optional<Spooler::Handle> handle = Spooler::OpenPrinter(printer);
  if (!handle)
    return false;
  const std::optional<PrinterInfo> info = Spooler::GetPrinter(*handle);
  return info && info->cutOnly;
}

QString GetDefaultCXPrinter() {
  const QString flagged = Spooler::DefaultPrinter();
  if (!flagged.isEmpty())
    return flagged;
  // Windows always names a default while any printer is installed; here the first one stands in.
  const QList<PrinterInfo> printers = Spooler::EnumPrinters();
  return printers.isEmpty() ? QString() : printers.first().name;
}
