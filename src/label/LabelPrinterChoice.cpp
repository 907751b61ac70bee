// Choosing the label's printer by name, its output port, the cutter settings exchanged with the
// maker's drivers, and the check after the installed printers changed.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "platform/CodePages.h"
#include "platform/TDocument.h"
#include "platform/TXOwl.h"
#include "outside/vprint/DriverPapers.h"
#include "printer/InstalledPrinters.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"

#include <algorithm>

namespace {

constexpr int kUserPaperChoice = 256;

// A standard paper code takes the driver's size of that paper (0.1 mm).
void TakeDriverPaperSize(const QString& device, DevMode& devMode) {
  const int code = devMode.paperSize();
  if (code >= kUserPaperChoice)
    return;
  for (const DriverPaper& paper : DriverPapers(device, &devMode)) {
    if (paper.id != code || !paper.hasSize)
      continue;
    devMode.setPaperWidth(paper.width);
    devMode.setPaperLength(paper.length);
  }
}

void Report(int id, const QString& text = {}) {
  const QByteArray narrow = CodePages::toNarrow(text);
  ErrorHandler(id, 0, nullptr, text.isEmpty() ? nullptr : narrow.constData());
}

}  // namespace

bool TLabelPrivate::isCustomPaper(int paperCode) const {
  const TPrintSetup& setup = q.Printer.GetSetup();
  return paperCode == kUserPaperChoice ||
         q.KestraWrapper.IsCustomCorvaneLayout(paperCode, setup.GetDeviceName(), setup.GetDevMode());
}

bool TLabel::SetPrinterA(const QString& name) {
  const std::optional<DevMode> old = Printer.GetLocalDevMode();
  QString listed;
  if (!CheckCXPrinter(name, 0, listed)) {
    if (!listed.isEmpty())
      Report(kPrinterUnusable);
    else
      Report(kPrinterNotListed, QStringLiteral("PrinterName=") + name);
    return false;
  }
  if (!old) {
    Report(kNoDevModeCopy);
    return false;
  }
  PrnDC.reset();
  try {
    Printer.SetVoraPrinter(listed);
  } catch (const TXOwl&) {
    Report(TVoraPrinter::kUnknownPrinter);
    return false;
  }
  try {
    if (Settings.bMergeDevMode)
      Printer.MergeDevMode(*old, DeskTop.bDevModeVersionMerge);
  } catch (const TXOwl& error) {
    Report(error.Code());
    return false;
  }
  DevMode* current = Printer.GetSetup().GetDevMode();
  if (!current)
    return false;
  if (!Settings.bMergeDevMode) {
    current->setPaperLength(old->paperLength());
    current->setPaperWidth(old->paperWidth());
    current->setOrientation(old->orientation());
  }
  FollowNewPaper(*old);
  bWorkplaceArranged = false;
  try {
    ChangePrinter(true, false, false);
  } catch (const TXOwl& error) {
    Report(error.Code());
    return false;
  }
  return true;
}

void TLabel::FollowNewPaper(const DevMode& old) {
  DevMode* current = Printer.GetSetup().GetDevMode();
  if (!current)
    return;
  if (current->orientation() != old.orientation())
    RequestNewZoom();
  const bool oldCustom = d->isCustomPaper(old.paperSize());
  const bool newCustom = d->isCustomPaper(current->paperSize());
  if (oldCustom && !newCustom)
    RequestCustomSize(kCustomToStandard);
  if (Settings.bSheetLayout && newCustom && !oldCustom)
    RequestCustomSize(kStandardToCustom);
  TakeDriverPaperSize(Printer.GetSetup().GetDeviceName(), *current);
}

QString TLabel::GetPort() const {
  QString* automatic = Document ? Document->AutomaticPort() : nullptr;
  if (!automatic)
    return {};
  if (!automatic->isEmpty())
    return *automatic;
  const TPrintSetup& setup = Printer.GetSetup();
  const QString listed = GetPrinterPort(setup.GetDeviceName());
  return listed.isEmpty() ? setup.GetOutputName() : listed;
}

void TLabel::SetPortA(const QString& port) {
  QString* automatic = Document ? Document->AutomaticPort() : nullptr;
  if (automatic && !port.isEmpty())
    *automatic = port;
}

