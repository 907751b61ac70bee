// The printer side of the label set-up: choosing the printer, its properties dialog, its papers,
// extents, resolution and margins, the orientation and the driver's rotation by 180 degrees. All
// of it acts on the set-up's own printer object and its DEVMODE copy.

#include "dialogs/TBaseLabelDlg.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "platform/DeviceCaps.h"
#include "platform/DevMode.h"
#include "platform/PaperSizes.h"
#include "platform/Spooler.h"
#include "platform/TXOwl.h"
#include "outside/vprint/DriverPapers.h"
#include "printer/InstalledPrinters.h"
#include "printer/PrinterChoice.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/TVoraPrinter.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace labelsetup;
using namespace DeviceCaps;

namespace {
// Keeps the set-up's printer, its DEVMODE and the transfer record in step when the printer, paper,
// sizing or orientation changes. A new printer ends in PrinterChanged, which reads resolution,
// extents and papers, picks a paper and then settles the rotation. Paper and sizing changes run
// through RBAutomaticSizingClicked and UpdatePaperFormats, which fill the page edits and margins.
// Paper sizes and extents are in 0.1 mm, lu values in 0.01 mm and edit ranges in centimetres.
// PaperIdList, PaperSizesList and PaperList share one index and must change together.
constexpr int kRotateParameter = 304;
constexpr int kLayoutOriginParameter = 291;
// An extent not answered yet.
constexpr int kNoExtent = -987;
// A page change by the printer's dialog above this many 0.1 mm makes the label the page.
constexpr int kPageChangeTolerance = 2;

// An extent from DeviceCapabilities: width in the low word, height in the high word; the
// fallback when the driver has no answer.
QSize ExtentOf(int answer, QSize fallback) {
  if (answer < 0)
    return fallback;
  // For example 0x0B9A0834 gives 2100 wide (0x0834) by 2970 high (0x0B9A), an A4 sheet in 0.1 mm.
  return {answer & 0xFFFF, (answer >> 16) & 0xFFFF};
}
}  // namespace

bool TBaseLabelDlg::isCustomPaperId(int id) const {
  const QString device = SetupPrinter.GetSetup().GetDeviceName();
  return id == PaperSizes::DMPAPER_USER ||
         MediaLayout.IsCustomCorvaneLayout(id, device, SetupPrinter.GetSetup().GetDevMode());
}

bool TBaseLabelDlg::selectedPaperIsCustom() const {
  return selectedPaper() >= 0 && isCustomPaperId(PaperIdList[static_cast<size_t>(selectedPaper())]);
}

// The same standard sizes as the papers a driver lists without a size of their own.
QSize TBaseLabelDlg::SnapPaperSize(int code, QSize reported) {
  // Codes outside 1 to 40 keep the reported size. The two sides snap separately, so a sheet with
  // one side beyond kPaperSnap has just the other side corrected.
  if (code < 1 || code > 40)
    return reported;
  const QSize standard = TVoraPrinter::StandardPaperSize(code);
  if (std::abs(reported.width() - standard.width()) <= kPaperSnap)
    reported.setWidth(standard.width());
  if (std::abs(reported.height() - standard.height()) <= kPaperSnap)
    reported.setHeight(standard.height());
  return reported;
}

void TBaseLabelDlg::setPage(QSize tenths) {
  setLu(xfer.PageWidth, PaperToLabelUnits(tenths.width()), false);
  setLu(xfer.PageHeight, PaperToLabelUnits(tenths.height()), true);
}

