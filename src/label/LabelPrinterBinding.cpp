// Binding the label to its printer, the marker line, and fitting a barcode to its new size.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/ProgramMode.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "label/LabelBars.h"
#include "objects/TBarcode.h"
#include "objects/TRectangle.h"
#include "outside/barcode/TLabelBarServer.h"
#include "outside/vprint/VPrinterDefaults.h"
#include "platform/ByteRecord.h"
#include "platform/CodePages.h"
#include "platform/DeviceCaps.h"
#include "platform/Spooler.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "text/TText.h"
#include "variables/TFormat.h"
#include "variables/TFormat.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The paper code that DEVMODE uses for a user-defined size. Lower codes count as predefined forms
// here: outside Vora mode they turn the sheet layout on, and they may be given a missing form
// name.
constexpr int kUserPaper = 256;
constexpr int kDefaultTextSize = 1024;
// Paper codes up to this one take the physical page as paper size.
constexpr int kLastPhysicalPaperCode = 68;
// The general data's seventh word: the driver prints back sides.
constexpr int kGeneralBackSides = 12;
constexpr int kCutterKindParameter = 219;

bool DevModeLandscape(const DevMode* devMode) {
  return devMode && devMode->orientation() == DevMode::DMORIENT_LANDSCAPE;
}

// A set-up without a DEVMODE counts as failed even when Error is 0, so code that runs after this
// check may dereference GetDevMode().
bool SetupFailed(const TPrintSetup& setup) { return setup.Error != 0 || !setup.GetDevMode(); }

// The page is reported with width and length exchanged against the DEVMODE (all in 0.1 mm).
bool IsTwisted(bool landscape, int physX, int physY, int width, int length) {
  // Sides that differ by 10 mm or less are too close to square to tell an exchange from ordinary
  // deviation.
  if (std::abs(width - length) <= 100)
    return false;
  const int across = landscape ? physY : physX;
  const int along = landscape ? physX : physY;
  // Both sides must miss their own DEVMODE value by over 10 mm and meet the other one within 2 mm.
  // Portrait with a DEVMODE of 1000 x 1500 and a reported page of 1500 x 1000: both sides miss by
  // 500 and meet the exchanged value exactly, so the page is twisted.
  return std::abs(across - width) > 100 && std::abs(along - length) > 100 && std::abs(along - width) < 20 &&
         std::abs(across - length) < 20;
}

void SnapTo(int32_t& value, int32_t target) {
  // The settings count in 0.01 mm, so differences below 0.1 mm vanish: 9 snaps, 10 stays. The
  // subtraction is done in 64 bits so that extreme values cannot overflow.
  if (std::abs(int64_t{value} - target) < 10)
    value = target;
}

// A DEVMODE paper of code 256 (or the printer's own custom layout) without a size takes the page of
// the printer's default set-up.
void RepairEmptyCustomPaper(TVoraPrinter& printer, const TKestraWrapper& layouts) {
  TPrintSetup& setup = printer.GetSetup();
  const DevMode* devMode = setup.GetDevMode();
  // The DEVMODE is dereferenced unchecked; derivePrinterPage gets here only after SetupFailed has
  // ruled out a missing one.
  const bool custom = devMode->paperSize() == kUserPaper ||
                      layouts.IsCustomCorvaneLayout(devMode->paperSize(), setup.GetDeviceName(), devMode);
  // One side of at least 0.2 mm is enough for the size to count as given, and the paper is then
  // left alone.
  if (!custom || devMode->paperWidth() >= 2 || devMode->paperLength() >= 2)
    return;
  // A context without DEVMODE of its own: on the driver's defaults.
  DevMode defaults;
  if (Spooler::DocumentProperties(setup.GetDeviceName(), &defaults, nullptr, Spooler::DM_OUT_BUFFER) != Spooler::IDOK)
    return;
  const TVoraPrintDC plain(setup.GetDriverName(), setup.GetDeviceName(), setup.GetOutputName(), &defaults);
  // Only the two paper sides change; the rest of the printer's current DEVMODE is kept. The device
  // reports whole millimetres and DEVMODE wants tenths, so 210 becomes 2100.
  std::optional<DevMode> copy = printer.GetLocalDevMode();
  copy->setPaperWidth(plain.GetDeviceCaps(DeviceCaps::HORZSIZE) * 10);
  copy->setPaperLength(plain.GetDeviceCaps(DeviceCaps::VERTSIZE) * 10);
  setup.SetDevMode(&*copy);
}

// Sample contents of the length: the format's characters in ascending order, starting at 'A' or 'a',
// whichever the walk from its first character reaches first (the walk ends where the next character
// is lower), else at its second character.
QByteArray SampleOf(const TFormat& format, int length) {
  int carry = 0;
  char start = 0;
  for (char c = format.FirstChar(false);; ) {
    if (c == 'A' || c == 'a') {
      start = c;
      break;
    }
    const char next = format.NextChar(c, 1, carry);
    // The comparison is signed on every platform, so characters from 0x80 up count as lower than
    // ASCII and end the walk. The test for an equal character stops a format that keeps returning
    // the same one from looping forever.
    if (static_cast<signed char>(next) < static_cast<signed char>(c) || next == c)
      break;
    c = next;
  }
  if (!start)
    start = format.FirstChar(true);
  QByteArray sample;
  for (char c = start; sample.size() < length; c = format.NextChar(c, 1, carry))
    sample.append(c);
  return sample;
}

