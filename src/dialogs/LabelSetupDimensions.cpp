// The label set-up's arithmetic on the page and the layout of the labels: moving the values
// between the label and the transfer record, the unit button, the page computed from the labels
// (automatic sizing) and the fitting of the labels into a fixed page.

#include "dialogs/TBaseLabelDlg.h"

#include "dialogs/LabelRowFitting.h"

#include "label/TLabel.h"
#include "platform/DeviceCaps.h"
#include "platform/PrinterDriver.h"
#include "platform/TPrintDC.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

using namespace labelsetup;
using namespace DeviceCaps;
using namespace Escapes;

namespace {
// A layout this many label units larger than the page still fits.
constexpr int kFitTolerance = 5;
// A margin within this many label units of the computed one is kept as it is.
constexpr int kMarginTolerance = 10;
// The resolution paper sizes are converted at.
constexpr int kPaperRes = 300;
}  // namespace

// Paper sizes are in tenths of a millimetre and label units in hundredths: 2970 becomes 29.7 cm,
// which is 29700 label units.
int32_t TBaseLabelDlg::PaperToLabelUnits(int tenths) { return TUnit(TUnit::Cm, tenths * 0.01, kPaperRes).GetIntValue(); }

int TBaseLabelDlg::LabelUnitsToPaper(int32_t labelUnits) {
  // Adding 0.5 before the cast rounds to the nearest tenth, so a product just below a whole number
  // does not lose one: 29700 gives 29.7 cm and then 2970 again.
  return static_cast<int>(TUnit(TUnit::Cm, labelUnits, kPaperRes).GetValue() * 100 + 0.5);
}

void TBaseLabelDlg::setLu(TUnit& value, int32_t labelUnits, bool vertical) const {
  value.Setup(nUnit, labelUnits, vertical ? Res.y() : Res.x());
}

// Automatic sizing counts the far margins, a fixed page does not. With three labels of 5000, gaps
// of 300 and side margins of 200, the automatic width is 400 + 5000 + 2 * 5300 = 16000 and the
// fixed one 15000 + 200 + 600 = 15800.
QSize TBaseLabelDlg::NeededSize(bool automaticSizing) const {
  const int32_t lw = lu(xfer.LabelWidth), lh = lu(xfer.LabelHeight);
  const int32_t gx = lu(xfer.GapX), gy = lu(xfer.GapY);
  if (automaticSizing)
    return {lu(xfer.LeftMargin) + lu(xfer.RightMargin) + lw + (lw + gx) * (xfer.Across - 1),
            lu(xfer.TopMargin) + lu(xfer.BottomMargin) + lh + (lh + gy) * (xfer.Down - 1)};
  return {lw * xfer.Across + lu(xfer.LeftMargin) + gx * (xfer.Across - 1),
          lh * xfer.Down + lu(xfer.TopMargin) + gy * (xfer.Down - 1)};
}

void TBaseLabelDlg::SetDimensionsPages(TLabel& source, bool keepPrinterValues) {
  const TLabelSettings& s = source.GetSettings();
  xfer.LabelHeight = s.ULabelSizeY;
  xfer.LabelWidth = s.ULabelSizeX;
  xfer.LeftMargin = s.ULabelOffsetX;
  xfer.TopMargin = s.ULabelOffsetY;
  xfer.RightMargin = s.ULabelOffsetR;
  // When the labels and gaps are narrower than the printable width, the right margin is worked out
  // from what the physical page leaves over. A page of 21000 with two labels of 9900, a gap of 200
  // and an offset of 500 leaves 500: a stored 505 is kept, a stored 520 becomes 500. The bottom
  // margin follows the same rule.
  if (s.LabelSizeX * s.WebX + (s.WebX - 1) * s.GapX < s.PageSizeX) {
    const int32_t d = s.PhysPageSizeX - (s.LabelSizeX * s.WebX + (s.WebX - 1) * s.GapX + s.LabelOffsetX);
    if (std::abs(lu(xfer.RightMargin) - d) > kMarginTolerance)
      xfer.RightMargin.SetIntValue(d);
  }
  xfer.BottomMargin = s.ULabelOffsetB;
  if (s.LabelSizeY * s.WebY + (s.WebY - 1) * s.GapY < s.PageSizeY) {
    const int32_t d = s.PhysPageSizeY - (s.LabelSizeY * s.WebY + (s.WebY - 1) * s.GapY + s.LabelOffsetY);
    if (std::abs(lu(xfer.BottomMargin) - d) > kMarginTolerance)
      xfer.BottomMargin.SetIntValue(d);
  }
  xfer.GapX = s.UGapX;
  xfer.GapY = s.UGapY;
  xfer.Across = s.WebX;
  xfer.Down = s.WebY;
  xfer.PageWidth = s.UPaperSizeX;
  xfer.PageHeight = s.UPaperSizeY;
  xfer.RadiusX = s.URadiusX;
  xfer.RadiusY = s.URadiusY;
  if (!keepPrinterValues) {
    NPLeftTop = {s.PageOffsetX, s.PageOffsetY};
    // The unprintable strip on the far side is what remains of the physical page after the
    // printable area and the near strip: 21000 - 20000 - 400 = 600.
    NPRightBottom = {s.PhysPageSizeX - s.PageSizeX - s.PageOffsetX, s.PhysPageSizeY - s.PageSizeY - s.PageOffsetY};
    Res = {source.GetResX(), source.GetResY()};
  }
}

