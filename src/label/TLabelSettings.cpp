/*
 * Lays out labels on a page and matches that page to the printer. Lengths are integers in label
 * units; sums and products over a page are widened to 64 bits and then narrowed by clamping.
 * UpdateFromUnits and FitLabelsOnPage both end in BoundLayout, so sizes and counts are limited
 * together, while SetLabelSize works out the page, compares it with printerExtents and writes
 * fields, unit values and DEVMODE after its checks have passed. StoreSettings,
 * CalculateLabelOffset and RestoreSettings are meant to run in that order around the printing of a
 * back side.
 */
#include "label/TLabelSettings.h"

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "platform/CodePages.h"
#include "platform/DevMode.h"
#include "platform/PaperSizes.h"
#include "platform/Spooler.h"
#include "outside/vprint/DriverPapers.h"
#include "printer/TKestraWrapper.h"
#include "printer/TVoraPrinter.h"


#include <algorithm>
#include <cstring>

namespace {

// Copies at most N - 1 characters and fills the rest with zeros, so the field always ends.
template <size_t N>
void CopyText(char (&to)[N], const char* from) {
  // Reads no further than N - 1 characters, so a source field without a terminating zero is cut
  // rather than overrun.
  const size_t length = strnlen(from, N - 1);
  std::memcpy(to, from, length);
  std::memset(to + length, 0, N - length);
}

}  // namespace

OEMInfo::OEMInfo(int row, const char* name, const char* version, int32_t saveTime)
    : ProductRow(row), SaveTime(saveTime) {
  CopyText(ProductName, name);
  CopyText(ProductVersion, version);
}

// The copy constructor comes through here too, so a copied entry also gets its texts cut to size
// and padded with zeros.
OEMInfo& OEMInfo::operator=(const OEMInfo& other) {
  ProductRow = other.ProductRow;
  CopyText(ProductName, other.ProductName);
  CopyText(ProductVersion, other.ProductVersion);
  SaveTime = other.SaveTime;
  return *this;
}

// SaveTime is left out on purpose of the comparison: two saves by the same product and version at
// different times count as the same product.
bool OEMInfo::SameProduct(const OEMInfo& other) const {
  return ProductRow == other.ProductRow && std::strncmp(ProductName, other.ProductName, kNameSize) == 0 &&
         std::strncmp(ProductVersion, other.ProductVersion, kVersionSize) == 0;
}

