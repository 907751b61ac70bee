// Drawing a curved text: the ellipse arc over the object's rectangle flattened into points (label
// units), the characters placed along it by their measured advances with a font turned to the arc at
// each one, the guide ellipse of a selected text, and the outline form for printers that only cut.

#include "text/TCurvedText.h"

#include "label/TLabel.h"
#include "platform/GdiObjects.h"
#include "platform/TColor.h"
#include "platform/TDC.h"
#include "platform/TMemoryDC.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Turns the arc into a polyline in the Points member and then walks that polyline to put down one
// character at a time. Show drives it: GetAnglePoints fills Points, TextAlongEllipse reads them,
// and AngledCharOut draws each character. Points must therefore match the current rectangle and
// angles before any text is placed. Positions stay in label units until AngledCharOut converts
// them to device units.
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
// The characters stand this share of the text's height off the arc.
constexpr double kAcrossShare = 0.75;

}  // namespace

// Leaves at once without a label, whose coordinate mapping everything here needs. The working font
// is selected first because the text height measured with it sets how far the arc is inset.
void TCurvedText::Show(TDC& dc, const TLRect& /*area*/) {
  if (!Label)
    return;
  const TXY& xy = Label->GetCurrentXY();
  const TRect device = deviceRectOf(Rect);
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(TRect(device.left - 1, device.top - 1, device.right + 1, device.bottom + 1));
  const LOGFONT font = workingFont(xy);
  dc.SelectObject(TFont(font));
  const QString text = DisplayText.GetWide();
  // While copying, neither the guide nor the points are made anew, so the text follows the Points
  // already held.
  if (!Label->IsCopying()) {
    const int deviceHeight = dc.GetTextExtent(QStringView(text)).cy;
    const int32_t half = xy.DPtoLP(deviceHeight, false) / 2;
    const TLSize scroll = xy.DPtoLP(Label->GetScrollerSize());
    const TLRect box(Rect.left - scroll.cx + half, Rect.top - scroll.cy + half, Rect.right - scroll.cx - half,
                     Rect.bottom - scroll.cy - half);
    if (SelState == Selected || SelState == Moving || SelState == Resizing) {
      const int inset = deviceHeight / 2;
      dc.SelectObject(TPen(TColor::Black, 1, Gdi::PS_DASH));
      dc.SelectStockObject(Gdi::NULL_BRUSH);
      dc.Ellipse(TRect(device.left + inset, device.top + inset, device.right - inset, device.bottom - inset));
      dc.RestorePen();
      dc.RestoreBrush();
    }
    GetAnglePoints(dc, box, nStartAngle, nTextAngle);
  }
  const TColor oldColor = dc.SetTextColor(GetColor());
  if (bMaxCutShow)
    drawRecordedOutline(dc, TPen(GetColor(), 2), [&](TDC& memory) { TextAlongEllipse(memory, font, text); });
  else
    TextAlongEllipse(dc, font, text);
  dc.SetTextColor(oldColor);
  dc.RestoreFont();
  dc.RestoreDC(saved);
  // Runs after RestoreDC, so the clip to this object's rectangle no longer applies to what the
  // base class draws.
  TObject::Show(dc, Rect);
}

void TCurvedText::MaxCutOnlyShow(TDC& dc, const TLRect& area) {
  // The flag lives only for this one call: Show reads it to choose between outline and plain text,
  // and later calls must find it false.
  bMaxCutShow = CanPerformMaxCutOnlyShow();
  Show(dc, area);
  bMaxCutShow = false;
}

// The arc is recorded on a scratch context compatible with dc, in the caller's label units, so that a
// path the caller records on dc is left alone.
int TCurvedText::GetAnglePoints(TDC& dc, const TLRect& box, double startAngle, double textAngle) {
  TMemoryDC scratch(&dc);
  scratch.SetArcDirection(bCounterClockwise ? Gdi::AD_COUNTERCLOCKWISE : Gdi::AD_CLOCKWISE);
  const int q = GetRotation90();
  // With start angle 0 and q 0 this gives 270 counterclockwise and 90 clockwise; the opposite sign
  // of side then makes both begin at the left end of the ellipse. A larger start angle moves on
  // from there in the drawing direction.
  double theta = bCounterClockwise ? startAngle + 90.0 * q + 270 : startAngle + 90 - 90.0 * q;
  if (theta > 360)
    theta -= 360;
  double phi = theta + textAngle;
  if (phi > 360)
    phi -= 360;
  const int32_t cx = box.left + box.Width() / 2;
  const int32_t cy = box.top + box.Height() / 2;
  // Arc takes only the direction of its two end points, so the larger box side is simply a radius
  // that reaches outside the ellipse.
  const double g = std::max(box.Width(), box.Height());
  const double side = bCounterClockwise ? 1 : -1;
  const auto radial = [&](double degrees) {
    const double a = degrees * kRadiansPerDegree;
    return TPoint(static_cast<int32_t>(std::trunc(cx + side * g * std::sin(a))),
                  static_cast<int32_t>(std::trunc(cy + g * std::cos(a))));
  };
  Points.clear();
  scratch.BeginPath();
  scratch.Arc(TRect(box.left, box.top, box.right, box.bottom), radial(theta), radial(phi));
  scratch.EndPath();
  // Without flattening, GetPath would return Bézier control points, which do not lie on the arc.
  scratch.FlattenPath();
  const int count = scratch.GetPath(nullptr, nullptr, 0);
  if (count <= 0)
    return count;
  Points.resize(static_cast<size_t>(count));
  std::vector<uint8_t> types(static_cast<size_t>(count));
  scratch.GetPath(Points.data(), types.data(), count);
  return count;
}