void TBaseLabelDlg::readExtents(bool zeroBecomesTen) {
  const QString device = SetupPrinter.GetSetup().GetDeviceName();
  const DevMode* devMode = SetupPrinter.GetSetup().GetDevMode();
  TPoint extent;
  // MediaLayout's own extents come first and the driver is asked when it has none. Each limit is
  // decided separately, so the minimum may come from one source and the maximum from the other.
  if (MediaLayout.GetMinExtent(device, devMode, extent))
    MinExt = {extent.x, extent.y};
  else
    MinExt = ExtentOf(Spooler::DeviceCapabilities(device, Spooler::DC_MINEXTENT, nullptr, devMode),
                      {TLabelSettings::kDefaultMinExtent, TLabelSettings::kDefaultMinExtent});
  if (MediaLayout.GetMaxExtent(device, devMode, extent))
    MaxExt = {extent.x, extent.y};
  else
    MaxExt = ExtentOf(Spooler::DeviceCapabilities(device, Spooler::DC_MAXEXTENT, nullptr, devMode),
                      {TLabelSettings::kDefaultMaxExtent, TLabelSettings::kDefaultMaxExtent});
  // The extents are taken as portrait and turned here to match the page edits; a printer with a
  // twisted page size is left out, as its values need no turn.
  if (bLandscape && !SetupPrinter.HasTwistedPageSize()) {
    MinExt.transpose();
    MaxExt.transpose();
  }
  // A zero side becomes 10, which is 1 mm, so that a zero extent does not pin an edit's limit to
  // nothing. PrintSetupClicked passes false and keeps zeros.
  if (zeroBecomesTen)
    for (QSize* size : {&MinExt, &MaxExt}) {
      if (size->width() == 0)
        size->setWidth(10);
      if (size->height() == 0)
        size->setHeight(10);
    }
}

void TBaseLabelDlg::setPageEditRanges() {
  setRange(kPageWidth, MinExt.width() * 0.01, MaxExt.width() * 0.01);
  setRange(kPageHeight, MinExt.height() * 0.01, MaxExt.height() * 0.01);
}

// Returns an index into the paper lists and whether the paper is really offered. It tries number
// with size, then size alone, then the smallest paper that holds it; the last gives false. With no
// DEVMODE or no papers it answers index 0 as offered, so the lists need at least one entry before
// a caller indexes them with the result.
std::pair<int, bool> TBaseLabelDlg::paperOf(const DevMode* devMode) const {
  if (!devMode || PaperIdList.empty())
    return {0, true};
  const QSize wanted(devMode->paperWidth(), devMode->paperLength());
  const auto sameSize = [&wanted](const QSize& size) {
    return std::abs(size.width() - wanted.width()) <= kPaperSnap &&
           std::abs(size.height() - wanted.height()) <= kPaperSnap;
  };
  // A paper number names the same paper only with the same size: another printer may number its
  // papers otherwise. A custom paper takes the printer's custom entry.
  for (size_t i = 0; i < PaperIdList.size(); ++i)
    if (PaperIdList[i] == devMode->paperSize() &&
        (isCustomPaperId(PaperIdList[i]) || wanted.isEmpty() || sameSize(PaperSizesList[i])))
      return {static_cast<int>(i), true};
  for (size_t i = 0; i < PaperSizesList.size(); ++i)
    if (sameSize(PaperSizesList[i]))
      return {static_cast<int>(i), true};
  // Not offered: the smallest paper that holds it, else the first.
  int smallest = 0;
  // Index 0 is both the fallback and a candidate; this flag tells them apart. Without it a first
  // paper too small for the page would win on area and stay chosen.
  bool holding = false;
  for (size_t i = 0; i < PaperSizesList.size(); ++i) {
    const QSize& size = PaperSizesList[i];
    const QSize& best = PaperSizesList[static_cast<size_t>(smallest)];
    const bool holds = size.width() >= wanted.width() && size.height() >= wanted.height();
    // Wanted 1300 x 1800 with 2100 x 2970 and 1480 x 2100 offered: both hold it, the second has
    // the smaller area and is returned. Areas are multiplied in 64 bits to avoid overflow.
    if (holds && (!holding || qint64(size.width()) * size.height() < qint64(best.width()) * best.height())) {
      smallest = static_cast<int>(i);
      holding = true;
    }
  }
  return {smallest, false};
}