// Reads the controls into the transfer record first, so the label receives the latest entries. The
// integer sizes are brought up to date last, by UpdateFromUnits, once every unit value is in
// place.
void TBaseLabelDlg::GetDimensionsFromTransfer(TLabel& target) {
  TransferDimensionsData(true);
  target.SetOrientation(bLandscape ? 2 : 1);
  TLabelSettings& s = target.GetSettings();
  s.ULabelSizeY = xfer.LabelHeight;
  s.ULabelSizeX = xfer.LabelWidth;
  s.ULabelOffsetX = xfer.LeftMargin;
  s.ULabelOffsetY = xfer.TopMargin;
  s.ULabelOffsetR = xfer.RightMargin;
  s.ULabelOffsetB = xfer.BottomMargin;
  s.UPaperSizeX = xfer.PageWidth;
  s.UPaperSizeY = xfer.PageHeight;
  s.URadiusX = xfer.RadiusX;
  s.URadiusY = xfer.RadiusY;
  s.UGapX = xfer.GapX;
  s.UGapY = xfer.GapY;
  s.WebX = xfer.Across;
  s.WebY = xfer.Down;
  // A driver that prints both sides itself keeps one side of the label; otherwise the label has
  // a back side of its own.
  s.bDoubleSided = !bDriverDuplex && xfer.BothSides != 0;
  const int sides = s.bDoubleSided ? 2 : 1;
  // A label that was showing side 2 goes back to side 1 when only one side is left.
  if (sides < s.CurrentSide)
    s.CurrentSide = 1;
  s.LabelDimensions = nUnit;
  s.UpdateFromUnits();
}

void TBaseLabelDlg::UnitButtonClicked() {
  // The remainder wraps from the last unit to the first.
  nUnit = (nUnit + 1) % TUnit::kUnitCount;
  setUnitCaption();
  TransferDimensionsData(true);
  for (TUnit* value : {&xfer.PageHeight, &xfer.PageWidth, &xfer.LabelHeight, &xfer.LabelWidth, &xfer.LeftMargin,
                       &xfer.RightMargin, &xfer.TopMargin, &xfer.BottomMargin, &xfer.GapX, &xfer.GapY, &xfer.RadiusX,
                       &xfer.RadiusY})
    value->ConvertTo(nUnit);
  TransferDimensionsData(false);
}

// With automatic sizing and a custom paper the page is computed from the labels and limited to the
// printer's extents. In the other cases the page stays as entered and is only tested against the
// needed size.
void TBaseLabelDlg::LabelDimChanged() {
  if (host.IsClosingDown())
    return;
  TransferDimensionsData(true);
  const int32_t pageWidth = lu(xfer.PageWidth), pageHeight = lu(xfer.PageHeight);
  if (automatic()) {
    QSize needed = NeededSize(true);
    bDoesNotFit = false;
    // Without a chosen paper there is nothing to size, and the preview, gap fields and outline
    // stay as they are.
    if (selectedPaper() < 0)
      return;
    if (selectedPaperIsCustom()) {
      // The extents are in tenths of a millimetre and the value in label units, hence the factor
      // 10. With a maximum of 2970, a needed width of 31000 is cut to 29700; either correction
      // sets bDoesNotFit.
      auto clamp = [this](int& value, int min, int max) {
        if (max * 10 < value) {
          value = max * 10;
          bDoesNotFit = true;
        } else if (min * 10 > value) {
          value = min * 10;
          bDoesNotFit = true;
        }
      };
      clamp(needed.rwidth(), MinExt.width(), MaxExt.width());
      clamp(needed.rheight(), MinExt.height(), MaxExt.height());
      // The widest gap that still puts n labels and the margins on the largest page.
      auto gapRange = [this](int id, int n, int max, int32_t margins, int32_t label) {
        // A single label has no gap, and the division below would be by zero.
        if (n <= 1)
          return;
        // A maximum of 2970, margins of 400 and three labels of 9000 leave (29700 - 400 - 27000) /
        // 2 = 1150 label units, passed on as 1.15 cm. The floor of 10 keeps the range from closing
        // when nothing is left.
        const int g = std::max(10, (max * 10 - margins - n * label) / (n - 1));
        setRange(id, 0, g * 0.001);
      };
      gapRange(kGapX, xfer.Across, MaxExt.width(), lu(xfer.LeftMargin) + lu(xfer.RightMargin), lu(xfer.LabelWidth));
      gapRange(kGapY, xfer.Down, MaxExt.height(), lu(xfer.TopMargin) + lu(xfer.BottomMargin), lu(xfer.LabelHeight));
      setLu(xfer.PageWidth, needed.width(), false);
      setLu(xfer.PageHeight, needed.height(), true);
      TransferDimensionsData(false);
    } else {
      bDoesNotFit = pageWidth < needed.width() || pageHeight < needed.height();
    }
  } else {
    const QSize needed = NeededSize(false);
    bDoesNotFit = pageWidth < needed.width() || pageHeight < needed.height();
  }
  UpdatePreview(false);
  if (!xfer.Linked) {
    View(kGapX).enabled = xfer.Across > 1;
    View(kGapY).enabled = xfer.Down > 1;
  }
  // The page is read from the record again, because the custom-paper branch may have replaced the
  // values taken at the start.
  Outline = {lu(xfer.PageWidth), lu(xfer.PageHeight)};
  host.ViewChanged();
}