// A text or barcode whose variable the label does not have shows sample contents of its length.
void GiveSampleContents(TObject& object) {
  // Objects without a variable ID, with a variable the label does have, or without a format to
  // draw characters from keep their contents.
  if (object.StoredVarID < 1 || object.GetVariable() || !object.GetFormat())
    return;
  TVoraContents* contents = nullptr;
  if (auto* text = dynamic_cast<TText*>(&object))
    contents = &text->Contents;
  else if (auto* barcode = dynamic_cast<TBarcode*>(&object))
    contents = &barcode->Contents;
  if (!contents || contents->IsEmpty())
    return;
  // The sample has as many characters as the present contents, so the object is laid out for the
  // length it was saved with.
  object.SetCurrentValue(TVoraContents(SampleOf(*object.GetFormat(), contents->Length())), -1, -1);
}

// Runs an escape that answers with two 32-bit numbers. When the driver writes nothing the result
// is 0 x 0, which derivePageFromPrinter replaces by the printable size in the case of the physical
// page.
TSize EscapeSize(TPrintDC& dc, int escape) {
  int32_t answer[2] = {0, 0};
  dc.Escape(escape, 0, nullptr, answer);
  return TSize(answer[0], answer[1]);
}

// The formats of the driver's format records: those whose ID lies in the driver range, with carriage
// return and line feed added to their characters. Formats outside the range would never be replaced by
// the next driver's.
std::vector<std::unique_ptr<TFormat>> FormatsOfDriver(const std::vector<QByteArray>& records) {
  // The supervisor's records are parsed directly by TFormat, and each driver format needs an ID of
  // its own within the range. Changing the record size or the range on one side alone must not
  // compile.
  static_assert(TSVisor::kFormatRecordSize == TFormat::kEnumRecordSize);
  static_assert(TSVisor::kMaxDriverFormats == TFormat::kLastDriverID - TFormat::kFirstDriverID + 1);
  std::vector<std::unique_ptr<TFormat>> formats;
  for (const QByteArray& record : records) {
    auto format = std::make_unique<TFormat>(QByteArrayView(record));
    // The ID is known only once the record has been parsed, so the format is built first and
    // dropped again when it lies outside the range.
    if (!format->IsDriverFormat())
      continue;
    format->CharSet.Add('\r');
    format->CharSet.Add('\n');
    formats.push_back(std::move(format));
  }
  return formats;
}

}  // namespace

// Collects an error while the printer changes; ChangePrinter empties the list at its start and
// reports it at its end. Once the limit is reached further errors are dropped, so the earliest
// ones are kept.
void TLabel::AddPrinterChangeError(int id) {
  if (d->PrinterChangeErrors.size() < kMaxPrinterChangeErrors)
    d->PrinterChangeErrors.push_back(id);
}

// Messages have a list of their own with the same limit, so a flood of error IDs does not push
// them out.
void TLabel::AddPrinterChangeMessage(const TVoraContents& text) {
  if (d->PrinterChangeMessages.size() < kMaxPrinterChangeErrors)
    d->PrinterChangeMessages.push_back(text);
}

