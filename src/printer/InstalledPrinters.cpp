#include "printer/InstalledPrinters.h"

#include "platform/Spooler.h"

bool IsCutOnlyPrinter(const QString& printer) {
  const std::optional<Spooler::Handle> handle = Spooler::OpenPrinter(printer);
  if (!handle)
    return false;
  const std::optional<PrinterInfo> info = Spooler::GetPrinter(*handle);
  return info && info->cutOnly;
}
