#include "printer/TVoraPrinter.h"

#include "core/ResourceModule.h"
#include "platform/Spooler.h"
#include "platform/TXOwl.h"
#include "printer/DriverPapers.h"
#include "printer/InstalledPrinters.h"

#include <algorithm>

namespace {
constexpr int kFirstCustomCode = 256;

[[noreturn]] void Throw(int id) { throw TXOwl(id, ResourceText(id)); }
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

QString TVoraPrinter::TakeErrorText() {
  const QString text = SilentErrors().join(QLatin1Char('\n'));
  ClearSilentErrors();
  return text;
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
  const std::vector<DriverPaper> papers = DriverPapers(GetSetup().GetDeviceName(), devMode);
  return std::any_of(papers.begin(), papers.end(), [](const DriverPaper& paper) { return paper.id >= kFirstCustomCode; });
}