// Binds the label to the printer now set: first the page is derived, then servers, label parts,
// label position and objects are fitted to it in that order, as each step reads what the earlier
// ones left in the settings. It can throw when there is no default printer or no valid device
// context.
void TLabel::ChangePrinter(bool bSetRes, bool bResetBarcodes, bool bQuiet) {
  if (bRealAutomation)
    bQuiet = true;
  WriteLog("...ChangePrinter BEGIN\r\n");
  // The old context goes before the set-up changes. Until the new one is stored further down, and
  // after an exception on the way, the label has no PrnDC.
  d->PrnDC.reset();
  d->PrinterChangeErrors.clear();
  d->PrinterChangeMessages.clear();
  // Must be read before the supervisor is handed the printer below, since it describes the state
  // on entry; it decides later whether the cutter settings are taken over.
  const bool firstBinding = !d->Supervisor->ParamOffsetsInitialized();

  TPrintSetup& setup = d->Printer.GetSetup();
  d->bindDefaultPrinterIfUnset(setup);
  // Null when the label has no defined printer or the set-up has failed. The next two steps accept
  // that, and a context is then made from the set-up when PrnDC is stored.
  std::unique_ptr<TVoraPrintDC> dc = d->derivePrinterPage(setup);
  d->passPrinterToServers(dc.get());
  d->fitPartsToPrinter(dc.get());
  // Going from a standard to a custom size overrides the caller's choice, so barcodes lose their
  // print-as-graphics flag in adaptObjectsToPrinter.
  if (d->takeCustomSizeRequests())
    bResetBarcodes = true;
  d->placeLabelOnPage(bSetRes);
  d->nameDevModeForm(setup);
  const bool shown = d->ParentWindow && !bQuiet;
  if (shown)
    d->showPrinterAndForm();

  WriteLog("...setting up all sizes of objects\r\n");
  WriteLog("...retrieving printer data\r\n");
  WriteLog("...retrieving devmode\r\n");
  WriteLog("...setting PrnDC\r\n");
  // Ownership moves only now, because the steps above borrowed the raw pointer. The objects are
  // adapted afterwards, when PrnDC is in place again.
  d->PrnDC = dc ? std::move(dc) : std::make_unique<TVoraPrintDC>(setup);
  d->adaptObjectsToPrinter(bSetRes, bResetBarcodes, bQuiet);
  if (!d->bNotDefined)
    d->RFIDTag.AdaptToPrinter();
  // A changed orientation asks for a new zoom; a label not shown keeps the request.
  if (d->bNewZoomRequested && shown) {
    d->bNewZoomRequested = false;
    d->arrangeAtDefaultZoom();
  }
  if (LabelBars* bars = InstalledLabelBars(); bars && shown)
    bars->NeedUpdate();

  WriteLog("...updating printer name variables\r\n");
  WriteLog("...update unknown values\r\n");
  if (!d->bLocalActiveX)
    UpdateUnknownValues(nullptr, true, true);
  // Waits until the label size is final, because the marker line spans the whole label.
  UpdateMarkerLineSize();
  WriteLog("...update printer cutter settings\r\n");
  if (firstBinding && !GetDocPath().isEmpty())
    UpdatePrinterBatchCutSettings(d->Printer, d->PrnDC.get());
  // Needs the supervisor to be on the new driver already, since the store variants are looked up
  // there.
  d->takeStoreVariant();
  // In a quiet change the collected errors stay in their lists until the next change, where
  // GetPrinterChangeErrorCount can still count them.
  if (!bQuiet)
    d->reportPrinterChangeErrors();
  UpdateBgPic();
  WriteLog("...ChangePrinter END\r\n");
}

void TLabelPrivate::bindDefaultPrinterIfUnset(TPrintSetup& setup) {
  if (!SetupFailed(setup) || bNotDefined)
    return;
  WriteLog("...vora get default printer\r\n");
  char name[kDefaultTextSize];
  // Without any default printer the change is abandoned here by an exception, before any page
  // value has been touched.
  if (VoraGetDefaultPrinter(name, kDefaultTextSize) <= 0)
    throw TXOwl(TLabel::kNoDefaultPrinter, ResourceText(TLabel::kNoDefaultPrinter));
  WriteLog("...set vora printer\r\n");
  // Keeps the part before the first comma: "Printer,driver,port" gives "Printer". A name without a
  // comma is taken whole.
  Printer.SetVoraPrinter(QString::fromLocal8Bit(name).section(QLatin1Char(','), 0, 0));
  WriteLog("...printer get setup\r\n");
}

// Fills the page values of the settings. An undefined printer takes them from the DEVMODE alone
// and returns no context; a working one is asked through a context, which is returned; a failed
// set-up leaves the page values as they were.
std::unique_ptr<TVoraPrintDC> TLabelPrivate::derivePrinterPage(TPrintSetup& setup) {
  if (!bNotDefined) {
    WriteLog("...svisor prepare printer\r\n");
    Supervisor->PreparePrinter(&Printer, Settings.bUseLabelDriver);
  }
  std::unique_ptr<TVoraPrintDC> dc;
  if (bNotDefined) {
    WriteLog("...bNotDefined == true \r\n");
    WriteLog("...retrieving devmode\r\n");
    if (const DevMode* devMode = setup.GetDevMode())
      derivePageFromDevMode(*devMode);
  } else if (!SetupFailed(setup)) {
    dc = derivePageFromPrinter();
  }
  const bool landscape = DevModeLandscape(setup.GetDevMode());
  bLandscape = landscape;
  // Several bands make one long page, along Y in landscape and along X otherwise. Physical 100,
  // printable 90 and offset 4 leave a far margin of 6; three bands overlapping by 10 give 300 - 20
  // = 280 physical and 280 - 4 - 6 = 270 printable. The margin has to be computed before physical
  // is overwritten.
  if (Settings.bMultiband && Settings.nBands >= 2) {
    int32_t& physical = landscape ? Settings.PhysPageSizeY : Settings.PhysPageSizeX;
    int32_t& printable = landscape ? Settings.PageSizeY : Settings.PageSizeX;
    const int32_t offset = landscape ? Settings.PageOffsetY : Settings.PageOffsetX;
    const int32_t margin = physical - printable - offset;
    physical = physical * Settings.nBands - (Settings.nBands - 1) * Settings.Overlap;
    printable = physical - offset - margin;
  }
  // The printer's extents bound every later change of the page size, variable or not.
  Settings.UpdateMinMaxPageSize(&q());
  return dc;
}

void TLabelPrivate::passPrinterToServers(TVoraPrintDC* dc) {
  WriteLog("...svisor change printer\r\n");
  Supervisor->ChangePrinter(bNotDefined ? nullptr : &Printer, dc, &Settings);
  // The formats are fetched after the supervisor has changed printers, so they belong to the new
  // driver.
  q().UpdateFormats(FormatsOfDriver(Supervisor->TakeDriverFormats()));
  WriteLog("...labelbarserver set printer");
  if (BarServer) {
    // A failing barcode server must not abort the printer change, which is only half done at this
    // point.
    try {
      BarServer->SetPrinterA(&Printer, Settings.bUseLabelDriver);
    } catch (const std::exception&) {
      // the barcode engine finds its printer again at the next printer change
    }
  }
}

