// The curved text's model: construction, the record's sub-stream 43 (start angle, text angle,
// direction) and the default-object file CURT.DOB, the size limits, the layout on the printer, the
// fit test and values, the interactive changes and the geometry helpers.

#include "text/TCurvedText.h"

#include "text/TextConversions.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "label/TLabel.h"
#include "outside/common/TIOValues.h"
#include "outside/common/TIO.h"
#include "platform/KeyState.h"
#include "platform/TDC.h"
#include "printer/LabelPrinterDC.h"

#include <algorithm>
#include <cmath>
#include <numbers>


namespace {

constexpr int kAngleStream = 43;
constexpr int kCurvedInfoText = 9247;
// The smallest side, in heights of "A".
constexpr int kHeightsPerSide = 3;


}  // namespace

TCurvedText::TCurvedText(TLabel* label, int id) : TText(label, id) { initCurved(); }

TCurvedText::TCurvedText(TLabel* label, int id, int32_t x, int32_t y) : TText(label, id) {
  initCurved();
  Rect = TLRect(x, y, x + kNewBoxSide, y + kNewBoxSide);
}

TCurvedText::~TCurvedText() = default;

void TCurvedText::initCurved() {
  Kind = KindCurvedText;
  RotateFlag = kAllQuarters;
  ResizeData.nAxisUnit = kAxisUnitPrinterDots;
  AssignNewName();
}

QString TCurvedText::GetInfoString() { return ResourceText(kCurvedInfoText) + QStringLiteral(" - ") + TObject::GetInfoString(); }

// --- Record and defaults ---------------------------------------------------------------------------

void TCurvedText::Save(TIO& io, bool defaults) {
  TText::Save(io, defaults);
  // Load reads the three values in this same order, so a change here needs the same change there.
  WriteSubStream(io, kAngleStream, [&] {
    io.Write(nStartAngle, nullptr);
    io.Write(nTextAngle, nullptr);
    io.Write(bCounterClockwise, nullptr);
  });
}

// The values go into locals first, so the members change only when ReadSubStream returns true;
// otherwise the object keeps the angles and direction it had.
void TCurvedText::Load(TIO& io, bool defaults, bool keepNames) {
  TText::Load(io, defaults, keepNames);
  int start = 0;
  int covered = 360;
  bool counterClockwise = false;
  if (!ReadSubStream(io, kAngleStream, [&] {
        io.Read(start);
        io.Read(covered);
        io.Read(counterClockwise);
      }))
    return;
  nStartAngle = start;
  nTextAngle = covered;
  bCounterClockwise = counterClockwise;
}

QString TCurvedText::GetSettingsFile() const {
  return QString::fromLatin1(TDeskTop::DefaultObjectFile(TDeskTop::CurvedText));
}

MemoryHandle TCurvedText::GetSettingsHandle(bool create) {
  return DeskTop.DefaultObjectBlock(TDeskTop::CurvedText, create);
}

// --- Limits and layout -----------------------------------------------------------------------------

LOGFONT TCurvedText::workingFont(const TXY& xy) const {
  // Sizes go from dots at 720 dpi through label units to the dots of xy: a PtSizeY of 120 is a
  // sixth of an inch, about 50 dots at 300 dpi. The height is negative because GDI then takes it
  // as the character height without internal leading, and a width of 0 lets GDI choose the natural
  // width.
  const TXY t720 = textconv::Make720();
  LOGFONT font = LogFont;
  font.lfHeight = -xy.LPtoDP(t720.DPtoLP(PtSizeY, false), false);
  font.lfWidth = PtSizeX == 0 ? 0 : xy.LPtoDP(t720.DPtoLP(PtSizeX, true), true);
  // Characters are measured along a straight horizontal line, whatever turn LogFont holds.
  font.lfEscapement = font.lfOrientation = 0;
  return font;
}

