// What every object adds when it is drawn in the design view (the frame of a moved or resized object,
// the markers and the name captions), the selection handles, hit tests, the colour, brush and pen
// rules that make invalid and moving objects look alike for every kind, the status-bar description,
// the multiband check and outline-only drawing.

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "functions/TExternalOpProvider.h"
#include "functions/TExternalOperator.h"
#include "label/TLabel.h"
#include "objects/ObjectMarks.h"
#include "objects/TGroup.h"
#include "objects/TObject.h"
#include "outside/common/TMyUIHandle.h"
#include "platform/CodePages.h"
#include "platform/GdiObjects.h"
#include "platform/TColor.h"
#include "platform/TDC.h"
#include "variables/TVar.h"

#include <algorithm>

namespace {

constexpr TColor kRed(255, 0, 0);
constexpr TColor kOrange(255, 128, 0);
constexpr int kFixedContentsText = 7573;
constexpr int kVariableText = 7574;
// "Contents from %s" with the name of the plug-in provider.
constexpr int kProviderContentsText = 1370;
constexpr int kInvalidText = 7576;
constexpr int kNotPrintedText = 7577;
constexpr int kOverBandsText = 9223;
constexpr int kCaptionHeight = 15;
constexpr int kMarkerSize = 16;


// Adds in int and stops at 255, so 200 + 191 gives 255 instead of wrapping.
uint8_t Lighter(uint8_t channel, int add) { return static_cast<uint8_t>(std::min(channel + add, 255)); }

// Path point types of GetPath.
constexpr uint8_t kCloseFigure = 1;
constexpr uint8_t kLineTo = 2;
constexpr uint8_t kBezierTo = 4;
// Equals kLineTo and kBezierTo together, so a move has to be compared as a whole value and not
// tested bit by bit.
constexpr uint8_t kMoveTo = 6;

}  // namespace

bool TObject::atPrinterResolution() const { return Label && Label->IsPrinterTransformCurrent(); }

bool TObject::outsideLabel() const { return Label && !Label->GetLabelRect().Contains(Rect); }

// Marks belong to the resting design view: none in preview, in production or at printer
// resolution, and none while the object is moved, resized or edited in place.
bool TObject::designMarksWanted() const {
  return Label && !Label->GetPreviewFlag() && !Label->GetProduction() && !atPrinterResolution() &&
         (SelState == NotSelected || SelState == Selected);
}

// Converts logical to device coordinates, then takes off the scroll offset. Without a label the
// rectangle is a default one.
TRect TObject::deviceRectOf(const TLRect& rect) const {
  if (!Label)
    return TRect();
  TRect r = Label->GetCurrentXY().LPtoDP(rect);
  const TSize scroll = Label->GetScrollerSize();
  return TRect(r.left - scroll.cx, r.top - scroll.cy, r.right - scroll.cx, r.bottom - scroll.cy);
}

// At printer resolution the true colour is used whatever the status. On screen the first match
// wins: invalid, not showing, moving or resizing, then edited in place beyond the label's edge.
TColor TObject::GetColor() const {
  if (atPrinterResolution() && SelState != EditedInPlace)
    return Color;
  if (Status == kStatusInvalid)
    return kRed;
  if (Status == kStatusNotShowing)
    return kOrange;
  // Squeezes each channel into 92 to 177, so black becomes a mid grey and white (255 / 3 + 92)
  // becomes 177.
  if (SelState == Moving || SelState == Resizing)
    return TColor(Color.Red() / 3 + 92, Color.Green() / 3 + 92, Color.Blue() / 3 + 92);
  if (SelState == EditedInPlace && outsideLabel())
    return kRed;
  return Color;
}

// Applies the same warning colours as GetColor to a given fill colour, but does not pale it during
// a move or resize.
TColor TObject::GetFillColor(TColor color) const {
  if (!atPrinterResolution() || SelState == EditedInPlace) {
    if (Status == kStatusInvalid)
      return kRed;
    if (Status == kStatusNotShowing)
      return kOrange;
    if (SelState == EditedInPlace && outsideLabel())
      return kRed;
  }
  return color;
}

// Steps 1 to 3 add less and less, so step 1 is the palest tint: black becomes 191, 127 or 63 in
// each channel. Step 0 is white and other steps return the colour unchanged.
TColor TObject::FillColorPercent(TColor color, int step) const {
  static constexpr int kAdd[] = {0, 191, 127, 63};
  if (step == 0)
    return TColor::White;
  if (step < 1 || step > 3)
    return color;
  return TColor(Lighter(color.Red(), kAdd[step]), Lighter(color.Green(), kAdd[step]), Lighter(color.Blue(), kAdd[step]));
}