// One repair of a row of labels: across the page (with automatic sizing the right margin takes
// room too) or down it (with automatic sizing a row fewer keeps the gap).
void TBaseLabelDlg::fitRow(int32_t page, bool vertical, bool& changed) {
  TUnit& size = vertical ? xfer.LabelHeight : xfer.LabelWidth;
  TUnit& gap = vertical ? xfer.GapY : xfer.GapX;
  TUnit& nearMargin = vertical ? xfer.TopMargin : xfer.LeftMargin;
  TUnit& farMargin = vertical ? xfer.BottomMargin : xfer.RightMargin;
  int32_t& count = vertical ? xfer.Down : xfer.Across;
  // The repair works on a copy in label units, and only the value it changed is written back. The
  // others keep their entered unit values and are not rounded by a conversion.
  LabelRow row{lu(size), count, lu(gap), lu(nearMargin), lu(farMargin)};
  const bool autoSizing = automatic();
  // The flag is only set, never cleared, so one variable collects the repairs of both directions
  // and all passes.
  changed = true;
  switch (RepairRow(row, page, autoSizing, vertical && autoSizing)) {
  case RowRepair::Gap:
    setLu(gap, row.gap, vertical);
    break;
  case RowRepair::Count:
    count = row.count;
    // RepairRow sets the gap to 0 when one label is left, except down the page with automatic
    // sizing; otherwise the gap is not rewritten.
    if (row.gap != lu(gap))
      setLu(gap, row.gap, vertical);
    break;
  case RowRepair::FarMargin:
    setLu(farMargin, row.farMargin, vertical);
    break;
  case RowRepair::NearMargin:
    setLu(nearMargin, row.nearMargin, vertical);
    break;
  case RowRepair::Size:
    setLu(size, row.size, vertical);
    break;
  }
}

void TBaseLabelDlg::UpdateLabelDimensions() {
  TransferDimensionsData(true);
  const int32_t W = lu(xfer.PageWidth), H = lu(xfer.PageHeight);
  const bool autoSizing = automatic();
  bool changed = false;
  QSize needed = NeededSize(autoSizing);
  QSize previous(-1, -1);
  // Each pass makes at most one repair per direction and measures again. On a page 21000 wide,
  // three labels of 7000 with gaps of 100 and no margin need 21200; the first pass sets the gap to
  // 0 and the row fits.
  while (W + kFitTolerance < needed.width() || H + kFitTolerance < needed.height()) {
    // A pass that did not change the needed size would repeat without end, so the loop stops and
    // bDoesNotFit records the outcome. The starting value of -1 matches no real size.
    if (needed == previous)
      break;
    previous = needed;
    if (W + kFitTolerance < needed.width())
      fitRow(W, false, changed);
    if (H + kFitTolerance < needed.height())
      fitRow(H, true, changed);
    needed = NeededSize(autoSizing);
  }
  bDoesNotFit = W + kFitTolerance < needed.width() || H + kFitTolerance < needed.height();
  // The controls are rewritten only after a repair, which leaves the user's entries untouched when
  // everything fits.
  if (changed)
    TransferDimensionsData(false);
}