void TCurvedText::GetLimits() {
  // The text's lookup turns a TrueType text freely; a curved text turns by quarters.
  const int quarters = GetRotation90();
  // The quarters have to be read before this call and put back after it, together with RotateFlag.
  TText::GetLimits();
  RotateFlag = kAllQuarters;
  Rotation = quarters;
  if (!Label)
    return;
  LabelPrinterDC printer(*Label);
  TDC& dc = printer.dc();
  dc.SelectObject(TFont(workingFont(Label->GetPrinterXY())));
  const int height = dc.GetTextExtent(QStringView(u"A")).cy;
  dc.RestoreFont();
  ResizeData.nAxisUnit = kAxisUnitPrinterDots;
  // With an "A" 50 dots high no side may be shorter than 150 dots. The steps below are derived
  // from these axes, so the minimum has to be set first.
  ResizeData.AxisX.nMin = ResizeData.AxisY.nMin = kHeightsPerSide * height;
  ResizeData.StepsX.Setup(ResizeData.AxisX, kAxisUnitPrinterDots);
  ResizeData.StepsY.Setup(ResizeData.AxisY, kAxisUnitPrinterDots);
  bNeedsUpdate = true;
}

// GetLimits sets bNeedsUpdate again, so the flag is cleared only at the end. DisplayText must be
// filled before measureCharacters, which reads it. Status goes back to valid here without a test
// of the arc; that test is made by IsInvalid.
void TCurvedText::Update() {
  GetLimits();
  TText::Update();
  if (Status != kStatusNotShowing)
    Status = kStatusValid;
  DisplayText = TVoraContents(DisplayContents.GetWide());
  if (Label) {
    LabelPrinterDC printer(*Label);
    measureCharacters(printer.dc());
  }
  bNeedsUpdate = false;
  updateGroup();
}

// Fills pCharExtents with running widths in printer dots: entry i is the width of the first i + 1
// characters. The extra entry stays 0 and keeps the vector from being empty even for an empty
// text, so an empty vector means "not measured yet" to IsInvalid. Needs a Label once there is
// text.
void TCurvedText::measureCharacters(TDC& printer) {
  const QString text = DisplayText.GetWide();
  pCharExtents.assign(static_cast<size_t>(text.size()) + 1, 0);
  if (text.isEmpty())
    return;
  printer.SelectObject(TFont(workingFont(Label->GetPrinterXY())));
  TSize size;
  printer.GetTextExtentExPoint(QStringView(text), -1, nullptr, pCharExtents.data(), size);
  printer.RestoreFont();
}

// The last character's running width is already that of the whole text; SpacingX is added once per
// gap. Five characters 400 units wide with a spacing of 10 give 440. An empty or unmeasured text
// gives 0 before Label is used.
int32_t TCurvedText::printedWidth() const {
  const int characters = static_cast<int>(DisplayText.GetWide().size());
  if (characters == 0 || pCharExtents.size() < static_cast<size_t>(characters))
    return 0;
  const int32_t width = Label->GetPrinterXY().DPtoLP(pCharExtents[static_cast<size_t>(characters) - 1], true);
  return width + static_cast<int32_t>((characters - 1) * SpacingX);
}

// Sums the straight pieces between neighbouring Points, so fewer than two points give 0.
double TCurvedText::ArcLength() const {
  double length = 0;
  for (size_t i = 1; i < Points.size(); ++i)
    length += DistanceBetween2Pts(Points[i], Points[i - 1]);
  return length;
}

// --- Fit test and values ---------------------------------------------------------------------------

bool TCurvedText::IsInvalid() {
  // The text's own reasons come first and keep their ErrorText. Without a Label there is nothing
  // to measure with, and the arc is not held against the text.
  if (TText::IsInvalid())
    return true;
  if (!Label)
    return false;
  LabelPrinterDC printer(*Label);
  TDC& dc = printer.dc();
  const TXY& tp = Label->GetPrinterXY();
  dc.SelectObject(TFont(workingFont(tp)));
  const int32_t half = tp.DPtoLP(dc.GetTextExtent(QStringView(DisplayText.GetWide())).cy, false) / 2;
  dc.RestoreFont();
  // The path is laid in the box drawn in by half the text height on each side: for a height of 40,
  // a box from 0 to 400 becomes 20 to 380. The arc tested is therefore shorter than one along Rect
  // itself.
  const TLRect box(Rect.left + half, Rect.top + half, Rect.right - half, Rect.bottom - half);
  GetAnglePoints(dc, box, nStartAngle, nTextAngle);
  if (pCharExtents.empty())
    measureCharacters(dc);
  // Both lengths are in label units; a text exactly as long as the arc still fits.
  if (ArcLength() - printedWidth() >= 0)
    return false;
  ErrorText = ResourceText(kTextOffArc).toUtf8();
  return true;
}