void TLabelPrivate::fitPartsToPrinter(TVoraPrintDC* dc) {
  if (Settings.bDoubleSided) {
    QByteArray general = Supervisor->GetGeneralData();
    if (ByteRecord(general).i16(kGeneralBackSides) == 0) {
      // The label returns to its front: side 0 is selected before the stored settings are brought
      // back.
      Settings.bDoubleSided = false;
      Settings.CurrentSide = 0;
      Settings.RestoreSettings();
    }
  }
  const bool voraMode = Printer.GetVoraMode();
  // Stays 0 without Vora mode or without a context, which turns the cutter off below; only the
  // driver's answers 1 and 2 keep it.
  long cutterKind = 0;
  if (voraMode && dc)
    cutterKind = Supervisor->GetVDMParamValue(*dc, kCutterKindParameter);
  if (cutterKind != 1 && cutterKind != 2)
    Settings.bCutter = false;
  const bool customSizes = Printer.AllowCustomSize();
  if (voraMode) {
    // Only a printer that refuses custom sizes loses the label's header, tail and back parts.
    if (!customSizes) {
      Settings.bSheetLayout = false;
      // A label with a header or tail keeps its part count; otherwise it shrinks to the single
      // part 1.
      if (!Settings.bHeaderLabel && !Settings.bTailLabel)
        Settings.nLabelParts = Settings.CurrentPart = 1;
    }
  } else if ((!customSizes && !bNotDefined) || Settings.PaperFormat < kUserPaper) {
    // Outside Vora mode the layout is switched to sheets when the printer refuses custom sizes, or
    // for a predefined paper code. An undefined printer is not held to the first reason. Nothing
    // here switches it back.
    Settings.bSheetLayout = true;
  }
}

// Carries out the pending changes between standard and custom size, each once, as its flag is
// cleared on the way. Returns true when barcodes must be reset. If both directions are pending,
// the change to custom runs second and decides the offsets.
bool TLabelPrivate::takeCustomSizeRequests() {
  bool resetBarcodes = false;
  if (CustomSizeRequests[TLabel::kCustomToStandard]) {
    CustomSizeRequests[TLabel::kCustomToStandard] = false;
    Settings.LabelOffsetX = Settings.PageOffsetX;
    Settings.LabelOffsetY = Settings.PageOffsetY;
    Settings.SetUnits(&q());
  }
  if (CustomSizeRequests[TLabel::kStandardToCustom]) {
    CustomSizeRequests[TLabel::kStandardToCustom] = false;
    resetBarcodes = true;
    // A custom page holds a single label without offset or gaps, so these are reset before the
    // page is shrunk to the label.
    Settings.LabelOffsetX = Settings.LabelOffsetY = 0;
    Settings.WebX = Settings.WebY = 1;
    Settings.GapX = Settings.GapY = 0;
    // The page only ever shrinks: a label 5000 wide on a page of 21000 makes printable, physical
    // and paper width 5000, while a label at least as wide as the page changes nothing.
    if (Settings.LabelSizeX < Settings.PhysPageSizeX)
      Settings.PageSizeX = Settings.PhysPageSizeX = Settings.PaperSizeX = Settings.LabelSizeX;
    if (Settings.LabelSizeY < Settings.PhysPageSizeY)
      Settings.PageSizeY = Settings.PhysPageSizeY = Settings.PaperSizeY = Settings.LabelSizeY;
    Settings.SetUnits(&q());
    Settings.bSheetLayout = false;
  }
  // This request needs no work of its own and is merely used up.
  CustomSizeRequests[TLabel::kCustomToCustom] = false;
  return resetBarcodes;
}

void TLabelPrivate::placeLabelOnPage(bool bSetRes) {
  // A new label takes the whole physical page. An existing one keeps its size as far as the page
  // allows.
  if (bNewLabel) {
    Settings.LabelSizeX = Settings.PhysPageSizeX;
    Settings.LabelSizeY = Settings.PhysPageSizeY;
    Settings.LabelOffsetX = Settings.LabelOffsetY = 0;
    // A WebX of -1 asks for the number of labels to be worked out, which needs the size and offset
    // set just above.
    if (Settings.WebX == -1)
      Settings.FitLabelsOnPage();
    Settings.SetUnits(&q());
    // The line's position is computed from the label size, so it can be added only after that is
    // set.
    if (DeskTop.bCreateLineMarker)
      addMarkerLine();
    // From now on a printer change fits the label to the page instead of overwriting its size.
    bNewLabel = false;
  } else {
    WriteLog("...not new\r\n");
    fitLabelToPage(bSetRes);
  }
  // Done once after loading. A label loaded on its back side has its settings stored before the
  // label offset is recalculated, so the stored ones hold the offset from before.
  if (bLoadingLabel) {
    bLoadingLabel = false;
    if (Settings.IsLabelBackSide()) {
      Settings.StoreSettings();
      Settings.CalculateLabelOffset();
    }
  }
}

