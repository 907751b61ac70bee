#include "printer/TVoraPrinter.h"

#include "core/ResourceModule.h"
#include "platform/Spooler.h"
#include "platform/TXOwl.h"
#include "printer/InstalledPrinters.h"

#include <QtEndian>

#include <algorithm>

namespace {
constexpr int kFirstCustomCode = 256;

[[noreturn]] void Throw(int id) { throw TXOwl(id, ResourceText(id)); }

// The paper codes the driver lists (as many as it also gives names for).
QList<int> DriverPaperCodes(const QString& device, const DevMode* devMode) {
  QByteArray codes;
  const int count = std::min(Spooler::DeviceCapabilities(device, Spooler::DC_PAPERS, &codes, devMode),
                             Spooler::DeviceCapabilities(device, Spooler::DC_PAPERNAMES, nullptr, devMode));
  QList<int> list;
  for (int i = 0; i < count && (i + 1) * 2 <= codes.size(); ++i)
    list.append(qFromLittleEndian<uint16_t>(codes.constData() + i * 2));
  return list;
}

}  // namespace

void TVoraPrinter::GetDefaultPrinter() { SetVoraPrinter(GetDefaultCXPrinter()); }

void TVoraPrinter::SetVoraPrinter(const QString& name) {
  QString driver, port;
  if (name.isEmpty() || !GetCXPrinterNames(name, driver, port))
    Throw(kUnknownPrinter);
  const QString listed = GetCXPrinterInfo(name)->Name;
  SetPrinter(driver, listed, port);
  GetSetup().Error = 0;
  if (const DevMode* devMode = GetCXDevMode(listed))
    GetSetup().SetDevMode(devMode);
}

std::optional<DevMode> TVoraPrinter::GetLocalDevMode() const {
  const DevMode* devMode = GetSetup().GetDevMode();
  return devMode ? std::optional<DevMode>(*devMode) : std::nullopt;
}

void TVoraPrinter::MergeDevMode(DevMode stored, bool forceDriverVersion) {
  if (forceDriverVersion)
    stored.setI16(DevMode::kDriverVersion, kForcedDriverVersion);
  const QString device = GetSetup().GetDeviceName();
  if (!Spooler::OpenPrinter(device))
    Throw(kUnknownPrinter);
  if (Spooler::DocumentProperties(device, nullptr, nullptr, 0) <= 0)
    Throw(kNoDevModeSize);
  DevMode merged;
  if (Spooler::DocumentProperties(device, &merged, &stored, Spooler::DM_IN_BUFFER | Spooler::DM_OUT_BUFFER) !=
      Spooler::IDOK)
    Throw(kNoDevModeSize);
  GetSetup().SetDevMode(&merged);
}

bool TVoraPrinter::AllowCustomSize() const {
  const DevMode* devMode = GetSetup().GetDevMode();
  const int current = devMode ? devMode->paperSize() : 0;
  if (current >= kFirstCustomCode)
    return true;
  const QList<int> codes = DriverPaperCodes(GetSetup().GetDeviceName(), devMode);
  return std::any_of(codes.begin(), codes.end(), [](int code) { return code >= kFirstCustomCode; });
}