void TBaseLabelDlg::readPapers() {
  const QString device = SetupPrinter.GetSetup().GetDeviceName();
  const DevMode* devMode = SetupPrinter.GetSetup().GetDevMode();
  PaperIdList.clear();
  PaperSizesList.clear();
  PaperList.Clear();
  // DriverPapers sizes its arrays for what each query gives and keeps the papers that have both a
  // code and a name.
  const std::vector<DriverPaper> papers = DriverPapers(device, devMode);
  // A driver that lists nothing still gets one custom entry, with the DEVMODE's number and size,
  // so index 0 exists for PrinterChanged. Without a DEVMODE that entry's size is invalid.
  if (papers.empty()) {
    PaperIdList.push_back(devMode ? devMode->paperSize() : PaperSizes::DMPAPER_USER);
    PaperSizesList.push_back(devMode ? QSize(devMode->paperWidth(), devMode->paperLength()) : QSize());
    PaperList.AddString(QString::fromLatin1(kCustomPaper), PaperIdList.back());
    return;
  }
  for (const DriverPaper& paper : papers) {
    QSize size(paper.width, paper.length);
    if (!paper.hasSize)
      size = TVoraPrinter::StandardPaperSize(paper.id);
    PaperIdList.push_back(paper.id);
    PaperSizesList.push_back(SnapPaperSize(paper.id, size));
    PaperList.AddString(QString::fromLocal8Bit(paper.name), paper.id);
  }
}

void TBaseLabelDlg::CBDefaultClicked() {
  if (xfer.DefaultPrinter) {
    if (!host.IsSettingUp()) {
      const QString name = GetDefaultCXPrinter();
      xfer.Printers.SelectString(name);
      if (name.compare(SetupPrinter.GetSetup().GetDeviceName(), Qt::CaseInsensitive) != 0) {
        try {
          SetupPrinter.SetVoraPrinter(name);
          PrinterChanged();
        } catch (const TXOwl& error) {
          ErrorHandler(error.Code(), host.Window());
        }
      }
    }
    View(kPrinterList).enabled = View(kPrinterSetup).enabled = false;
    View(kMerge).enabled = false;
    xfer.Merge = 0;
    xfer.Keep = 1;
  } else {
    View(kPrinterList).enabled = View(kPrinterSetup).enabled = true;
  }
  host.ViewChanged();
}

void TBaseLabelDlg::PrinterSelChanged() {
  const QString name = xfer.Printers.GetSelString().left(255);
  const QString saved = SetupPrinter.GetSetup().GetDeviceName();
  if (name.isEmpty() || name == saved)
    return;
  // Taken before the switch, as this copy serves three ends: merging into the new printer,
  // restoring the old one after a failure, and telling which paper was in use.
  const std::optional<DevMode> copy = SetupPrinter.GetLocalDevMode();
  if (!copy)
    return;
  try {
    SetupPrinter.SetVoraPrinter(name);
    DevMode* chosen = SetupPrinter.GetSetup().GetDevMode();
    // A first set-up lets MediaLayout number the media in the new DEVMODE; later ones merge the
    // former settings if the desktop asks for it, and otherwise keep the new printer's own.
    if (bFirstSetup && chosen)
      MediaLayout.SetCorvaneMediaLayoutID(SetupPrinter.GetSetup().GetDeviceName(), *chosen);
    else if (!bFirstSetup && DeskTop.bMergeDevMode)
      SetupPrinter.MergeDevMode(*copy, DeskTop.bDevModeVersionMerge);
  } catch (const TXOwl& error) {
    ErrorHandler(error.Code(), host.Window());
    // The old printer comes back as the user left it.
    try {
      SetupPrinter.SetVoraPrinter(saved);
    } catch (const TXOwl&) {
    }
    SetupPrinter.GetSetup().SetDevMode(&*copy);
    xfer.Printers.SelectString(saved);
    host.TransferData(false);
    return;
  }
  PrinterChanged();
  // A roll printer takes an office printer's sheet (a standard paper size) that it does not offer
  // on its automatic size, the page following the label; a label stock another printer numbers
  // alike may be another paper: the user hears of the one taken.
  const int previousPaper = copy->paperSize();
  // A4, code 9, counts as a sheet; DMPAPER_USER (256) and above do not.
  const bool sheet = previousPaper > 0 && previousPaper < PaperSizes::DMPAPER_USER;
  // takeAutomaticPaper moves the selection, so it is tested last and runs only when the paper is
  // missing and was a sheet.
  const bool automaticTaken = !bPaperOffered && sheet && takeAutomaticPaper();
  bPaperOffered = bPaperOffered || automaticTaken;
  if (!bPaperOffered)
    ErrorHandler(kPaperNotOffered, host.Window(), nullptr, PaperList.GetSelString());
  if (selectedPaperIsCustom()) {
    xfer.Automatic = 1;
    xfer.Sheets = 0;
    if (automaticTaken)
      pageFollowsLabel();
    RBAutomaticSizingClicked();
  }
}