void TLabelPrivate::nameDevModeForm(TPrintSetup& setup) {
  if (DevMode* devMode = setup.GetDevMode()) {
    // Only predefined papers are named for want of a form name; user-defined codes from 256 up are
    // named only when the form check is switched on. The name is written straight into the
    // set-up's own DEVMODE.
    const bool formNameMissing = !(devMode->fields() & DevMode::DM_FORMNAME) && devMode->paperSize() < kUserPaper;
    if (formNameMissing || DeskTop.bCheckPrinterForms)
      devMode->setFormName(CodePages::toWide(TLabelSettings::GetFormName(setup.GetDeviceName(), *devMode)));
  }
}

void TLabelPrivate::showPrinterAndForm() {
  WriteLog("...showprinter, showform\r\n");
  q().ShowPrinter();
  q().ShowForm();
  // The workplace is arranged at the first showing only; later changes go through a zoom request,
  // so that the user's view is not reset each time.
  if (!bWorkplaceArranged) {
    bWorkplaceArranged = true;
    arrangeAtDefaultZoom();
  }
}

void TLabelPrivate::arrangeAtDefaultZoom() {
  q().CalcZoomFactor(DeskTop.nDefaultZoom);
  q().ArrangeWorkPlace(DeskTop.nDefaultZoom);
}

// Page values for a label without a usable printer. The settings' paper size is only read here: it
// serves as printable size and as a substitute for a missing physical size.
void TLabelPrivate::derivePageFromDevMode(const DevMode& devMode) {
  const bool landscape = DevModeLandscape(&devMode);
  // DEVMODE counts in 0.1 mm and the settings in 0.01 mm: 2100 becomes 21000.
  Settings.PhysPageSizeX = devMode.paperWidth() * 10;
  Settings.PhysPageSizeY = devMode.paperLength() * 10;
  // DEVMODE gives its sizes for upright paper, so landscape exchanges them.
  if (landscape)
    std::swap(Settings.PhysPageSizeX, Settings.PhysPageSizeY);
  Settings.PageOffsetX = Settings.PageOffsetY = 0;
  Settings.PrintQuality = devMode.printQuality();
  Settings.PaperFormat = devMode.paperSize();
  // If either side is under 0.1 mm the size is taken as missing, and both sides are replaced so
  // that they stay a matching pair.
  if (Settings.PhysPageSizeX < 10 || Settings.PhysPageSizeY < 10) {
    Settings.PhysPageSizeX = Settings.PaperSizeX;
    Settings.PhysPageSizeY = Settings.PaperSizeY;
  }
  Settings.PageSizeX = Settings.PaperSizeX;
  Settings.PageSizeY = Settings.PaperSizeY;
}

std::unique_ptr<TVoraPrintDC> TLabelPrivate::derivePageFromPrinter() {
  WriteLog("...bNotDefined == false \r\n");
  WriteLog("...retrieving printer data\r\n");
  WriteLog("...retrieving devmode\r\n");
  // Has to come before the context is created, because the context takes its page from the
  // set-up's DEVMODE.
  RepairEmptyCustomPaper(Printer, KestraWrapper);
  const TPrintSetup& setup = Printer.GetSetup();
  WriteLog("...before PrintDC\r\n");
  auto dc = std::make_unique<TVoraPrintDC>(setup);
  if (!dc->IsValid()) {
    ExtVoraError.AddError(TLabel::kPrinterDCFailed, TVoraContents());
    throw TXOwl(TLabel::kPrinterDCFailed, ResourceText(TLabel::kPrinterDCFailed));
  }
  WriteLog("...after PrintDC\r\n");
  // The resolution is set before the device pixels below are converted to label units.
  q().SetRes(dc->GetDeviceCaps(DeviceCaps::LOGPIXELSX), dc->GetDeviceCaps(DeviceCaps::LOGPIXELSY));

  WriteLog("...escape GETPHYSPAGESIZE\r\n");
  const TLSize physical = q().PrinterXY.DPtoLP(EscapeSize(*dc, Escapes::GETPHYSPAGESIZE));
  WriteLog("...escape GETPRINTINGOFFSET\r\n");
  const TLSize offset = q().PrinterXY.DPtoLP(EscapeSize(*dc, Escapes::GETPRINTINGOFFSET));
  const TLSize printable =
      q().PrinterXY.DPtoLP(TSize(dc->GetDeviceCaps(DeviceCaps::HORZRES), dc->GetDeviceCaps(DeviceCaps::VERTRES)));
  TLabelSettings& s = Settings;
  s.PhysPageSizeX = physical.cx, s.PhysPageSizeY = physical.cy;
  s.PageOffsetX = offset.cx, s.PageOffsetY = offset.cy;
  s.PageSizeX = printable.cx, s.PageSizeY = printable.cy;
  const DevMode& devMode = *setup.GetDevMode();
  s.PrintQuality = devMode.printQuality();
  s.PaperFormat = devMode.paperSize();

  const bool landscape = DevModeLandscape(&devMode);
  const int width = devMode.paperWidth(), length = devMode.paperLength();
  // Brought from 0.01 mm to the 0.1 mm of DEVMODE for the comparison. Landscape and twisting each
  // exchange the sides, so a twisted landscape page ends up with the plain assignment again.
  const bool twisted = IsTwisted(landscape, s.PhysPageSizeX / 10, s.PhysPageSizeY / 10, width, length);
  // Twisted pages take the exchanged assignment.
  if (landscape != twisted)
    s.PaperSizeX = length * 10, s.PaperSizeY = width * 10;
  else
    s.PaperSizeX = width * 10, s.PaperSizeY = length * 10;
  Printer.SetTwistedPageSize(twisted);

  // Drivers that leave the page-size escape unanswered report 0; the printable size is the best
  // value left.
  if (s.PhysPageSizeX == 0)
    s.PhysPageSizeX = s.PageSizeX;
  if (s.PhysPageSizeY == 0)
    s.PhysPageSizeY = s.PageSizeY;
  if (s.PaperSizeX < 1 || s.PaperSizeY < 1 || s.PaperFormat <= kLastPhysicalPaperCode) {
    s.PaperSizeX = s.PhysPageSizeX;
    s.PaperSizeY = s.PhysPageSizeY;
  }
  // The physical page is never smaller than the paper. Small rounding differences are then
  // removed: with paper 21000, a physical 21006 and a printable 20995 both become 21000.
  s.PhysPageSizeX = std::max(s.PhysPageSizeX, s.PaperSizeX);
  s.PhysPageSizeY = std::max(s.PhysPageSizeY, s.PaperSizeY);
  SnapTo(s.PhysPageSizeX, s.PaperSizeX);
  SnapTo(s.PhysPageSizeY, s.PaperSizeY);
  SnapTo(s.PageSizeX, s.PaperSizeX);
  SnapTo(s.PageSizeY, s.PaperSizeY);
  return dc;
}