// Each style is a single bit; 0 or a combination of bits gives the null brush. Only style 1 passes
// through GetFillColor here, the other styles use the colour as the caller hands it in.
TBrush TObject::FillBrush(TColor color, int style) const {
  switch (style) {
  case 1: return TBrush(GetFillColor(FillColorPercent(color, 0)));
  case 2: return TBrush(color);
  case 4: return TBrush(color, Gdi::HS_BDIAGONAL);
  case 8: return TBrush(color, Gdi::HS_FDIAGONAL);
  case 16: return TBrush(color, Gdi::HS_VERTICAL);
  case 32: return TBrush(color, Gdi::HS_HORIZONTAL);
  case 64: return TBrush(color, Gdi::HS_CROSS);
  case 128: return TBrush(color, Gdi::HS_DIAGCROSS);
  case 256: return TBrush(FillColorPercent(color, 1));
  case 512: return TBrush(FillColorPercent(color, 2));
  case 1024: return TBrush(FillColorPercent(color, 3));
  default: return TBrush::Null();
  }
}

TPen TObject::LineStylePen(TColor color, int width, int style) const {
  if (style == 0)
    return TPen::Null();
  // Style 32 draws a white line, which still turns red or orange through GetFillColor when the
  // status calls for it. PS_INSIDEFRAME keeps a wide line within the shape's bounds.
  if (style == 32)
    return TPen(GetFillColor(TColor::White), width, Gdi::PS_INSIDEFRAME);
  return TPen(GetFillColor(color), width, Gdi::PS_INSIDEFRAME);
}

// Members of a group never take the hit themselves, and an object on another page or side is not
// hit even if its rectangle contains the point.
bool TObject::IsClicked(const TLPoint& point) {
  return Rect.Contains(point) && Label && PageNumber == Label->GetCurrentPage() && Side == Label->GetCurrentSide() &&
         !IsGrouped();
}

void TObject::Select(int on) {
  SelState = on != 0 ? Selected : NotSelected;
  // The group is called only while its state differs, which stops the two from selecting each
  // other without end.
  if (Group && Group->SelState != SelState)
    Group->Select(on);
}

QString TObject::GetInfoString() {
  QString info;
  if (!Variable) {
    info = ResourceText(kFixedContentsText);
  } else if (const TOperator* source = GetContentsSourceProvider()) {
    // A provider that is not registered leaves the object's name.
    const auto* plugin = dynamic_cast<const TExternalOperator*>(source);
    // A source that is no TExternalOperator leaves plugin null and so ends in the same name branch
    // as an unregistered provider.
    const TExternalOpProvider* provider = plugin ? GetExtProvider(CodePages::toWide(plugin->ProviderName)) : nullptr;
    info = provider ? ResourceText(kProviderContentsText).replace(QLatin1String("%s"), provider->CPName)
                    : QStringLiteral(" (") + QString::fromUtf8(Name) + QLatin1Char(')');
  } else if (IsElementCurrentlyFixed(Label, false)) {
    info = ResourceText(kFixedContentsText);
  } else {
    info = ResourceText(kVariableText) + QStringLiteral(": ") + QString::fromUtf8(Variable->LongName);
  }
  return info + statusInfo();
}

QString TObject::statusInfo() const {
  if (Status == kStatusInvalid)
    return QStringLiteral(" / ") + ResourceText(kInvalidText) + QStringLiteral(": ") + QString::fromUtf8(ErrorText);
  if (Status == kStatusNotShowing)
    return QStringLiteral(" / ") + ResourceText(kNotPrintedText);
  return {};
}

// Fills ErrorText only when the check fails; Status is left to the caller.
bool TObject::IsInvalid() {
  if (!IsInternalStrechedOverMultiband())
    return false;
  ErrorText = ResourceText(kOverBandsText).toUtf8();
  return true;
}

bool TObject::IsInternalStrechedOverMultiband() {
  const int kind = GetPrintKind();
  // Pictures may cross bands, and so may an inverse object that is not internal.
  if (kind == KindPicture || (kind == KindInverse && !IsInternal()))
    return false;
  if (!Label || !Label->IsMultiband() || Label->GetBandCount() <= 1)
    return false;
  const int n = Label->GetBandCount();
  const int32_t gap = Label->GetBandGap();
  const bool alongHeight = Label->IsLandscape();
  const int32_t length = alongHeight ? Label->GetHeight() : Label->GetWidth();
  // Neighbouring bands overlap by the gap, because start advances by band - gap. With 3 bands, gap
  // 10 and length 280, a band is (2 * 10 + 280) / 3 = 100 long and the bands start at 0, 90 and
  // 180, the last ending at 280.
  const int32_t band = ((n - 1) * gap + length) / n;
  int touched = 0;
  int32_t start = 0;
  for (int j = 0; j < n; ++j, start += band - gap) {
    const TLRect area = alongHeight ? TLRect(0, start, Label->GetWidth(), start + band)
                                    : TLRect(start, 0, start + band, Label->GetHeight());
    if (area.Touches(Rect))
      ++touched;
  }
  return touched > 1;
}