void TLabel::UpdateFromPrinterBatchCutSettings(TVoraPrinter& printer) {
  WriteLog("...retrieving devmode\r\n");
  std::unique_ptr<TPrintDC> dc = TVoraBasePrinter::CreatePrintDC(printer.GetSetup());
  if (!dc)
    return;
  const long kind = Supervisor->GetVDMParamValue(*dc, printer, kCutterKind);
  const long count = Supervisor->GetVDMParamValue(*dc, printer, kCutCount);
  const long atEnd = kind == 2 ? Supervisor->GetVDMParamValue(*dc, printer, kCutAtEnd) : 0;
  const long override = Supervisor->GetVDMParamValue(*dc, printer, kCutOverride);
  dc.reset();
  TLabelSettings& s = Settings;
  if (kind != 1 && kind != 2) {
    s.bCutter = false;
    return;
  }
  if (override <= 0) {
    s.bCutter = true;
    if (atEnd > 0) {
      s.CutMode = 0;
    } else if (count > 0) {
      s.CutMode = 1;
      s.CutCount = static_cast<int>(count);
    } else {
      s.CutMode = 0;
      s.bCutter = false;
      s.bCutFlag = false;
    }
    if (override == 0)
      s.bCutFlag = false;
  }
  s.bCutMultiple = s.bCutter && (s.WebX > 1 || s.WebY > 1);
}

void TLabel::UpdatePrinterBatchCutSettings(TVoraPrinter& printer, TPrintDC* dc) {
  WriteLog("...retrieving devmode\r\n");
  std::unique_ptr<TPrintDC> own;
  if (!dc) {
    own = TVoraBasePrinter::CreatePrintDC(printer.GetSetup());
    dc = own.get();
  }
  if (!dc)
    return;
  const long kind = Supervisor->GetVDMParamValue(*dc, printer, kCutterKind);
  const long override = Supervisor->GetVDMParamValue(*dc, printer, kCutOverride);
  if (kind != 1 && kind != 2)
    return;
  const TLabelSettings& s = Settings;
  const bool modeFits = kind == 1 ? s.CutMode == 1 : (s.CutMode == 0 || s.CutMode == 1) && !s.bCutFlag;
  const auto write = [&](int id, long value) { Supervisor->SetVDMParamValue(printer, id, value); };
  if (s.bCutter && !modeFits) {
    if (override >= 0) {
      write(kCutOverride, 1);
      return;
    }
    write(kCutCount, 0);
    if (kind == 2)
      write(kCutAtEnd, 0);
    return;
  }
  if (!s.bCutter) {
    write(kCutCount, 0);
    if (kind == 2)
      write(kCutAtEnd, 0);
  } else if (s.CutMode == 0) {
    write(kCutCount, 0);
    write(kCutAtEnd, 1);
  } else {
    write(kCutCount, s.CutCount);
    write(kCutAtEnd, 0);
  }
  if (override >= 0)
    write(kCutOverride, 0);
}

void TLabel::CheckPrinter() {
  TPrintSetup& setup = Printer.GetSetup();
  const DevMode* devMode = setup.GetDevMode();
  const bool oldCustom = devMode && d->isCustomPaper(devMode->paperSize());
  const QString defaultPrinter = GetDefaultCXPrinter();
  if (Settings.bUseDefaultPrinter && defaultPrinter.compare(setup.GetDeviceName(), Qt::CaseInsensitive) != 0) {
    PrnDC.reset();
    Printer.SetVoraPrinter(defaultPrinter);
    const DevMode* fresh = setup.GetDevMode();
    const bool newCustom = fresh && d->isCustomPaper(fresh->paperSize());
    if (oldCustom && !Printer.AllowCustomSize())
      RequestCustomSize(kCustomToStandard);
    else if (Settings.bSheetLayout && newCustom && !oldCustom)
      RequestCustomSize(kStandardToCustom);
    else if (!Settings.bSheetLayout && oldCustom && newCustom)
      RequestCustomSize(kCustomToCustom);
    bWorkplaceArranged = false;
    ChangePrinter(false, false, false);
    Settings.SetUnits(this);
  }
  const QString port = GetPrinterPort(setup.GetDeviceName());
  if (port.isEmpty()) {
    // The printer is gone.
    Printer.SetVoraPrinter(defaultPrinter);
    bWorkplaceArranged = false;
    ChangePrinter(false, false, false);
  } else if (port != setup.GetOutputName()) {
    setup.SetDevNames(setup.GetDriverName(), setup.GetDeviceName(), port);
  }
}