// Walks the polyline by distance: s is the running length, and each character is placed by its
// middle and turned to the segment found there. It selects the font and background mode itself,
// since dc may be the recording context of the outline form.
void TCurvedText::TextAlongEllipse(TDC& dc, const LOGFONT& font, const QString& text) {
  const int characters = static_cast<int>(text.size());
  if (Points.size() < 3 || characters == 0 || pCharExtents.size() < static_cast<size_t>(characters))
    return;
  const unsigned oldAlign = dc.SetTextAlign(Gdi::TA_LEFT | (bCounterClockwise ? Gdi::TA_TOP : Gdi::TA_BOTTOM));
  dc.SelectObject(TFont(font));
  const int oldMode = dc.SetBkMode(Gdi::TRANSPARENT);
  const TXY& xy = Label->GetCurrentXY();
  const TXY& tp = Label->GetPrinterXY();
  const TSize extent = dc.GetTextExtent(QStringView(text));
  const double height = xy.DPtoLP(extent.cy, false);
  const int across = static_cast<int>(std::trunc((bCounterClockwise ? -kAcrossShare : kAcrossShare) * height));
  std::vector<double> along(Points.size(), 0);
  for (size_t i = 1; i < Points.size(); ++i)
    along[i] = along[i - 1] + DistanceBetween2Pts(Points[i], Points[i - 1]);
  const double arc = along.back();
  const double width = xy.DPtoLP(extent.cx, true) + static_cast<double>(characters - 1) * SpacingX;
  double s = 0;
  // For an arc of 1000 and a width of 400, s starts at 600 for 3, at 300 for 2 and at 0 otherwise.
  // Text wider than the arc also starts at 0.
  if (Justification == 3)
    s = std::max(0.0, std::trunc(arc - width));
  else if (Justification == 2)
    s = std::max(0.0, std::trunc((arc - width) * 0.5));
  const size_t last = Points.size() - 1;
  size_t i = 1;
  for (int k = 0; k < characters; ++k) {
    // The extents are cumulative printer dots: 30, 50, 75 mean characters of 30, 20 and 25 dots.
    // Hence the printer's mapping, not the screen's, converts them.
    const int dots = pCharExtents[static_cast<size_t>(k)] - (k > 0 ? pCharExtents[static_cast<size_t>(k) - 1] : 0);
    const int32_t advance = tp.DPtoLP(dots, true) + static_cast<int32_t>(SpacingX);
    const int32_t half = advance / 2;
    s += half;
    bool beyond = false;
    while (s > along[i]) {
      // Once the walk reaches the last point's index, this character and the rest of the text are
      // left out.
      if (++i >= last) {
        beyond = true;
        break;
      }
    }
    if (beyond)
      break;
    const TPoint& from = Points[i - 1];
    const TPoint& to = Points[i];
    // Testing for equality first also keeps a segment of zero length from dividing zero by zero.
    const TPoint at = s == along[i] ? to : PtBetween2Pts(from, to, (s - along[i - 1]) / (along[i] - along[i - 1]));
    AngledCharOut(dc, font, at, text[k], GetAnglePt2FromPt1(from, to), -half, across);
    s += half;
  }
  dc.SetBkMode(oldMode);
  dc.RestoreFont();
  dc.SetTextAlign(oldAlign);
}

// Converts radians to tenths of a degree, in whole degrees: 200 degrees becomes -160 and returns
// -1600. The result is never 0; a level direction gives 10.
int TCurvedText::CharEscapement(double angle) {
  int degrees = static_cast<int>(std::trunc(angle * 180 / std::numbers::pi));
  if (degrees > 180)
    degrees -= 360;
  if (degrees == 0)
    degrees = 1;
  return 10 * degrees;
}

// Shifts the point along the tangent, then at right angles to it, before drawing. The caller
// passes minus half the advance, which centres the left-aligned character on its point.
void TCurvedText::AngledCharOut(TDC& dc, const LOGFONT& font, TPoint at, QChar ch, double angle, int along,
                                int across) {
  LOGFONT turned = font;
  // GDI's compatible graphics mode needs both angles equal, and the TrueType-only precision keeps
  // out raster fonts, which cannot be turned freely.
  turned.lfEscapement = turned.lfOrientation = CharEscapement(angle);
  turned.lfOutPrecision = Gdi::OUT_TT_ONLY_PRECIS;
  dc.SelectObject(TFont(turned));
  TPoint p = at;
  if (along < 0)
    p = GetPtAtDistAndAngleFromPt(p, -along, angle + std::numbers::pi);
  else if (along > 0)
    p = GetPtAtDistAndAngleFromPt(p, along, angle);
  if (across < 0)
    p = GetPtAtDistAndAngleFromPt(p, -across, angle + std::numbers::pi / 2);
  else if (across > 0)
    p = GetPtAtDistAndAngleFromPt(p, across, angle - std::numbers::pi / 2);
  dc.TextOut(Label->GetCurrentXY().LPtoDP(TLPoint(p.x, p.y)), QStringView(&ch, 1));
  dc.RestoreFont();
}