bool TObject::CanPerformMaxCutOnlyShow() const {
  return Label && Label->GetProduction() && !Label->GetPrintState().IsSimulation();
}

void TObject::MaxCutOnlyShow(TDC& dc, const TLRect& area) { Show(dc, area); }

// Replays a path as lines and curves with the pen selected in dc. figureStart remembers the last
// move, because a closing point needs an explicit line back to it.
void TObject::DrawMaxObject(TDC& dc, const TPoint* points, const uint8_t* types, int count) {
  TPoint figureStart;
  for (int i = 0; i < count; ++i) {
    const uint8_t kind = types[i] & ~kCloseFigure;
    const bool close = (types[i] & kCloseFigure) != 0;
    if (types[i] == kMoveTo) {
      dc.MoveTo(points[i]);
      figureStart = points[i];
    } else if (kind == kLineTo) {
      dc.LineTo(points[i]);
      // The close flag sits on the last point of a figure, so the closing line follows that
      // point's own line.
      if (close)
        dc.LineTo(figureStart);
    } else if (kind == kBezierTo && i + 2 < count) {
      // The types are passed on without the close flag, since the closing line is drawn separately
      // below.
      const uint8_t bezier[3] = {kBezierTo, kBezierTo, kBezierTo};
      dc.PolyDraw(points + i, bezier, 3);
      if (types[i + 2] & kCloseFigure)
        dc.LineTo(figureStart);
      // Skips the other two points of the curve; the loop's own step passes the first.
      i += 2;
    }
  }
}

// Draws the tracking frame of a moved or resized object, then the markers and captions. A grouped
// object being moved gets no frame of its own.
void TObject::Show(TDC& dc, const TLRect& /*area*/) {
  if (atPrinterResolution() && SelState != EditedInPlace)
    return;
  const TRect device = deviceRect();
  if (SelState == Moving && !IsGrouped())
    TMyUIHandle(Inflated(device, 1, 1), 2, 5, 255).Paint(dc);
  else if (SelState == Resizing)
    TMyUIHandle(Inflated(device, 1, 1), 11, 5, ResizeFlag).Paint(dc);
  // Markers line up leftwards from the bottom right corner and MarkerOffset is the width already
  // used, so each drawing must start from 0.
  MarkerOffset = 0;
  if (!designMarksWanted())
    return;
  showMarkers(dc, device);
  showCaptions(dc, device);
}

void TObject::showMarkers(TDC& dc, const TRect& device) {
  // A selected object gets no status frame. Pen and brush are put back by RestoreDC.
  auto frame = [&](TColor color, uint32_t style) {
    if (IsSelected())
      return;
    dc.SaveDC();
    dc.SelectObject(TPen(color, 1, style));
    dc.SelectObject(TBrush::Null());
    dc.Rectangle(Inflated(device, 1, 1));
    dc.RestoreDC();
  };
  // An object 40 wide that already carries the 32 wide counter marker would need 32 + 16 = 48, so
  // the lock picture is left out; its dashed frame is still drawn.
  auto fits = [&] { return device.Width() >= MarkerOffset + kMarkerSize && device.Height() >= kMarkerSize; };
  auto place = [&](const QImage& mark) {
    const int32_t x = device.right - MarkerOffset - kMarkerSize;
    dc.DrawImage(TRect(x, device.bottom - kMarkerSize, x + kMarkerSize, device.bottom), mark);
    MarkerOffset += kMarkerSize;
  };
  if (DeskTop.bViewPrinterCounters && Variable && bPrinterVariable) {
    // Asks for at least 32 by 16, so that the 8 high marker covers no more than half the height.
    if (device.Width() > 31 && device.Height() / 2 > 7) {
      dc.DrawImage(TRect(device.right - 32, device.bottom - 8, device.right, device.bottom), CounterBmp());
      MarkerOffset = 32;
    }
    frame(TColor(0, 255, 0), Gdi::PS_DOT);
  }
  if (DeskTop.bViewLocked && bLocked && !IsGrouped()) {
    if (fits())
      place(MultiBmp().copy(kLockCell * kMultiBmpCell, 0, kMultiBmpCell, kMultiBmpCell));
    frame(TColor::Black, Gdi::PS_DASH);
  }
  if (ContentsSource == kRFIDContents && fits())
    place(RFIDBmp());
}

