// Choosing the label's printer by name, its output port, the cutter settings exchanged with the
// maker's drivers, and the check after the installed printers changed.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "label/LabelDialogs.h"
#include "platform/CodePages.h"
#include "platform/Spooler.h"
#include "platform/TDocument.h"
#include "platform/TXOwl.h"
#include "outside/vprint/DriverPapers.h"
#include "printer/InstalledPrinters.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

// TakeDriverPaperSize leaves paper codes from 256 on alone, while isCustomPaper takes exactly 256
// as custom and asks KestraWrapper about other codes.
constexpr int kUserPaperChoice = 256;

// A standard paper code takes the driver's size of that paper (0.1 mm).
void TakeDriverPaperSize(const QString& device, DevMode& devMode) {
  const int code = devMode.paperSize();
  if (code >= kUserPaperChoice)
    return;
  // The entries come from the named device with the current DevMode. An entry without a size is
  // passed over, and when no entry matches, the width and length already in devMode stay.
  for (const DriverPaper& paper : DriverPapers(device, &devMode)) {
    if (paper.id != code || !paper.hasSize)
      continue;
    devMode.setPaperWidth(paper.width);
    devMode.setPaperLength(paper.length);
  }
}

void Report(int id, const QString& text = {}) {
  // The narrow copy is held in a local so that the pointer handed to ErrorHandler stays valid for
  // the whole call. An empty text is passed as a null pointer, not as an empty string.
  const QByteArray narrow = CodePages::toNarrow(text);
  ErrorHandler(id, 0, nullptr, text.isEmpty() ? nullptr : narrow.constData());
}

}  // namespace

bool TLabelPrivate::isCustomPaper(int paperCode) const {
  const TPrintSetup& setup = Printer.GetSetup();
  return paperCode == kUserPaperChoice ||
         KestraWrapper.IsCustomCorvaneLayout(paperCode, setup.GetDeviceName(), setup.GetDevMode());
}

// Switches the label to the named printer and carries the old page over to it: check the name,
// copy the old DevMode, switch, merge or copy paper values, let FollowNewPaper react, then
// ChangePrinter. Failures are reported here, apart from a missing DevMode after the switch, so a
// caller needs to look only at the result.
bool TLabel::SetPrinterA(const QString& name) {
  // Copied before SetVoraPrinter, because afterwards the setup describes the new printer and the
  // old paper and orientation could no longer be read from it.
  const std::optional<DevMode> old = d->Printer.GetLocalDevMode();
  QString listed;
  // On failure the returned name tells two cases apart: a non-empty one means a printer that is
  // listed but unusable, an empty one a name that is not listed. On success the listed name, not
  // the caller's spelling, goes to SetVoraPrinter.
  if (!CheckCXPrinter(name, 0, listed)) {
    if (!listed.isEmpty())
      Report(kPrinterUnusable);
    else
      Report(kPrinterNotListed, QStringLiteral("PrinterName=") + name);
    return false;
  }
  if (!old) {
    Report(TLabelPrivate::kNoDevModeCopy);
    return false;
  }
  // The device context belongs to the printer being left, so it is dropped before the setup
  // changes under it.
  d->PrnDC.reset();
  try {
    d->Printer.SetVoraPrinter(listed);
  } catch (const TXOwl&) {
    Report(TVoraPrinter::kUnknownPrinter);
    return false;
  }
  try {
    if (d->Settings.bMergeDevMode)
      d->Printer.MergeDevMode(*old, DeskTop.bDevModeVersionMerge);
  } catch (const TXOwl& error) {
    Report(error.Code());
    return false;
  }
  DevMode* current = d->Printer.GetSetup().GetDevMode();
  if (!current)
    return false;
  // Without merging, just the paper length, paper width and orientation of the old printer are
  // kept. Everything else, the paper code included, comes from the new printer.
  if (!d->Settings.bMergeDevMode) {
    current->setPaperLength(old->paperLength());
    current->setPaperWidth(old->paperWidth());
    current->setOrientation(old->orientation());
  }
  // Must follow the merge or the copy above, since it compares the settled DevMode with the old
  // one. After the plain copy the orientations are equal, so a new zoom is not requested in that
  // case.
  FollowNewPaper(*old);
  // A choice has now been made, so GetMissingPrinter must no longer offer the name of the printer
  // that was missing.
  d->MissingPrinter.clear();
  d->bWorkplaceArranged = false;
  try {
    ChangePrinter(true, false, false);
  } catch (const TXOwl& error) {
    Report(error.Code());
    return false;
  }
  return true;
}