void TLabelPrivate::fitLabelToPage(bool bSetRes) {
  TLabelSettings& s = Settings;
  bool changed = false;
  // Up to 0.1 mm of excess is tolerated as rounding: on a page of 10000 a label of 10010 stays and
  // one of 10011 is cut to 10000.
  const auto cut = [&changed](int32_t& label, int32_t physical) {
    if (label > physical + 10)
      label = physical, changed = true;
  };
  cut(s.LabelSizeX, s.PhysPageSizeX);
  cut(s.LabelSizeY, s.PhysPageSizeY);
  // Runs after the cut, so that it works with the final label size. A label of 8000 at offset 3000
  // on a page of 10000 is pulled back to offset 2000.
  const auto pull = [&changed](int32_t& offset, int32_t label, int32_t physical) {
    if (physical + 10 < label + offset)
      offset = physical - label, changed = true;
  };
  pull(s.LabelOffsetX, s.LabelSizeX, s.PhysPageSizeX);
  pull(s.LabelOffsetY, s.LabelSizeY, s.PhysPageSizeY);
  // Drops labels until the row fits, but never below one. With page 10000, label 3000, gap 500 and
  // no offset, four need 13500 and three need 10000, so three remain. A count of -1 is left for
  // FitLabelsOnPage at the end.
  const auto stepDown = [&changed](int& across, int32_t physical, int32_t label, int32_t offset, int32_t gap) {
    while (across >= 2 && int64_t{physical} + 15 < int64_t{label} * across + offset + int64_t{gap} * (across - 1))
      --across, changed = true;
  };
  stepDown(s.WebX, s.PhysPageSizeX, s.LabelSizeX, s.LabelOffsetX, s.GapX);
  stepDown(s.WebY, s.PhysPageSizeY, s.LabelSizeY, s.LabelOffsetY, s.GapY);
  if (!s.bSheetLayout && Printer.GetSetup().GetDevMode()) {
    WriteLog("...get local devmode\r\n");
    // Outside the sheet layout the DEVMODE follows the label's page at each change, and the units
    // are refreshed even if nothing was cut.
    writePageIntoDevMode();
    changed = true;
  }
  if (changed)
    s.SetUnits(&q());

  const bool landscape = DevModeLandscape(Printer.GetSetup().GetDevMode());
  // Overlap and variable margin lie along the same axis as the bands in derivePrinterPage, hence Y
  // in landscape.
  const int along = landscape ? ResY : ResX;
  // adaptObjectsToPrinter makes the same choice for the objects; settings and objects have to
  // follow the same bSetRes.
  const auto adopt = [bSetRes](TUnit& unit, int res) {
    if (bSetRes)
      unit.SetRes(res);
    else
      unit.ChangeRes(res);
  };
  for (TUnit* unit : {&s.ULabelSizeX, &s.ULabelOffsetX, &s.ULabelOffsetR, &s.UGapX, &s.UPaperSizeX, &s.URadiusX})
    adopt(*unit, ResX);
  for (TUnit* unit : {&s.ULabelSizeY, &s.ULabelOffsetY, &s.ULabelOffsetB, &s.UGapY, &s.UPaperSizeY, &s.URadiusY})
    adopt(*unit, ResY);
  adopt(s.UOverlap, along);
  adopt(s.UVariableMargin, along);
  for (TGuideLine& line : s.GuideLines)
    adopt(line.UPos, ResX);
  if (s.WebX == -1)
    s.FitLabelsOnPage();
}