bool TCurvedText::SetCurrentValue(const TVoraContents& value, int stamp, int page) {
  // The lambda answers true only for a text too long for its arc, recognised by its message; a
  // value invalid for another reason sets Status but is not refused by it. The message must be
  // converted just as in IsInvalid, or the comparison would fail.
  return setValueUnlessRefused(value, stamp, page, [this] {
    if (IsInvalid())
      Status = kStatusInvalid;
    return Status == kStatusInvalid && ErrorText == ResourceText(kTextOffArc).toUtf8();
  }, kTextOffArc, TVoraContents());
}

void TCurvedText::CreateObjectBitmap(TDC* dc, const TRect& area, bool forPrint, bool brighten) {
  // Calls with forPrint false do nothing, so dc and area are left untouched then.
  if (forPrint)
    TObject::CreateObjectBitmap(dc, area, forPrint, brighten);
}

// --- Interactive changes ---------------------------------------------------------------------------

void TCurvedText::MoveBy(const TLSize& offset) {
  TObject::MoveBy(offset);
  bNeedsUpdate = true;
}

void TCurvedText::ResizeBy(const TLSize& offset) {
  TLSize change = offset;
  // Shift with an even handle makes the box square: the height change is worked out from dx and
  // the saved sides, and offset.cy is ignored. A saved box of 300 by 200 pulled by handle 8 with
  // dx 20 gets the change (20, 120), which makes 320 by 320. Handle 4 ignores dx as well and
  // brings the height to the width.
  if (KeyState::IsShiftHeld() && ResizeHandle % 2 == 0) {
    const int32_t w = SavedRect.Width();
    const int32_t h = SavedRect.Height();
    const int32_t dx = offset.cx;
    switch (ResizeHandle) {
    case 0: change = TLSize(dx, dx + h - w); break;
    case 2: change = TLSize(dx, h - dx - w); break;
    case 4: change = TLSize(0, w - h); break;
    case 6: change = TLSize(dx, w - dx - h); break;
    default: change = TLSize(dx, dx + w - h); break;
    }
  }
  TObject::ResizeBy(change);
  bNeedsUpdate = true;
}

void TCurvedText::Rotate(const TLRect& area) {
  TObject::Rotate(area);
  bNeedsUpdate = true;
}

// --- Geometry ----------------------------------------------------------------------------------------

double TCurvedText::DistanceBetween2Pts(TPoint a, TPoint b) {
  // The squares are summed in 32 bits, as the stored layouts were measured.
  const uint32_t dx = static_cast<uint32_t>(a.x - b.x);
  const uint32_t dy = static_cast<uint32_t>(a.y - b.y);
  const auto sum = static_cast<int32_t>(dx * dx + dy * dy);
  return sum < 0 ? 0 : std::sqrt(static_cast<double>(sum));
}

// The angle is in radians, counter-clockwise from the right; the distance is negated for y because
// y grows downwards. From (100, 100), 50 units at pi / 2 lead to (100, 50). Fractions are cut
// towards zero.
TPoint TCurvedText::GetPtAtDistAndAngleFromPt(TPoint p, int distance, double angle) {
  return TPoint(p.x + static_cast<int32_t>(std::trunc(std::cos(angle) * distance)),
                p.y + static_cast<int32_t>(std::trunc(std::sin(angle) * -distance)));
}

// A t of 0 gives a and 1 gives b; between 10 and 20, 0.25 gives 12.5, cut to 12. Values outside 0
// to 1 are not clamped and go beyond the ends.
TPoint TCurvedText::PtBetween2Pts(TPoint a, TPoint b, double t) {
  const auto between = [t](int32_t from, int32_t to) {
    return from == to ? to : static_cast<int32_t>(std::trunc(from + (to - from) * t));
  };
  return TPoint(between(a.x, b.x), between(a.y, b.y));
}

// Gives the direction from a to b in the same sense as GetPtAtDistAndAngleFromPt takes it, with
// negative results of atan2 moved up by a full turn: from (0, 0) to (10, 10) is 7 pi / 4. Points
// on one vertical are settled first, and two equal points give pi / 2.
double TCurvedText::GetAnglePt2FromPt1(TPoint a, TPoint b) {
  if (a.x == b.x)
    return b.y - a.y <= 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
  const double angle = std::atan2(static_cast<double>(a.y - b.y), static_cast<double>(b.x - a.x));
  return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}