// Compares the new DevMode with the old one and requests what the label has to adapt: the zoom
// after a turned page, and the custom size when the paper changes between standard and custom.
void TLabel::FollowNewPaper(const DevMode& old) {
  DevMode* current = d->Printer.GetSetup().GetDevMode();
  if (!current)
    return;
  if (current->orientation() != old.orientation())
    RequestNewZoom();
  const bool oldCustom = d->isCustomPaper(old.paperSize());
  const bool newCustom = d->isCustomPaper(current->paperSize());
  if (oldCustom && !newCustom)
    RequestCustomSize(kCustomToStandard);
  // A change from standard to custom paper matters just for sheet layouts. The opposite change
  // above is requested for either kind of layout.
  if (d->Settings.bSheetLayout && newCustom && !oldCustom)
    RequestCustomSize(kStandardToCustom);
  // Done last, since it overwrites the width and length. For a code below 256 that the driver
  // lists with a size, the driver's size replaces the values SetPrinterA carried over.
  TakeDriverPaperSize(d->Printer.GetSetup().GetDeviceName(), *current);
}

// Looks for the port in three places: the document's own automatic port, then the port listed for
// the current printer, then the output name in the print setup. Without a document, or when it has
// no automatic port to point to, the result is empty and the printer is not consulted.
QString TLabel::GetPort() const {
  QString* automatic = d->Document ? d->Document->AutomaticPort() : nullptr;
  if (!automatic)
    return {};
  if (!automatic->isEmpty())
    return *automatic;
  const TPrintSetup& setup = d->Printer.GetSetup();
  const QString listed = GetPrinterPort(setup.GetDeviceName());
  return listed.isEmpty() ? setup.GetOutputName() : listed;
}

void TLabel::SetPortA(const QString& port) {
  QString* automatic = d->Document ? d->Document->AutomaticPort() : nullptr;
  // Writes straight into the document's string. An empty port is ignored, so a port once set
  // cannot be cleared through this method.
  if (automatic && !port.isEmpty())
    *automatic = port;
}