void TLabelPrivate::writePageIntoDevMode() {
  const TLabelSettings& s = Settings;
  std::optional<DevMode> copy = Printer.GetLocalDevMode();
  const bool landscape = DevModeLandscape(&*copy);
  int64_t pageX = s.PageSizeX, pageY = s.PageSizeY;
  if (s.bMultiband && s.nBands >= 2) {
    int64_t& along = landscape ? pageY : pageX;
    along = (along - int64_t{s.nBands - 1} * s.Overlap) / s.nBands;
  }
  // Back to upright paper in landscape, taking the larger of page and paper: a portrait page 20000
  // wide on paper of 21000 is written as 2100 after the division by ten.
  const int64_t width = landscape ? std::max<int64_t>(pageY, s.PaperSizeY) : std::max<int64_t>(pageX, s.PaperSizeX);
  const int64_t length = landscape ? std::max<int64_t>(pageX, s.PaperSizeX) : std::max<int64_t>(pageY, s.PaperSizeY);
  copy->setPaperWidth(static_cast<int>(width / 10));
  copy->setPaperLength(static_cast<int>(length / 10));
  WriteLog("...set devmode\r\n");
  Printer.GetSetup().SetDevMode(&*copy);
}

void TLabelPrivate::adaptObjectsToPrinter(bool bSetRes, bool bResetBarcodes, bool bQuiet) {
  // Sample contents go in before the layout below, which measures the objects.
  if (bUnresolvedVariables)
    for (TObject* object : Objects)
      GiveSampleContents(*object);
  bool unfit = false;
  for (TObject* object : Objects) {
    if (bResetBarcodes && object->Kind == TObject::KindBarcode)
      static_cast<TBarcode*>(object)->BarcodeData.bPrintAsGraphics = false;
    // An object kept as unfit for the last printer tries again with this one.
    if (object->Status == TObject::kStatusUnfit)
      object->Status = TObject::kStatusValid;
    // Each object is tried on its own, so one that throws is marked unfit and the rest are still
    // adapted.
    try {
      object->ChangePrinter();
      object->GetLimits();
    } catch (const std::exception&) {
      object->Status = TObject::kStatusUnfit;
    }
    // An object that cannot be laid out stays in the label as it was, so that it is saved again.
    if (object->Status == TObject::kStatusUnfit) {
      unfit = true;
      continue;
    }
    const bool text = object->Kind == TObject::KindText || object->Kind == TObject::KindParagraph;
    // Relies on both text kinds being TText objects. The sizes are set up before Update.
    if (bSetRes && text)
      static_cast<TText*>(object)->SetupSizes(false);
    object->Update();
    if (bSetRes)
      object->SetRes();
    else
      object->ChangeRes();
  }
  // Layouts change the objects' areas, by which the list is ordered.
  std::vector<TObject*> reordered;
  // Unfit objects are carried over too, so the new list holds the same pointers as the old one in
  // a new order.
  for (TObject* object : Objects)
    insertByArea(reordered, object);
  Objects = std::move(reordered);
  // One message covers all unfit objects, and a quiet change gives none.
  if (unfit && !bQuiet)
    ErrorHandler(TLabel::kObjectsUnfit, ParentWindow);
}

// Matches the label's store variant to the new driver. If the current slot is "B" and the store
// variants are 2 "A", 4 "B" and 5 "B", variant 5 is taken; for slot "C" variant 2 is taken and the
// slot becomes "A". A driver without store variants sends the label back to print type 0.
void TLabelPrivate::takeStoreVariant() {
  if (q().CurrentPrintType != TLabel::kStorePrintType) {
    q().StoreVariant = q().CurrentStoreVariant = -1;
    q().ClearPrintSlot();
    q().ClearCurrentPrintSlot();
    return;
  }
  const QByteArray slot = q().GetCurrentPrintSlot();
  int first = -1;
  int named = -1;
  for (int i = 0; i < Supervisor->GetExportVariantCount(); ++i) {
    if (!Supervisor->IsStoreRecallVariant(i))
      continue;
    if (first < 0)
      first = i;
    // The last variant of the slot's name is taken.
    if (Supervisor->GetExportVariantName(i) == slot)
      named = i;
  }
  // The slot already carries this name and needs no change, unlike in the fallback to the first
  // variant.
  if (named >= 0) {
    q().StoreVariant = q().CurrentStoreVariant = named;
  } else if (first >= 0) {
    q().SetPrintSlot(Supervisor->GetExportVariantName(first));
    q().StoreVariant = q().CurrentStoreVariant = first;
  } else {
    q().StoreVariant = q().CurrentStoreVariant = -1;
    q().SetPrintType(0);
    q().ClearPrintSlot();
    q().ClearCurrentPrintSlot();
  }
}