namespace {

// A length computed in 64 bits, held within the range of a label length; values read from a file
// may be anything.
int32_t ToLength(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

// The measuring unit and the copies option are taken from the desktop once, at construction; a
// later change there does not reach an existing object.
TLabelSettings::TLabelSettings()
    : LabelLevelVersion(QByteArray::number(kLabelLevelVersion)), LabelDimensions(DeskTop.nCurrentUnit),
      bEnableCopies(DeskTop.bEnableCopies) {}

// --- Units -------------------------------------------------------------------------------------

void TLabelSettings::SetUnits(const TLabel* label) {
  // The right and bottom margins are worked out here from page, label, gap, offset and counts, so
  // those fields must hold their final values before this runs.
  const int h = label->GetResX();
  const int v = label->GetResY();
  const int unit = LabelDimensions;
  ULabelSizeX.Setup(unit, LabelSizeX, h);
  ULabelSizeY.Setup(unit, LabelSizeY, v);
  ULabelOffsetX.Setup(unit, LabelOffsetX, h);
  ULabelOffsetY.Setup(unit, LabelOffsetY, v);
  ULabelOffsetR.Setup(unit, rightMargin(), h);
  ULabelOffsetB.Setup(unit, bottomMargin(), v);
  UGapX.Setup(unit, GapX, h);
  UGapY.Setup(unit, GapY, v);
  UPaperSizeX.Setup(unit, PaperSizeX, h);
  UPaperSizeY.Setup(unit, PaperSizeY, v);
  // The fields hold twice the radius, the unit values the radius itself: RadiusX 200 is shown as
  // 100, which is 1 mm. An odd value loses its last unit on the way there and back (201 becomes
  // 200).
  URadiusX.Setup(unit, RadiusX / 2, h);
  URadiusY.Setup(unit, RadiusY / 2, v);
  UOverlap.Setup(unit, Overlap, h);
  UVariableMargin.Setup(unit, VariableMargin, h);
  // Guide lines of either direction take the horizontal resolution.
  for (TGuideLine& line : GuideLines)
    line.UPos.Setup(unit, line.Position(), h);
}

void TLabelSettings::UpdateFromUnits() {
  LabelSizeX = ULabelSizeX.GetIntValue();
  LabelSizeY = ULabelSizeY.GetIntValue();
  LabelOffsetX = ULabelOffsetX.GetIntValue();
  LabelOffsetY = ULabelOffsetY.GetIntValue();
  GapX = UGapX.GetIntValue();
  GapY = UGapY.GetIntValue();
  PaperSizeX = UPaperSizeX.GetIntValue();
  PaperSizeY = UPaperSizeY.GetIntValue();
  // Doubling a large 32-bit radius could overflow, so it is done in 64 bits and clamped.
  RadiusX = ToLength(int64_t{URadiusX.GetIntValue()} * 2);
  RadiusY = ToLength(int64_t{URadiusY.GetIntValue()} * 2);
  Overlap = UOverlap.GetIntValue();
  VariableMargin = UVariableMargin.GetIntValue();
  for (TGuideLine& line : GuideLines) {
    const int32_t value = line.UPos.GetIntValue();
    // The coordinate along the line carries no meaning and is reset to 0.
    line.Point = line.bHorizontal ? TLPoint(0, value) : TLPoint(value, 0);
  }
  // Must come after the copies above, since typed values can be out of range. Overlap,
  // VariableMargin and the guide lines are not among the lengths it limits.
  BoundLayout();
}

QByteArray TLabelSettings::GetStringValue(const TUnit& unit) {
  const char* format = "%.2f";
  switch (unit.GetUnit()) {
    case TUnit::Inch: format = "%.3f"; break;
    case TUnit::Dot: format = "%.0f"; break;
    case TUnit::Mm: format = "%.1f"; break;
    default: break;
  }
  return QString::asprintf(format, unit.GetValue()).toLatin1();
}

// With page 10000, label 3000, offset 500 and gap 200 the step is 3200, and 6500 / 3200 + 1 gives
// 3. The result can drop to 0 or below when the page is much too small, because the numerator
// turns negative.
int TLabelSettings::LabelsThatFit(int32_t page, int32_t label, int32_t offset, int32_t gap) {
  const int64_t step = int64_t{gap} + label;
  // A negative gap can cancel the label size; this keeps the division below from a zero or
  // negative step.
  if (step <= 0)
    return 1;
  return static_cast<int>((int64_t{page} - label - offset) / step + 1);
}

void TLabelSettings::FitLabelsOnPage() {
  WebX = LabelsThatFit(PhysPageSizeX, LabelSizeX, LabelOffsetX, GapX);
  WebY = LabelsThatFit(PhysPageSizeY, LabelSizeY, LabelOffsetY, GapY);
  BoundLayout();
}

// The lengths are limited first because the count limits are then computed from them; in the other
// order a count could be checked against a pitch that no longer applies.
void TLabelSettings::BoundLayout() {
  for (int32_t* length : {&PhysPageSizeX, &PhysPageSizeY, &PageSizeX, &PageSizeY, &LabelSizeX, &LabelSizeY,
                          &LabelOffsetX, &LabelOffsetY, &GapX, &GapY, &RadiusX, &RadiusY, &PaperSizeX, &PaperSizeY})
    *length = BoundToAnyLabel(*length);
  const auto bound = [](int& across, int32_t label, int32_t offset, int32_t gap) {
    if (across == -1)
      return;
    // The inner clamp keeps the upper limit at 1 or more, as std::clamp needs a low bound that
    // does not exceed the high one.
    const int most = std::clamp(LabelsThatFit(kLargestLabelCoordinate, label, offset, gap), 1, kMostLabelsAcross);
    across = std::clamp(across, 1, most);
  };
  bound(WebX, LabelSizeX, LabelOffsetX, GapX);
  bound(WebY, LabelSizeY, LabelOffsetY, GapY);
}

// With a page of 10000, three labels of 3000, gaps of 200 and an offset of 500, the labels use
// 9400 and 100 remains. Labels running past the page give 0, not a negative margin.
int32_t TLabelSettings::rightMargin() const {
  const int64_t used = int64_t{LabelSizeX} * WebX + (int64_t{WebX} - 1) * GapX;
  return ToLength(std::max<int64_t>(PhysPageSizeX - used - LabelOffsetX, 0));
}

int32_t TLabelSettings::bottomMargin() const {
  const int64_t used = int64_t{LabelSizeY} * WebY + (int64_t{WebY} - 1) * GapY;
  return ToLength(std::max<int64_t>(PhysPageSizeY - used - LabelOffsetY, 0));
}

// --- Back side ---------------------------------------------------------------------------------

bool TLabelSettings::IsLabelBackSide() const {
  // Two cases count as a back: the second part of a two-part label that has neither header nor
  // tail label, and the second side of a double-sided one. Parts count from 1, sides from 0.
  return (nLabelParts == 2 && !bHeaderLabel && !bTailLabel && CurrentPart == 2) || (bDoubleSided && CurrentSide == 1);
}

// Mirrors the labels by making the front's right margin the left offset; the vertical offset
// stays. The margin depends on the offset being replaced, so a second call swaps back (500 to 100,
// then 100 to 500) instead of changing nothing. Call StoreSettings first to keep the front's
// value.
void TLabelSettings::CalculateLabelOffset() { LabelOffsetX = rightMargin(); }

// There is one slot: storing again before RestoreSettings overwrites the saved front offsets.
void TLabelSettings::StoreSettings() {
  FrontLabelOffset = TLSize(LabelOffsetX, LabelOffsetY);
  bFrontOffsetSaved = true;
}

void TLabelSettings::RestoreSettings() {
  // Without a stored pair the offsets stay as they are, so an unpaired or repeated restore cannot
  // bring back stale values.
  if (!bFrontOffsetSaved)
    return;
  bFrontOffsetSaved = false;
  LabelOffsetX = FrontLabelOffset.cx;
  LabelOffsetY = FrontLabelOffset.cy;
}

// --- Page geometry -----------------------------------------------------------------------------

namespace {

// Marks an extent the driver left open. The 16-bit halves of a packed extent are never negative,
// so it cannot clash with a real one.
constexpr int kUnanswered = -987;

// A DC_MINEXTENT or DC_MAXEXTENT answer: the packed extent, or the fallback when the driver fails.
TPoint ExtentAnswer(int answer, int fallback) {
  if (answer < 0)
    return TPoint(fallback, fallback);
  if (answer == 0)
    return TPoint(kUnanswered, kUnanswered);
  // Width is in the low word, height in the high word: 0x0B9A0834 gives 2100 x 2970, that is 210 x
  // 297 mm.
  return TPoint(answer & 0xFFFF, (answer >> 16) & 0xFFFF);
}

// Without a DEVMODE the page counts as portrait.
bool IsLandscape(const DevMode* devMode) {
  return devMode && devMode->orientation() == DevMode::DMORIENT_LANDSCAPE;
}

// "50.00 x 30.00 mm" of a width and height in label units (0.01 mm).
QByteArray Millimetres(int64_t width, int64_t height) {
  const auto mm = [](int64_t value) { return QByteArray::number(static_cast<double>(value) / 100.0, 'f', 2); };
  return mm(width) + " x " + mm(height) + " mm";
}

// The refusal of a page outside the printer's extents (0.1 mm), naming both.
QByteArray OutsideExtents(int64_t pageW, int64_t pageH, const TPoint& min, const TPoint& max) {
  return "page " + Millimetres(pageW, pageH) + " (the printer takes " + Millimetres(int64_t{min.x} * 10, int64_t{min.y} * 10) +
         " to " + Millimetres(int64_t{max.x} * 10, int64_t{max.y} * 10) + ")";
}

}  // namespace

bool TLabelSettings::printerExtents(TPoint& min, TPoint& max) const {
  if (!OwnerLabel)
    return false;
  const TVoraPrinter& printer = OwnerLabel->GetPrinter();
  const QString device = printer.GetSetup().GetDeviceName();
  const DevMode* devMode = printer.GetSetup().GetDevMode();
  // The media-layout printers answer from their layouts; every other printer through its driver.
  const TKestraWrapper& layouts = OwnerLabel->GetKestraWrapper();
  if (!layouts.GetMinExtent(device, devMode, min))
    min = ExtentAnswer(Spooler::DeviceCapabilities(device, Spooler::DC_MINEXTENT, nullptr, devMode), kDefaultMinExtent);
  if (!layouts.GetMaxExtent(device, devMode, max))
    max = ExtentAnswer(Spooler::DeviceCapabilities(device, Spooler::DC_MAXEXTENT, nullptr, devMode), kDefaultMaxExtent);
  // Testing x is enough, since ExtentAnswer marks both coordinates together.
  if (min.x == kUnanswered)
    min = TPoint(kDefaultMinExtent, kDefaultMinExtent);
  if (max.x == kUnanswered)
    max = TPoint(kDefaultMaxExtent, kDefaultMaxExtent);
  // The extents describe the paper upright, while callers compare them with the page as it is laid
  // out, so width and height change places.
  if (IsLandscape(devMode)) {
    std::swap(min.x, min.y);
    std::swap(max.x, max.y);
  }
  return true;
}

// Every refusal happens before the first write, which is what lets a 0 mean that nothing changed;
// keep new checks above the writes.
int TLabelSettings::SetLabelSize(int32_t w, int32_t h, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 QByteArray* refusal) {
  const auto refuse = [refusal](const QByteArray& what) {
    if (refusal)
      *refusal = what;
    return 0;
  };
  if (w < 0 || h < 0)
    return refuse("label " + QByteArray::number(w) + " x " + QByteArray::number(h) + " (a size is never negative)");
  TPoint min, max;
  if (!printerExtents(min, max))
    return refuse("label size (the label has no printer)");
  TVoraPrinter& printer = OwnerLabel->GetPrinter();
  DevMode* devMode = printer.GetSetup().GetDevMode();
  const bool landscape = IsLandscape(devMode);
  int64_t pageW, pageH;
  // In sheet layout the page follows from the grid of labels, and the right and bottom arguments
  // play no part.
  if (bSheetLayout) {
    pageW = int64_t{WebX} * w + left + (int64_t{WebX} - 1) * GapX;
    pageH = int64_t{WebY} * h + top + (int64_t{WebY} - 1) * GapY;
  } else {
    // Without sheet layout the labels repeat in one direction only: down in landscape, across in
    // portrait. In portrait, margins of 200 each, a width of 5000, WebX 2 and GapX 300 give 5400 +
    // 5300 = 10700.
    pageW = int64_t{left} + right + w;
    pageH = int64_t{top} + bottom + h;
    if (landscape)
      pageH += (int64_t{WebY} - 1) * (int64_t{GapY} + h);
    else
      pageW += (int64_t{WebX} - 1) * (int64_t{GapX} + w);
    // The printer sees one band, not the whole label, so the length is split over the bands, each
    // with its own margins and the overlap. The 10700 above, with two bands and an overlap of 500,
    // becomes (900 + 10700) / 2 = 5800.
    if (bMultiband && nBands > 1) {
      if (landscape)
        pageH = ((int64_t{nBands} - 1) * (int64_t{top} + bottom + Overlap) + pageH) / nBands;
      else
        pageW = ((int64_t{nBands} - 1) * (int64_t{left} + right + Overlap) + pageW) / nBands;
    }
  }
  const bool fits = int64_t{max.x} * 10 >= pageW && int64_t{max.y} * 10 >= pageH && int64_t{min.x} * 10 <= pageW &&
                    int64_t{min.y} * 10 <= pageH;
  // A named paper (a standard one, or a form of the driver's) has a size of its own: without sheet
  // layout the page becomes the user-defined paper of the new size, where the printer takes sizes
  // of its own; elsewhere the size is refused and nothing changes.
  const bool namedPaper = devMode && !bSheetLayout && devMode->paperSize() != PaperSizes::DMPAPER_USER;
  if (!fits)
    return refuse(OutsideExtents(pageW, pageH, min, max));
  // Past this check devMode is not null, which the writes below rely on.
  if (!devMode || (namedPaper && !printer.AllowCustomSize()))
    return refuse("page " + Millimetres(pageW, pageH) + " (the printer takes only its own papers)");
  if (namedPaper)
    devMode->setPaperSize(PaperSizes::DMPAPER_USER);
  const int unit = LabelDimensions;
  const int resX = OwnerLabel->GetResX(), resY = OwnerLabel->GetResY();
  LabelSizeX = w, LabelSizeY = h;
  LabelOffsetX = left, LabelOffsetY = top;
  ULabelSizeX.Setup(unit, w, resX);
  ULabelSizeY.Setup(unit, h, resY);
  ULabelOffsetX.Setup(unit, left, resX);
  ULabelOffsetY.Setup(unit, top, resY);
  if (bSheetLayout) {
    ULabelOffsetR.Setup(unit, 0, resX);
    ULabelOffsetB.Setup(unit, 0, resY);
  } else {
    // The paper size is set here as unit values; UpdateFromUnits is what carries them into
    // PaperSizeX and PaperSizeY.
    UPaperSizeX.Setup(unit, ToLength(pageW), resX);
    UPaperSizeY.Setup(unit, ToLength(pageH), resY);
    ULabelOffsetR.Setup(unit, right, resX);
    ULabelOffsetB.Setup(unit, bottom, resY);
  }
  // DEVMODE takes the paper upright and in 0.1 mm, so a landscape page is turned back: 10000 x
  // 5000 is stored as width 500 and length 1000. The division drops any remainder.
  devMode->setPaperWidth(static_cast<int>((landscape ? pageH : pageW) / 10));
  devMode->setPaperLength(static_cast<int>((landscape ? pageW : pageH) / 10));
  // Comes last, when the fields and the DEVMODE already agree on the new size.
  OwnerLabel->ChangePrinter(true, false, false);
  return 1;
}

void TLabelSettings::UpdateMinMaxPageSize(const TLabel* label) {
  (void)label;  // the settings' own label, as for SetLabelSize
  TPoint min, max;
  if (!printerExtents(min, max))
    return;
  int64_t minX = min.x, minY = min.y, maxX = max.x, maxY = max.y;
  // A label in bands may be as long as its bands together, less the overlaps between them. A
  // maximum of 1000 (0.1 mm), three bands and an Overlap of 200 (0.01 mm) give 3000 - 20 * 2 =
  // 2960. The direction is the one SetLabelSize splits.
  if (bMultiband) {
    const bool landscape = IsLandscape(OwnerLabel->GetPrinter().GetSetup().GetDevMode());
    int64_t& minAlong = landscape ? minY : minX;
    int64_t& maxAlong = landscape ? maxY : maxX;
    minAlong *= nBands;
    maxAlong = maxAlong * nBands - int64_t{Overlap / 10} * (int64_t{nBands} - 1);
  }
  MinPageSize = TLSize(ToLength(minX * 10), ToLength(minY * 10));
  MaxPageSize = TLSize(ToLength(maxX * 10), ToLength(maxY * 10));
}

// In even orders cx counts across and cy down; in odd orders they trade places. Orders 4 to 7
// repeat 0 to 3 from the bottom up. A back side reverses the across counter alone, so the back of
// order 0 equals the front of order 2. Counters running down end at -1: order 2 with WebX 3 and
// WebY 2 starts at (2, 0), ends at (-1, 2) and steps by (-1, 1).
void TLabelSettings::GetWEBSettings(TSize& start, TSize& end, TSize& step) const {
  const int a = WebX, d = WebY;
  struct Walk {
    TSize start, end, step;
  };
  // Front and back side of each print order; the back mirrors the front across the page.
  const Walk walks[8][2] = {
      {{{0, 0}, {a, d}, {1, 1}}, {{a - 1, 0}, {-1, d}, {-1, 1}}},
      {{{0, 0}, {d, a}, {1, 1}}, {{0, a - 1}, {d, -1}, {1, -1}}},
      {{{a - 1, 0}, {-1, d}, {-1, 1}}, {{0, 0}, {a, d}, {1, 1}}},
      {{{0, a - 1}, {d, -1}, {1, -1}}, {{0, 0}, {d, a}, {1, 1}}},
      {{{0, d - 1}, {a, -1}, {1, -1}}, {{a - 1, d - 1}, {-1, -1}, {-1, -1}}},
      {{{d - 1, 0}, {-1, a}, {-1, 1}}, {{d - 1, a - 1}, {-1, -1}, {-1, -1}}},
      {{{a - 1, d - 1}, {-1, -1}, {-1, -1}}, {{0, d - 1}, {a, -1}, {1, -1}}},
      {{{d - 1, a - 1}, {-1, -1}, {-1, -1}}, {{d - 1, 0}, {-1, a}, {-1, 1}}},
  };
  // Also keeps the index inside the table, as PrintOrder is a plain field.
  if (PrintOrder < 0 || PrintOrder > 7)
    return;
  const Walk& walk = walks[PrintOrder][IsLabelBackSide() ? 1 : 0];
  start = walk.start, end = walk.end, step = walk.step;
}

QByteArray TLabelSettings::GetFormName(const QString& printer, const DevMode& devMode) {
  for (const DriverPaper& paper : DriverPapers(printer, &devMode))
    if (paper.id == devMode.paperSize())
      return paper.name;
  return {};
}

// A paper of exactly the right size whose name matches too is returned at once. Failing that, the
// last listed paper of that size with an id below DMPAPER_USER is taken; a form with a higher id
// is accepted by name alone.
int TLabelSettings::FindCorrectForm(const QString& printer, const DevMode& devMode) {
  const QByteArray formName = CodePages::toNarrow(devMode.formName());
  int candidate = 0;
  for (const DriverPaper& paper : DriverPapers(printer, &devMode)) {
    if (paper.width != devMode.paperWidth() || paper.length != devMode.paperLength())
      continue;
    // The empty test stops an unnamed paper from matching a DEVMODE that names no form.
    if (!paper.name.isEmpty() && paper.name == formName)
      return paper.id;
    if (paper.id < PaperSizes::DMPAPER_USER)
      candidate = paper.id;
  }
  return candidate;
}

void TLabelSettings::ResizeRevisionHistory() {
  // Keeps nRevisions - 1 from going negative, which resize would take as a huge size.
  if (nRevisions <= 0) {
    RevisionHistory.clear();
    return;
  }
  // The last entry is always replaced by a new empty one, even when the count already fits, so
  // calling this twice loses text written there in between. With nRevisions 3 and five entries,
  // the first two stay and an empty third follows.
  RevisionHistory.resize(nRevisions - 1);
  RevisionHistory.emplace_back();
}

// --- Password ----------------------------------------------------------------------------------

void TLabelSettings::SetPassword(const QByteArray& clear) {
  // The flag and the hash change together, so removing the protection also discards the old hash.
  bPassword = !clear.isEmpty();
  Password = bPassword ? LabelPassword::Make(clear) : LabelPassword();
}

// Returns false for an unprotected label whatever is passed; ask HasPassword first to tell that
// from a wrong password.
bool TLabelSettings::CheckPassword(const QByteArray& clear) const { return bPassword && Password.Matches(clear); }