bool TBaseLabelDlg::takeAutomaticPaper() {
  if (!SetupPrinter.AllowCustomSize())
    return false;
  for (size_t i = 0; i < PaperIdList.size(); ++i)
    if (isCustomPaperId(PaperIdList[i]) && TVoraPrinter::IsCustomName(PaperList.Strings[i])) {
      PaperList.Selection = static_cast<int>(i);
      return true;
    }
  return false;
}

void TBaseLabelDlg::pageFollowsLabel() {
  setLu(xfer.RightMargin, 0, false);
  setLu(xfer.BottomMargin, 0, true);
  TransferDimensionsData(false);
  LabelDimChanged();
  PageDimChanged();
}

// Shows the driver's properties on a copy of the DEVMODE, which the set-up takes over only when
// the dialog is accepted. Orientation, label size, resolution, ranges and rotation are then
// brought into line with it.
void TBaseLabelDlg::PrintSetupClicked() {
  std::optional<DevMode> copy = SetupPrinter.GetLocalDevMode();
  if (!copy)
    return;
  const bool valid = MarkVoraDevMode(*copy);
  SetupPrinter.SetVoraMode(valid);
  if (valid) {
    const int version = copy->i16(copy->end() - 13);
    if ((version >= 7 && version <= 499) || version >= 507)
      WriteDevModeLanguage(*copy, DeskTop.GetLanguageId());
  }
  const QSize oldPage = SetupPrinter.GetPageSize();
  const int oldOrientation = copy->orientation();
  if (!SetupCXPrinter(host.Window(), *copy, SetupPrinter.GetSetup().GetDeviceName()))
    return;
  SetupPrinter.GetSetup().SetDevMode(&*copy);
  if (copy->orientation() != oldOrientation) {
    ChangeOrientation();
    xfer.Portrait = copy->orientation() == 1;
    xfer.Landscape = !xfer.Portrait;
  }
  const QSize newPage = SetupPrinter.GetPageSize();
  // Either side must move by more than 0.2 mm: 2100 to 2102 keeps the label, 2100 to 2103 makes
  // the label the new page.
  if (std::abs(newPage.width() - oldPage.width()) > kPageChangeTolerance ||
      std::abs(newPage.height() - oldPage.height()) > kPageChangeTolerance) {
    setLu(xfer.LabelWidth, PaperToLabelUnits(newPage.width()), false);
    setLu(xfer.LabelHeight, PaperToLabelUnits(newPage.height()), true);
  }
  bLandscape = copy->orientation() == 2;
  const TPrintSetup& setup = SetupPrinter.GetSetup();
  TVoraPrintDC dc(setup.GetDriverName(), setup.GetDeviceName(), setup.GetOutputName(), setup.GetDevMode());
  if (dc.IsValid()) {
    Res = {dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY)};
    xfer.LabelWidth.ChangeRes(Res.x());
    xfer.LabelHeight.ChangeRes(Res.y());
  }
  readExtents(false);
  setRange(kLabelWidth, MinExt.width() * 0.01, MaxExt.width() * 0.01);
  setRange(kLabelHeight, MinExt.height() * 0.01, MaxExt.height() * 0.01);
  Outline = {lu(xfer.LabelWidth), lu(xfer.LabelHeight)};
  TransferDimensionsData(false);

  // Stays -1 if the driver's mode is valid, Keep is off, and either the rotation parameter is
  // absent or this is a first set-up; the other paths set it.
  nRotated = -1;
  TSVisor& visor = Label->GetSupervisor();
  if (valid && !xfer.Keep) {
    if (!bNullLayout) {
      xfer.Rotated = 0;
      View(kRotated).enabled = false;
      nLayoutRotated = 0;
    } else if (!bFirstSetup) {
      nRotated = static_cast<int>(visor.GetVDMParamValue(dc, SetupPrinter, kRotateParameter));
      View(kRotated).enabled = Label->GetSettings().bMergeDevMode;
      xfer.Rotated = nRotated == 1;
      nLayoutRotated = nRotated;
    }
  } else {
    View(kRotated).enabled = false;
    nRotated = bNullLayout && valid ? static_cast<int>(visor.GetVDMParamValue(dc, SetupPrinter, kRotateParameter)) : 0;
    nLayoutRotated = nRotated;
    xfer.Rotated = nRotated == 1;
  }
  host.TransferData(false);
  host.ViewChanged();
}