void TLabelPrivate::reportPrinterChangeErrors() {
  // Without this check an uneventful change would still bring up the error report.
  if (PrinterChangeErrors.empty() && PrinterChangeMessages.empty())
    return;
  ExtVoraError.Done();
  for (int id : PrinterChangeErrors)
    ExtVoraError.AddError(id, TVoraContents());
  for (const TVoraContents& text : PrinterChangeMessages)
    ExtVoraError.AddMessage(text, TVoraContents());
  ErrorHandler(TLabel::kPrinterChangeErrors, ParentWindow);
}

// --- Marker line -------------------------------------------------------------------------------

void TLabel::GetMarkerLineCoordinatesAndSize(bool landscape, long& x, long& y, long& width, long& height) const {
  const long thickness = DeskTop.nLineThickness;
  const long offset = DeskTop.nLineXOffset;
  const long null = d->Supervisor->GetNullLayout();
  const long rotated = d->Supervisor->GetRotated();
  // Only a supervisor with a null layout can move the line to the near edge, and then in two
  // cases: null layout 0 with rotation 1, or a non-zero null layout with rotation 0.
  const bool nearEdge = d->Supervisor->bNullLayout() && ((null == 0 && rotated == 1) || (null != 0 && rotated == 0));
  if (landscape) {
    // With label width 10000, offset 100 and thickness 50 the line starts at 100 on the near edge,
    // or at 9850 on the far one, keeping the same distance from either side.
    x = nearEdge ? offset : d->Settings.LabelSizeX - offset - thickness;
    y = 0, width = thickness, height = d->Settings.LabelSizeY;
  } else {
    x = 0, width = d->Settings.LabelSizeX, height = thickness;
    y = nearEdge ? offset : d->Settings.LabelSizeY - offset - thickness;
  }
}

void TLabelPrivate::addMarkerLine() {
  long x, y, width, height;
  q().GetMarkerLineCoordinatesAndSize(DevModeLandscape(Printer.GetSetup().GetDevMode()), x, y, width, height);
  // The line takes the current count as its number, so the count is raised only afterwards.
  auto* line = new TRectangle(&q(), ObjectCount, static_cast<int32_t>(x), static_cast<int32_t>(y),
                              static_cast<int32_t>(width), static_cast<int32_t>(height), true, false, false);
  line->Name = TLabel::kMarkerLineName;
  line->GetLimits();
  line->RotateFlag = TObject::kAllQuarters;
  // UpdateMarkerLineSize finds the line by this flag, not by its name.
  line->bMarkerLine = true;
  line->LoadDefaults();
  line->SelState = TObject::NotSelected;
  line->ResizeFlag = 5;
  line->SavePosition();
  line->SetUnits();
  ++ObjectCount;
  // Attached last, when position, units and flags are complete.
  q().AttachObject(line);
  bMarkerLinePresent = true;
}

void TLabel::UpdateMarkerLineSize() {
  // Only the first flagged object is considered, and a label without one is left as it is.
  auto marker = std::find_if(d->Objects.begin(), d->Objects.end(), [](const TObject* o) { return o->bMarkerLine; });
  if (marker == d->Objects.end())
    return;
  auto* line = dynamic_cast<TRectangle*>(*marker);
  if (!line)
    return;
  long x, y, width, height;
  GetMarkerLineCoordinatesAndSize(DevModeLandscape(d->Printer.GetSetup().GetDevMode()), x, y, width, height);
  // The rectangle takes right and bottom edges, so width and height are added to the corner.
  line->Rect = TLRect(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + width),
                      static_cast<int32_t>(y + height));
  line->GetLimits();
  line->Update();
}

// --- Moving and resizing -----------------------------------------------------------------------

void TLabel::ResizeBarcode(TObject& object) {
  // Barcodes not marked as needing an update, and objects of other kinds, are left untouched.
  if (object.Kind == TObject::KindBarcode && object.bNeedsUpdate)
    static_cast<TBarcode&>(object).FitToSize();
}

bool TLabel::HasMarkerLine() const { return d->bMarkerLinePresent; }

bool TLabel::IsNotDefined() const { return d->bNotDefined; }

// While this is on, ChangePrinter derives the page from the DEVMODE alone, passes no printer to
// the supervisor and skips the RFID tag. It takes effect at the next printer change.
void TLabel::SetNotDefined(bool on) { d->bNotDefined = on; }

bool TLabel::IsWorkplaceArranged() const { return d->bWorkplaceArranged; }

void TLabel::SetWorkplaceArranged(bool on) { d->bWorkplaceArranged = on; }

void TLabel::RequestNewZoom() { d->bNewZoomRequested = true; }

bool TLabel::IsNewZoomRequested() const { return d->bNewZoomRequested; }

// Only noted here and carried out by the next ChangePrinter. An unknown request throws
// std::out_of_range; a negative one does too, as the cast turns it into a huge index.
void TLabel::RequestCustomSize(int request) { d->CustomSizeRequests.at(static_cast<size_t>(request)) = true; }

bool TLabel::IsCustomSizeRequested(int request) const { return d->CustomSizeRequests.at(static_cast<size_t>(request)); }

// Counts the error IDs of the last change up to their limit; the text messages are not included.
int TLabel::GetPrinterChangeErrorCount() const { return static_cast<int>(d->PrinterChangeErrors.size()); }
