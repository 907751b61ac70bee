#include "printer/TVoraPrinter.h"

#include "core/ResourceModule.h"
#include "platform/Spooler.h"
#include "platform/TXOwl.h"
#include "printer/InstalledPrinters.h"

void TVoraPrinter::GetDefaultPrinter() { SetVoraPrinter(GetDefaultCXPrinter()); }

void TVoraPrinter::SetVoraPrinter(const QString& name) {
  const std::optional<Spooler::Handle> handle = name.isEmpty() ? std::nullopt : Spooler::OpenPrinter(name);
  const std::optional<PrinterInfo> info = handle ? Spooler::GetPrinter(*handle) : std::nullopt;
  if (!info)
    throw TXOwl(kUnknownPrinter, ResourceText(kUnknownPrinter));
  SetPrinter(QStringLiteral("winspool"), info->name, info->port);
  GetSetup().Error = 0;
}

std::optional<DevMode> TVoraPrinter::GetLocalDevMode() const {
  const DevMode* devMode = GetSetup().GetDevMode();
  return devMode ? std::optional<DevMode>(*devMode) : std::nullopt;
}