// Order matters here: the DEVMODE is completed first, resolution and extents are read under it,
// then the papers. Rotation comes after the page and margins, because applyRotation may swap the
// margins.
void TBaseLabelDlg::PrinterChanged() {
  TPrintSetup& setup = SetupPrinter.GetSetup();
  if (DevMode* devMode = setup.GetDevMode();
      devMode && isCustomPaperId(devMode->paperSize()) && devMode->paperWidth() < 2 && devMode->paperLength() < 2) {
    // A user paper without a size takes the printer's page.
    TVoraPrintDC bare(setup.GetDriverName(), setup.GetDeviceName(), setup.GetOutputName(), nullptr);
    DevMode sized = *devMode;
    // HORZSIZE and VERTSIZE are in millimetres and the DEVMODE wants 0.1 mm, so 297 becomes 2970.
    sized.setPaperLength(bare.GetDeviceCaps(VERTSIZE) * 10);
    sized.setPaperWidth(bare.GetDeviceCaps(HORZSIZE) * 10);
    setup.SetDevMode(&sized);
  }
  DevMode* devMode = setup.GetDevMode();
  const bool valid = devMode && MarkVoraDevMode(*devMode);
  SetupPrinter.SetVoraMode(valid);
  bLandscape = devMode && devMode->orientation() == 2;
  xfer.Landscape = bLandscape;
  xfer.Portrait = !bLandscape;
  bOutlineLandscape = bLandscape;

  TVoraPrintDC dc(setup.GetDriverName(), setup.GetDeviceName(), setup.GetOutputName(), devMode);
  if (dc.IsValid()) {
    Res = {dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY)};
    xfer.LabelWidth.ChangeRes(Res.x());
    xfer.LabelHeight.ChangeRes(Res.y());
    UpdatePageOffset(dc);
    UpdateSvisorForCurPrinter(dc);
  }
  readExtents(true);
  setPageEditRanges();

  readPapers();
  const auto [selection, offered] = paperOf(devMode);
  bPaperOffered = offered;
  // A custom entry's listed size is replaced with the DEVMODE's, which is the size in use;
  // otherwise the page would show the one the driver lists.
  if (devMode && isCustomPaperId(PaperIdList[static_cast<size_t>(selection)]))
    PaperSizesList[static_cast<size_t>(selection)] = {devMode->paperWidth(), devMode->paperLength()};
  QSize page = PaperSizesList[static_cast<size_t>(selection)];
  if (bLandscape && !SetupPrinter.HasTwistedPageSize())
    page.transpose();
  setPage(page);
  if (bFirstSetup && SetupPrinter.GetVoraMode()) {
    // On a first set-up one label fills the page between the margins: a page of 10000 with margins
    // 200 and 300 gives a label of 9500.
    setLu(xfer.LabelWidth, lu(xfer.PageWidth) - lu(xfer.LeftMargin) - lu(xfer.RightMargin), false);
    setLu(xfer.LabelHeight, lu(xfer.PageHeight) - lu(xfer.TopMargin) - lu(xfer.BottomMargin), true);
  }
  PaperList.Selection = selection;
  if (PaperIdList[static_cast<size_t>(selection)] < PaperSizes::DMPAPER_USER) {
    xfer.Automatic = 0;
    xfer.Sheets = 1;
  }
  TransferDimensionsData(false);
  SetupMedia();
  Outline = {lu(xfer.PageWidth), lu(xfer.PageHeight)};

  TSVisor& visor = Label->GetSupervisor();
  if (valid) {
    // An answer of -1 means the driver has no rotation parameter. bNullLayout is thus true when
    // rotation is available, and applyRotation needs it set first.
    bNullLayout = visor.GetVDMParamValue(dc, SetupPrinter, kRotateParameter) != -1;
    nNullLayout = static_cast<int>(visor.GetVDMParamValue(dc, SetupPrinter, kLayoutOriginParameter));
  } else {
    bNullLayout = false;
    nNullLayout = -1;
  }
  applyRotation(dc, valid);
  UpdateDuplexCB();
  if (PreviewLabel)
    LabelDimChanged();
  host.ViewChanged();
}

