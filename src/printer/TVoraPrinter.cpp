/*
 * Selects a printer and manages the DEVMODE held in the base's print set-up, which is the state
 * these methods share. Selecting by name goes through the installed-printer list, while
 * IsPrinterGood takes its three names as given. MergeDevMode lets the driver reconcile a stored
 * DEVMODE with the selected printer, so a printer must be selected first. The page-size and
 * custom-size questions read whatever DEVMODE the set-up holds at that moment.
 */
#include "printer/TVoraPrinter.h"

#include "core/ResourceModule.h"
#include "platform/Spooler.h"
#include "platform/TXOwl.h"
#include "outside/vprint/DriverPapers.h"
#include "printer/InstalledPrinters.h"
#include "printer/TVoraPrintDC.h"

#include <algorithm>

namespace {
constexpr int kFirstCustomCode = 256;

[[noreturn]] void Throw(int id) { throw TXOwl(id, ResourceText(id)); }
}  // namespace

TVoraPrinter::TVoraPrinter() = default;

// Defined here, where TVoraPrintDC is included: the header only forward-declares it, and the
// unique_ptr member needs the full type to delete it.
TVoraPrinter::~TVoraPrinter() = default;

void TVoraPrinter::GetDefaultPrinter() { SetVoraPrinter(GetDefaultCXPrinter()); }

void TVoraPrinter::SetVoraPrinter(const QString& name) {
  QString driver, port;
  if (name.isEmpty() || !GetCXPrinterNames(name, driver, port))
    Throw(kUnknownPrinter);
  // The name in the list entry, not the caller's text, is selected below and used to look up the
  // DEVMODE.
  const QString listed = GetCXPrinterInfo(name)->Name;
  SetPrinter(driver, listed, port);
  GetSetup().Error = 0;
  if (const DevMode* devMode = GetCXDevMode(listed))
    GetSetup().SetDevMode(devMode);
}

bool TVoraPrinter::IsPrinterGood(const QString& driver, const QString& device, const QString& port) {
  // The selection stays in place even when the answer is false.
  SetPrinter(driver, device, port);
  return GetSetup().GetDevMode() != nullptr;
}

int TVoraPrinter::SetupPrinter(HWND window) {
  GetSetup().Flags &= ~(TPrintSetup::PD_RETURNDC | TPrintSetup::PD_RETURNDEFAULT);
  GetSetup().Flags |= TPrintSetup::PD_PRINTSETUP;
  bInSetup = true;
  const int result = ExecPrintDialog(window);
  bInSetup = false;
  return result;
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
  KestraWrapper.UpdateCorvaneMediaLayout(device, static_cast<int16_t>(stored.paperWidth()),
                                         static_cast<int16_t>(stored.paperLength()));
  if (!Spooler::OpenPrinter(device))
    Throw(kUnknownPrinter);
  // Without buffers the call returns the size a DEVMODE needs. The set-up's DEVMODE is replaced
  // only after the merge has succeeded, so a throw leaves the old one in place.
  if (Spooler::DocumentProperties(device, nullptr, nullptr, 0) <= 0)
    Throw(kNoDevModeSize);
  DevMode merged;
  if (Spooler::DocumentProperties(device, &merged, &stored, Spooler::DM_IN_BUFFER | Spooler::DM_OUT_BUFFER) !=
      Spooler::IDOK)
    Throw(kNoDevModeSize);
  const TCXPrinterInfo* info = GetCXPrinterInfo(device);
  if (info && info->bMediaLayout && merged.deviceName() != stored.deviceName()) {
    if (const DevMode* listed = GetCXDevMode(device)) {
      // The layout is set in a copy, which keeps the list's own DEVMODE as it was.
      DevMode own = *listed;
      KestraWrapper.SetCorvaneMediaLayoutID(device, own);
      GetSetup().SetDevMode(&own);
      return;
    }
  }
  GetSetup().SetDevMode(&merged);
}

bool TVoraPrinter::AllowCustomSize() const {
  const DevMode* devMode = GetSetup().GetDevMode();
  // A missing DEVMODE counts as code 0, which leaves the decision to the driver's papers. Code 256
  // answers at once; code 9 needs a listed paper of 256 or more.
  const int current = devMode ? devMode->paperSize() : 0;
  if (current >= kFirstCustomCode)
    return true;
  const std::vector<DriverPaper> papers = DriverPapers(GetSetup().GetDeviceName(), devMode);
  return std::any_of(papers.begin(), papers.end(), [](const DriverPaper& paper) { return paper.id >= kFirstCustomCode; });
}

QSize TVoraPrinter::StandardPaperSize(int code) {
  // Width and length in 0.1 mm of the paper codes 1 to 40.
  static constexpr int kPapers[40][2] = {
      {2159, 2794}, {2159, 2794}, {2794, 4318}, {4318, 2794}, {2159, 3556}, {1397, 2159}, {1842, 2667}, {2970, 4200},
      {2100, 2970}, {2100, 2970}, {1485, 2100}, {2570, 3640}, {1820, 2570}, {2159, 3302}, {2150, 2750}, {2540, 3556},
      {2794, 4318}, {2159, 2794}, {984, 2254},  {1048, 2413}, {1143, 2635}, {1207, 2794}, {1270, 2921}, {1016, 1270},
      {1270, 1524}, {1524, 1778}, {1100, 2200}, {1620, 2290}, {3240, 4580}, {2290, 3240}, {1140, 1620}, {1140, 2290},
      {2500, 3530}, {1760, 2500}, {1760, 1250}, {1100, 2300}, {984, 1905},  {921, 1651},  {3778, 2794}, {2159, 3048}};
  // Code 9 reads row 8, 2100 by 2970; codes 0 and 41 both become 1, 2159 by 2794.
  if (code < 1 || code > 40)
    code = 1;
  return QSize(kPapers[code - 1][0], kPapers[code - 1][1]);
}

QSize TVoraPrinter::GetPageSize() const {
  const DevMode* devMode = GetSetup().GetDevMode();
  if (!devMode)
    return StandardPaperSize(0);
  QSize size = devMode->paperSize() > 40 ? QSize(devMode->paperWidth(), devMode->paperLength())
                                         : StandardPaperSize(devMode->paperSize());
  // Code 9 in landscape gives 2970 by 2100, but stays 2100 by 2970 when the twisted flag is set.
  if (devMode->orientation() == DevMode::DMORIENT_LANDSCAPE && !bTwistedPageSize)
    size.transpose();
  return size;
}

bool TVoraPrinter::IsCustomName(const QString& paper) {
  // An empty name passes too, as does one of digits alone; "a4 long" passes and "A4" does not.
  return std::none_of(paper.begin(), paper.end(), [](QChar c) { return c.isUpper(); });
}