void TBaseLabelDlg::PageDimChanged() {
  // A page whose fields are locked is left alone unless sizing is automatic. The paper check also
  // protects the index into PaperSizesList below.
  if (((!View(kPageWidth).enabled || !View(kPageHeight).enabled) && !automatic()) || selectedPaper() < 0)
    return;
  TransferDimensionsData(true);
  QSize entry(LabelUnitsToPaper(lu(xfer.PageWidth)), LabelUnitsToPaper(lu(xfer.PageHeight)));
  // The list holds sizes in portrait order. A landscape page of 29700 by 21000 is stored as 2100
  // by 2970, and PaperFormatsSelChange turns it round again.
  if (bLandscape)
    entry.transpose();
  PaperSizesList[static_cast<size_t>(selectedPaper())] = entry;
  UpdateLabelDimensions();
  Outline = {lu(xfer.PageWidth), lu(xfer.PageHeight)};
  host.ViewChanged();
}

void TBaseLabelDlg::PaperFormatsSelChange() {
  SetupMedia();
  if (selectedPaper() < 0)
    return;
  QSize size = PaperSizesList[static_cast<size_t>(selectedPaper())];
  if (bLandscape)
    size.transpose();
  // One label is first given the whole paper; UpdateLabelDimensions then makes room for margins
  // and further labels.
  setLu(xfer.LabelWidth, PaperToLabelUnits(size.width()), false);
  setLu(xfer.LabelHeight, PaperToLabelUnits(size.height()), true);
  // The new sizes must be in the controls before the next call, which starts by reading them back
  // and would otherwise restore the old ones.
  TransferDimensionsData(false);
  UpdateLabelDimensions();
  Outline = {lu(xfer.PageWidth), lu(xfer.PageHeight)};
  host.ViewChanged();
}

// Exchanges each horizontal value with its vertical partner, left with top and right with bottom.
// The page size is not swapped here.
void TBaseLabelDlg::ChangeOrientation() {
  TransferDimensionsData(true);
  std::swap(xfer.LabelWidth, xfer.LabelHeight);
  std::swap(xfer.LeftMargin, xfer.TopMargin);
  std::swap(xfer.RightMargin, xfer.BottomMargin);
  std::swap(xfer.GapX, xfer.GapY);
  std::swap(xfer.Across, xfer.Down);
  std::swap(xfer.RadiusX, xfer.RadiusY);
  TransferDimensionsData(false);
}

void TBaseLabelDlg::UpdatePageOffset(TPrintDC& dc) {
  // A device that reports 0 dots per inch is treated as 1, which avoids a division by zero in the
  // conversions.
  const int dpiX = std::max(1, dc.GetDeviceCaps(LOGPIXELSX)), dpiY = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
  // An inch is 2540 label units, so 300 dots at 600 dpi give 1270. The 64-bit product matters
  // because 32 bits would overflow above about 845000 dots.
  auto toLuX = [dpiX](int dots) { return static_cast<int32_t>(static_cast<int64_t>(dots) * 2540 / dpiX); };
  auto toLuY = [dpiY](int dots) { return static_cast<int32_t>(static_cast<int64_t>(dots) * 2540 / dpiY); };
  int32_t physical[2] = {0, 0}, offset[2] = {0, 0};
  dc.Escape(GETPHYSPAGESIZE, 0, nullptr, physical);
  dc.Escape(GETPRINTINGOFFSET, 0, nullptr, offset);
  const int printableX = dc.GetDeviceCaps(HORZRES), printableY = dc.GetDeviceCaps(VERTRES);
  // The array keeps its zeros if the driver supplies no physical size; the printable area then
  // stands in for the page.
  if (physical[0] == 0 || physical[1] == 0) {
    physical[0] = printableX;
    physical[1] = printableY;
  }
  NPLeftTop = {toLuX(offset[0]), toLuY(offset[1])};
  // At 600 dpi, 5100 physical dots, 4900 printable and an offset of 100 give 21590 - 20743 - 423 =
  // 424; each conversion truncates, so the two strips can differ by a unit.
  NPRightBottom = {toLuX(physical[0]) - toLuX(printableX) - NPLeftTop.x(),
                   toLuY(physical[1]) - toLuY(printableY) - NPLeftTop.y()};
  // Only the first set-up takes the unprintable strips as starting margins, with negative ones
  // raised to 0; later calls keep the user's margins.
  if (bFirstSetup) {
    setLu(xfer.LeftMargin, std::max(0, NPLeftTop.x()), false);
    setLu(xfer.TopMargin, std::max(0, NPLeftTop.y()), true);
    setLu(xfer.RightMargin, std::max(0, NPRightBottom.x()), false);
    setLu(xfer.BottomMargin, std::max(0, NPRightBottom.y()), true);
    TransferDimensionsData(false);
  }
}