// Settles who rules the rotation. With Merge and a capable driver the set-up decides and writes a
// differing value back; with Merge and no such parameter it is off; without Merge the driver's
// value is shown but cannot be changed.
void TBaseLabelDlg::applyRotation(TPrintDC& dc, bool valid) {
  TSVisor& visor = Label->GetSupervisor();
  if (xfer.Merge && valid && bNullLayout) {
    const int driverValue = static_cast<int>(visor.GetVDMParamValue(dc, SetupPrinter, kRotateParameter));
    View(kRotated).enabled = true;
    if (bFirstSetup)
      nRotated = DeskTop.bNoRotatedHandling ? driverValue : (nNullLayout == 1 ? 1 : 0);
    else if (bSettingUp)
      nRotated = driverValue;
    else
      nRotated = xfer.Rotated;
    xfer.Rotated = nRotated == 1;
    if (driverValue != nRotated) {
      SetLocalRotated(nRotated);
      TransferDimensionsData(true);
      // Turning the page by 180 degrees exchanges opposite margins: left 200 and right 500 become
      // 500 and 200. The record is transferred with true before the swap and with false after it.
      std::swap(xfer.LeftMargin, xfer.RightMargin);
      std::swap(xfer.TopMargin, xfer.BottomMargin);
      TransferDimensionsData(false);
    }
  } else if (xfer.Merge) {
    nRotated = 0;
    xfer.Rotated = 0;
    View(kRotated).enabled = false;
  } else {
    nRotated = valid && bNullLayout ? static_cast<int>(visor.GetVDMParamValue(dc, SetupPrinter, kRotateParameter)) : 0;
    View(kRotated).enabled = false;
    xfer.Rotated = nRotated == 1;
  }
  nLayoutRotated = nRotated;
}

// A fresh supervisor replaces the former one and is prepared before it takes the device context.
// It is separate from the label's own, which answers the rotation queries.
void TBaseLabelDlg::UpdateSvisorForCurPrinter(TPrintDC& dc) {
  Supervisor = std::make_unique<TSVisor>();
  Supervisor->PreparePrinter(&SetupPrinter);
  Supervisor->ChangePrinter(&SetupPrinter, &dc);
  bDriverDuplex = DriverPrintsBothSides(*Supervisor);
}