void TObject::showCaptions(TDC& dc, const TRect& device) {
  // A rich text variable does not bring up a caption by itself, but its name still appears beside
  // the object name when both views are on.
  const bool variableNames = DeskTop.bViewVariableNames && Variable && Variable->InputType != InputRichText;
  if (variableNames || DeskTop.bViewObjectNames) {
    QString caption;
    if (DeskTop.bViewObjectNames && DeskTop.bViewVariableNames && Variable)
      caption = QString::fromUtf8(Name) + QStringLiteral(" - ") + QString::fromUtf8(Variable->LongName);
    else if (DeskTop.bViewObjectNames)
      caption = QString::fromUtf8(Name);
    else
      caption = QString::fromUtf8(Variable->LongName);
    showCaption(dc, device, caption);
  }
  // A database field shows its name whatever the view settings are.
  if (Variable && Variable->InputType == InputDatabaseField)
    showCaption(dc, device, QString::fromUtf8(Variable->LongName));
}

// Tries font heights from 15 down to 3 until the caption fits the object. If none fits, nothing is
// drawn and the result is false.
bool TObject::showCaption(TDC& dc, const TRect& device, const QString& caption) {
  LOGFONT font = CaptionFont;
  TSize extent;
  for (font.lfHeight = kCaptionHeight; font.lfHeight > 2; --font.lfHeight) {
    dc.SelectObject(TFont(font));
    extent = dc.GetTextExtent(caption);
    // The 8 and 4 are the margins of the box, which is inflated by 4 and 2 on each side of the
    // text below.
    if (extent.cx + 8 <= device.Width() && extent.cy + 4 <= device.Height())
      break;
  }
  // Only a loop that ran out without a fit gets down to height 2.
  if (font.lfHeight <= 2) {
    dc.RestoreFont();
    return false;
  }
  const int32_t left = (device.left + device.right - extent.cx) / 2;
  const int32_t top = (device.top + device.bottom - extent.cy) / 2;
  const TRect text(left, top, left + extent.cx, top + extent.cy);
  const TRect box = Inflated(text, 4, 2);
  dc.SaveDC();
  dc.FillRect(box, TBrush(TColor::White));
  dc.SelectObject(TPen(TColor(0, 0, 255), 1, Gdi::PS_SOLID));
  dc.SelectObject(TBrush(TColor(255, 255, 0)));
  dc.RoundRect(Inflated(box, -2, -1), TSize(4, 4));
  dc.SetBkMode(Gdi::TRANSPARENT);
  dc.TextOut(TPoint(box.left + 3, box.top + 1), caption);
  dc.RestoreDC();
  // The font was selected before SaveDC, so RestoreDC alone would leave the caption font in place.
  dc.RestoreFont();
  return true;
}

void TObject::ShowSel(TDC& dc, const TLRect& /*area*/) {
  if (atPrinterResolution() || IsGrouped() || SelState != Selected)
    return;
  // GetRotAnchor gives the anchor as it lies on the turned object, so the marked handle matches
  // what the user sees.
  TMyUIHandle(Inflated(deviceRect(), 1, 1), 11, 5, ResizeFlag, GetRotAnchor()).Paint(dc);
}

// Continues the row of markers at MarkerOffset, so it has to run after Show, which resets that
// offset. The cell is left out when it would take more than half the height; the dotted frame does
// not depend on it.
void TObject::showPrinterElementMark(TDC& dc, const TRect& device) {
  if (device.Width() >= MarkerOffset + kMultiBmpCell && device.Height() / 2 >= kMultiBmpCell) {
    const int32_t x = device.right - MarkerOffset - kMultiBmpCell;
    dc.DrawImage(TRect(x, device.bottom - kMultiBmpCell, x + kMultiBmpCell, device.bottom),
                 MultiBmp().copy(0, 0, kMultiBmpCell, kMultiBmpCell));
    MarkerOffset += kMultiBmpCell;
  }
  if (SelState == NotSelected) {
    dc.SaveDC();
    dc.SelectObject(TPen(TColor(0, 255, 0), 1, Gdi::PS_DOT));
    dc.SelectObject(TBrush::Null());
    dc.Rectangle(Inflated(device, 1, 1));
    dc.RestoreDC();
  }
}