// Takes the cutter values from the driver into the label settings; UpdatePrinterBatchCutSettings
// goes the other way. Without a device context the settings stay as they are.
void TLabel::UpdateFromPrinterBatchCutSettings(TVoraPrinter& printer) {
  WriteLog("...retrieving devmode\r\n");
  std::unique_ptr<TPrintDC> dc = TVoraBasePrinter::CreatePrintDC(printer.GetSetup());
  if (!dc)
    return;
  const long kind = d->Supervisor->GetVDMParamValue(*dc, printer, kCutterKind);
  const long count = d->Supervisor->GetVDMParamValue(*dc, printer, kCutCount);
  // Cutting at the end is asked for with cutter kind 2 alone; for the other kinds it counts as 0.
  const long atEnd = kind == 2 ? d->Supervisor->GetVDMParamValue(*dc, printer, kCutAtEnd) : 0;
  const long override = d->Supervisor->GetVDMParamValue(*dc, printer, kCutOverride);
  dc.reset();
  TLabelSettings& s = d->Settings;
  if (kind != 1 && kind != 2) {
    s.bCutter = false;
    return;
  }
  // A positive override means the driver's values do not stand for the label, so the label's
  // cutter settings are kept and just bCutMultiple is worked out again below.
  if (override <= 0) {
    s.bCutter = true;
    // Cutting at the end wins over a count. With atEnd 1 and count 5 the mode becomes 0 and
    // CutCount keeps its old value; with atEnd 0 and count 5 the mode becomes 1 and CutCount 5.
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
  // Depends on the final bCutter, so it comes last. With a cutter, 2 labels across and 1 down give
  // true; a single label on the page gives false.
  s.bCutMultiple = s.bCutter && (s.WebX > 1 || s.WebY > 1);
}

// Writes the label's cutter settings into the driver. A context passed in stays the caller's; one
// is created and owned here just when dc is null.
void TLabel::UpdatePrinterBatchCutSettings(TVoraPrinter& printer, TPrintDC* dc) {
  WriteLog("...retrieving devmode\r\n");
  std::unique_ptr<TPrintDC> own;
  if (!dc) {
    own = TVoraBasePrinter::CreatePrintDC(printer.GetSetup());
    dc = own.get();
  }
  if (!dc)
    return;
  const long kind = d->Supervisor->GetVDMParamValue(*dc, printer, kCutterKind);
  const long override = d->Supervisor->GetVDMParamValue(*dc, printer, kCutOverride);
  if (kind != 1 && kind != 2)
    return;
  const TLabelSettings& s = d->Settings;
  // Says whether the driver can express the label's setting by itself. Kind 1 can do mode 1 alone;
  // kind 2 can do modes 0 and 1, but not while bCutFlag is set.
  const bool modeFits = kind == 1 ? s.CutMode == 1 : (s.CutMode == 0 || s.CutMode == 1) && !s.bCutFlag;
  const auto write = [&](int id, long value) { d->Supervisor->SetVDMParamValue(printer, id, value); };
  if (s.bCutter && !modeFits) {
    // When the driver has the override value, setting it to 1 is enough, and
    // UpdateFromPrinterBatchCutSettings will then leave the label's settings alone. A negative
    // value means it cannot be used, so the driver's own cutting is switched off instead.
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
    // Reached with kind 2 alone, because mode 0 on kind 1 does not fit and has returned above.
    write(kCutCount, 0);
    write(kCutAtEnd, 1);
  } else {
    write(kCutCount, s.CutCount);
    write(kCutAtEnd, 0);
  }
  // The driver's values now match the label, so an override left from an earlier setting is taken
  // back.
  if (override >= 0)
    write(kCutOverride, 0);
}

// Brings the label in line with the installed printers: it follows a changed default printer if
// the label asks for that, then checks that its printer still has a port, and asks for another one
// if not.
void TLabel::CheckPrinter() {
  TPrintSetup& setup = d->Printer.GetSetup();
  const DevMode* devMode = setup.GetDevMode();
  // Worked out before the switch, since isCustomPaper reads the current setup. The reference setup
  // shows the new printer after SetVoraPrinter, which is why the DevMode is fetched again there.
  const bool oldCustom = devMode && d->isCustomPaper(devMode->paperSize());
  const QString defaultPrinter = GetDefaultCXPrinter();
  if (d->Settings.bUseDefaultPrinter && defaultPrinter.compare(setup.GetDeviceName(), Qt::CaseInsensitive) != 0) {
    d->PrnDC.reset();
    d->Printer.SetVoraPrinter(defaultPrinter);
    const DevMode* fresh = setup.GetDevMode();
    const bool newCustom = fresh && d->isCustomPaper(fresh->paperSize());
    if (oldCustom && !d->Printer.AllowCustomSize())
      RequestCustomSize(kCustomToStandard);
    else if (d->Settings.bSheetLayout && newCustom && !oldCustom)
      RequestCustomSize(kStandardToCustom);
    else if (!d->Settings.bSheetLayout && oldCustom && newCustom)
      RequestCustomSize(kCustomToCustom);
    d->bWorkplaceArranged = false;
    ChangePrinter(false, false, false);
    d->Settings.SetUnits(this);
  }
  const QString port = GetPrinterPort(setup.GetDeviceName());
  if (port.isEmpty()) {
    // A question cancelled is not asked again until the user prints the label: each change of the
    // printers asked it again over whatever window was open, another label's set-up among them.
    if (!d->bPrinterQuestionCancelled)
      ReplaceMissingPrinter();
    return;
  }
  // The printer is back: should it go again, the label asks again.
  d->bPrinterQuestionCancelled = false;
  // The printer is the same but hangs on another port: the device names are rewritten with the new
  // port and the rest of the setup is kept.
  if (port != setup.GetOutputName())
    setup.SetDevNames(setup.GetDriverName(), setup.GetDeviceName(), port);
}

QString TLabel::GetMissingPrinter() const {
  const bool standingIn =
      d->Printer.GetSetup().GetDeviceName().compare(d->MissingPrinterStandIn, Qt::CaseInsensitive) == 0;
  return standingIn ? d->MissingPrinter : QString();
}

// Returns true when the printer is there or has been replaced, and false when the question was
// cancelled, is already open, or the chosen printer could not be set. With no default printer it
// throws.
bool TLabel::ReplaceMissingPrinter() {
  const QString missingOnLoad = GetMissingPrinter();
  const QString missing = missingOnLoad.isEmpty() ? d->Printer.GetSetup().GetDeviceName() : missingOnLoad;
  // Asked of the spooler, not of the list, which learns of a removed queue only later.
  if (d->bNotDefined || (missingOnLoad.isEmpty() && Spooler::OpenPrinter(missing)))
    return true;
  // One question at a time: a change of the printers noticed, or a print started, while the user
  // is being asked waits for that answer, where it asked again over the question open.
  if (d->bAskingForPrinter)
    return false;
  // Puts the flag back on each way out, the throw below included; otherwise later calls would
  // return false without asking.
  const QScopedValueRollback asking(d->bAskingForPrinter, true);
  WriteLog("...printer %s is gone\r\n", missing.toUtf8().constData());
  // With no printer left there is none to choose: the caller says so.
  if (GetDefaultCXPrinter().isEmpty())
    throw TXOwl(kNoDefaultPrinter, ResourceText(kNoDefaultPrinter));
  QString chosen = missing;
  d->bPrinterQuestionCancelled = !CurrentLabelDialogs().SelectPrinter(chosen, QString());
  // When SetPrinterA fails, the cancelled flag is already false, so the next CheckPrinter may ask
  // again.
  if (d->bPrinterQuestionCancelled || !SetPrinterA(chosen))
    return false;
  SetDirty();
  return true;
}

bool TLabel::IsBadPrinter() const { return d->bBadPrinter; }

void TLabel::SetBadPrinter() { d->bBadPrinter = true; }