// The choice between automatic and sheets opens only for a printer that allows custom sizes and a
// selected paper that is custom in id and name. Otherwise sheets are forced before the margins are
// recomputed.
void TBaseLabelDlg::SetupMedia() {
  bool offered = false;
  if (SetupPrinter.AllowCustomSize()) {
    if (PaperIdList.empty())
      return;
    offered = selectedPaperIsCustom() && TVoraPrinter::IsCustomName(PaperList.GetSelString());
  }
  View(kAutomatic).enabled = View(kSheets).enabled = offered;
  if (!offered) {
    xfer.Automatic = 0;
    xfer.Sheets = 1;
  }
  RBAutomaticSizingClicked();
}

// Automatic sizing gives the right and bottom margins whatever the labels, gaps and leading
// margins leave of the page; on sheets both are zero and greyed.
void TBaseLabelDlg::RBAutomaticSizingClicked() {
  if (automatic()) {
    if (selectedPaper() < 0)
      for (size_t i = 0; i < PaperIdList.size(); ++i)
        if (isCustomPaperId(PaperIdList[i])) {
          PaperList.Selection = static_cast<int>(i);
          break;
        }
    View(kPaperList).enabled = PaperIdList.size() >= 2;
    View(kRightMargin).enabled = View(kBottomMargin).enabled = true;
    TransferDimensionsData(true);
    // A page of 10000 with three labels of 3000, gaps of 200 and a left margin of 100 leaves 10000
    // - (9000 + 400) - 100 = 500.
    const int32_t r = lu(xfer.PageWidth) - (lu(xfer.LabelWidth) * xfer.Across + lu(xfer.GapX) * (xfer.Across - 1)) -
                      lu(xfer.LeftMargin);
    // Differences up to 10, or 0.1 mm, are left alone, so unit rounding does not keep changing the
    // margin.
    if (std::abs(lu(xfer.RightMargin) - r) > 10)
      setLu(xfer.RightMargin, r, false);
    const int32_t b = lu(xfer.PageHeight) - (lu(xfer.LabelHeight) * xfer.Down + lu(xfer.GapY) * (xfer.Down - 1)) -
                      lu(xfer.TopMargin);
    if (std::abs(lu(xfer.BottomMargin) - b) > 10)
      setLu(xfer.BottomMargin, b, true);
  } else {
    View(kRightMargin).enabled = View(kBottomMargin).enabled = false;
    setLu(xfer.RightMargin, 0, false);
    setLu(xfer.BottomMargin, 0, true);
    View(kPaperList).enabled = true;
  }
  TransferDimensionsData(false);
  UpdatePaperFormats();
}

void TBaseLabelDlg::showPageEdits(bool shown) {
  View(kPageWidth).shown = View(kPageHeight).shown = shown;
  for (int id : kPageCaptions)
    View(id).shown = shown;
}

void TBaseLabelDlg::UpdatePaperFormats() {
  if (selectedPaper() < 0)
    return;
  QSize page = PaperSizesList[static_cast<size_t>(selectedPaper())];
  if (bLandscape && !SetupPrinter.HasTwistedPageSize())
    page.transpose();
  setPage(page);
  TransferDimensionsData(false);
  // The size can be typed only for a custom paper on a printer that allows it, and not under
  // automatic sizing. The edits are shown again only on the paper page, so they do not appear over
  // another one.
  const bool editable = selectedPaperIsCustom() && TVoraPrinter::IsCustomName(PaperList.GetSelString()) &&
                        SetupPrinter.AllowCustomSize() && !automatic();
  View(kPageWidth).enabled = View(kPageHeight).enabled = editable;
  if (!editable && automatic())
    showPageEdits(false);
  else if (host.GetCatCur() == kPaperPage)
    showPageEdits(true);
  UpdateLabelDimensions();
}

void TBaseLabelDlg::RBLandscapeClicked() {
  OrientationChanged(2);
  bOutlineLandscape = true;
  host.ViewChanged();
}

void TBaseLabelDlg::RBPortraitClicked() {
  OrientationChanged(1);
  bOutlineLandscape = false;
  host.ViewChanged();
}

// Turns the page in the DEVMODE and recomputes what depends on it. Does nothing without a DEVMODE
// or when the orientation already holds, so stock loading can call it without a test of its own.
void TBaseLabelDlg::OrientationChanged(int orientation) {
  const DevMode* current = SetupPrinter.GetSetup().GetDevMode();
  if (!current || current->orientation() == orientation)
    return;
  ChangeOrientation();
  DevMode copy = *current;
  copy.setOrientation(orientation);
  if (SetupPrinter.HasTwistedPageSize()) {
    const int length = copy.paperLength();
    copy.setPaperLength(copy.paperWidth());
    copy.setPaperWidth(length);
  }
  bLandscape = orientation == 2;
  SetupPrinter.GetSetup().SetDevMode(&copy);
  if (selectedPaper() >= 0) {
    QSize page = PaperSizesList[static_cast<size_t>(selectedPaper())];
    if (bLandscape)
      page.transpose();
    setPage(page);
    TransferDimensionsData(false);
  }
  const TPrintSetup& setup = SetupPrinter.GetSetup();
  TVoraPrintDC dc(setup.GetDriverName(), setup.GetDeviceName(), setup.GetOutputName(), setup.GetDevMode());
  readExtents(true);
  setPageEditRanges();
  // The widest label that still puts n labels, their gaps and the margins on the largest page.
  auto labelRange = [this](int id, int n, int max, int32_t gap, int32_t margins) {
    // Extents times 10 are in 0.01 mm. Two labels, a gap of 300 and margins of 200 on an extent of
    // 2100: (21000 - 300 - 200) / 2 = 10250, or 10.25 cm.
    const int w = n > 1 ? (max * 10 - (n - 1) * gap - margins) / n : max * 10;
    setRange(id, 0, w * 0.001);
  };
  labelRange(kLabelWidth, xfer.Across, MaxExt.width(), lu(xfer.GapX), lu(xfer.LeftMargin) + lu(xfer.RightMargin));
  labelRange(kLabelHeight, xfer.Down, MaxExt.height(), lu(xfer.GapY), lu(xfer.TopMargin) + lu(xfer.BottomMargin));
  UpdatePreview(false);
  nNullLayout = IsVoraDevMode(setup.GetDevMode())
                    ? static_cast<int>(Label->GetSupervisor().GetVDMParamValue(dc, SetupPrinter, kLayoutOriginParameter))
                    : -1;
  host.ViewChanged();
}

void TBaseLabelDlg::CBRotatedClicked() {
  nRotated = xfer.Rotated;
  nLayoutRotated = nRotated;
  SetLocalRotated(nRotated);
  host.ViewChanged();
}

// Writes the rotation into the driver's private part of a DEVMODE copy. Nothing is stored if that
// part has 14 bytes or fewer, the mode is not recognised or the word cannot be set, so the current
// DEVMODE is not left half changed.
void TBaseLabelDlg::SetLocalRotated(int value) {
  std::optional<DevMode> copy = SetupPrinter.GetLocalDevMode();
  if (!copy || copy->dmDriverExtra() <= 14 || !MarkVoraDevMode(*copy))
    return;
  const int d = Label->GetSupervisor().GetParamOffset(SetupPrinter, kRotateParameter);
  if (SetPrivateWord(*copy, d, value))
    SetupPrinter.GetSetup().SetDevMode(&*copy);
}

void TBaseLabelDlg::UpdateDuplexCB() {
  View(kBothSides).enabled = false;
  View(kBothSides).shown = false;
}
