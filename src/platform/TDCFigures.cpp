// Drawing of figures on TDC: lines, curves, shapes, filled rectangles and pixels in the pen, brush
// and mix mode of the device context, and the path that records figures between BeginPath and
// EndPath.

#include "platform/TDC.h"

#include "platform/NearestPoint.h"
#include "platform/PixelLine.h"

#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kKappa = 0.5522847498;  // control-point distance of a quarter ellipse as a Bézier

// Composition modes of the mix modes; the colour forced for R2_BLACK and R2_WHITE.
struct Mix {
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  std::optional<QColor> color{};
  // False for R2_NOP, where Emit returns success before it touches the painter.
  bool draws = true;
};

// Shared by the fill, the stroke and ApplyRop2, so that colour and composition mode agree. Black
// and white are forced as colours under plain SourceOver and thus need no raster operations.
// R2_COPYPEN and unknown values reach the default and draw plainly.
Mix MixOf(int rop2) {
  using CM = QPainter::CompositionMode;
  switch (rop2) {
  case Gdi::R2_BLACK:
    return {CM::CompositionMode_SourceOver, QColor(Qt::black)};
  case Gdi::R2_WHITE:
    return {CM::CompositionMode_SourceOver, QColor(Qt::white)};
  case Gdi::R2_NOP:
    return {CM::CompositionMode_SourceOver, std::nullopt, false};
  case Gdi::R2_NOT:
    return {CM::RasterOp_NotDestination};
  case Gdi::R2_XORPEN:
    return {CM::RasterOp_SourceXorDestination};
  case Gdi::R2_NOTXORPEN:
    return {CM::RasterOp_NotSourceXorDestination};
  case Gdi::R2_MASKPEN:
    return {CM::RasterOp_SourceAndDestination};
  case Gdi::R2_MERGEPEN:
    return {CM::RasterOp_SourceOrDestination};
  case Gdi::R2_NOTCOPYPEN:
    return {CM::RasterOp_NotSource};
  case Gdi::R2_NOTMERGEPEN:
    return {CM::RasterOp_NotSourceAndNotDestination};
  case Gdi::R2_NOTMASKPEN:
    return {CM::RasterOp_NotSourceOrNotDestination};
  case Gdi::R2_MASKNOTPEN:
    return {CM::RasterOp_NotSourceAndDestination};
  case Gdi::R2_MASKPENNOT:
    return {CM::RasterOp_SourceAndNotDestination};
  case Gdi::R2_MERGENOTPEN:
    return {CM::RasterOp_NotSourceOrDestination};
  case Gdi::R2_MERGEPENNOT:
    return {CM::RasterOp_SourceOrNotDestination};
  default:
    return {};
  }
}

// The 8 x 8 hatch patterns, aligned to the device origin as GDI aligns them.
bool HatchPixel(int hatch, int x, int y) {
  // x and y run from 0 to 7 within the tile. The forward diagonal falls from (0, 0) to (7, 7), the
  // backward one rises from (0, 7) to (7, 0), so both join up with the neighbouring tiles.
  const bool horizontal = y == 4, vertical = x == 4;
  const bool forward = x == y, backward = x + y == 7;
  switch (hatch) {
  case Gdi::HS_HORIZONTAL:
    return horizontal;
  case Gdi::HS_VERTICAL:
    return vertical;
  case Gdi::HS_FDIAGONAL:
    return forward;
  case Gdi::HS_BDIAGONAL:
    return backward;
  case Gdi::HS_CROSS:
    return horizontal || vertical;
  case Gdi::HS_DIAGCROSS:
    return forward || backward;
  default:
    return false;
  }
}

// Lengths alternate between dash and gap, so their number must stay even. They must also stay
// whole, since StrokePixels turns them into ints. An empty list means a solid line, also for
// PS_INSIDEFRAME.
QList<qreal> DashPattern(uint32_t style) {
  switch (style) {
  case Gdi::PS_DASH:
    return {18, 6};
  case Gdi::PS_DOT:
    return {3, 3};
  case Gdi::PS_DASHDOT:
    return {9, 6, 3, 6};
  case Gdi::PS_DASHDOTDOT:
    return {9, 3, 3, 3, 3, 3};
  default:
    return {};
  }
}

}  // namespace

void TDC::ApplyRop2(QPainter& p) const {
  const Mix mix = MixOf(state_.rop2);
  // SourceOver works on any engine; the other modes of MixOf are raster operations and are set
  // only where the device supports them. Otherwise the figure is drawn plainly, apart from the
  // case of R2_NOT below.
  if (mix.mode == QPainter::CompositionMode_SourceOver || SupportsRasterOps())
    p.setCompositionMode(mix.mode);
  else if (state_.rop2 == Gdi::R2_NOT && p.paintEngine()->hasFeature(QPaintEngine::BlendModes))
    p.setCompositionMode(QPainter::CompositionMode_Difference);
  else
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// --- drawing of figures ---

QBrush TDC::DeviceBrush(const TBrush& brush) const {
  // FillFigure takes NoBrush as the sign to return without painting, which is how a shape gets an
  // outline alone.
  if (brush.IsNull())
    return Qt::NoBrush;
  const Mix mix = MixOf(state_.rop2);
  const QColor color = mix.color ? *mix.color : DeviceColor(brush.Color()).ToQColor();
  if (brush.Style() != Gdi::BS_HATCHED)
    return QBrush(color);
  // The tile needs an alpha channel, because the gaps stay transparent unless the background mode
  // is OPAQUE.
  QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
  const QColor gap = state_.bkMode == Gdi::OPAQUE ? DeviceColor(state_.bkColor).ToQColor() : QColor(Qt::transparent);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      tile.setPixelColor(x, y, HatchPixel(brush.Hatch(), x, y) ? color : gap);
  // The tile makes this a texture brush, not a solid one, so FillFigure does not take its
  // rectangle shortcut for hatched fills.
  return QBrush(tile);
}

namespace {

// The pixels of a figure that is one upright rectangle with its corners in the order RectFigure
// gives them, or an empty rectangle for any other figure.
QRect UprightRectangle(const GdiPath& figure) {
  const std::vector<TPoint>& pts = figure.Points();
  const std::vector<uint8_t>& types = figure.Types();
  if (pts.size() != 4 || types[0] != Gdi::PT_MOVETO || types[1] != Gdi::PT_LINETO || types[2] != Gdi::PT_LINETO ||
      types[3] != (Gdi::PT_LINETO | Gdi::PT_CLOSEFIGURE))
    return {};
  const TPoint& a = pts[0];
  const TPoint& c = pts[2];
  // The order must be top left, top right, bottom right, bottom left, with a positive width and
  // height. RectFigure turns a box from 10 to 20 into corners at 10 and 19, and the fill then
  // covers pixels 10 to 18; the outline paints 19.
  if (pts[1] != TPoint(c.x, a.y) || pts[3] != TPoint(a.x, c.y) || c.x <= a.x || c.y <= a.y)
    return {};
  // A fill without antialiasing takes the pixels whose centres lie inside.
  return QRect(QPoint(a.x, a.y), QPoint(c.x - 1, c.y - 1));
}

}  // namespace

void TDC::FillFigure(const GdiPath& figure, const QBrush& brush) {
  QPainter* p = painter();
  if (!p || brush.style() == Qt::NoBrush)
    return;
  // Antialiasing would mix edge pixels with the background, and neither the raster operations nor
  // the rectangle shortcut below would match such edges.
  p->setRenderHint(QPainter::Antialiasing, false);
  // Boxes are most of what a label paints: on a picture an upright one is filled as a rectangle,
  // which skips the outline and the scan of a path and covers the same pixels.
  if (brush.style() == Qt::SolidPattern && p->paintEngine()->type() == QPaintEngine::Raster &&
      p->transform().type() == QTransform::TxNone) {
    // The figure is already in device pixels, so this holds only while the painter has no
    // transform. An empty result means another shape, which goes on to the path fill.
    if (const QRect box = UprightRectangle(figure); !box.isEmpty()) {
      p->fillRect(box, brush);
      return;
    }
  }
  QPainterPath path = figure.ToPainterPath();
  path.setFillRule(state_.polyFillMode == Gdi::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  p->fillPath(path, brush);
}

// Draws the outline with the current pen. Thin lines on devices with raster operations go to
// StrokePixels; all others become a Qt path. bounds is used for insideFrame alone and may be empty
// otherwise.
void TDC::StrokeFigure(const GdiPath& figure, bool insideFrame, const TRect& bounds) {
  QPainter* p = painter();
  const TPen& pen = state_.pen;
  if (!p || pen.IsNull())
    return;
  const Mix mix = MixOf(state_.rop2);
  const QColor color = mix.color ? *mix.color : DeviceColor(pen.Color()).ToQColor();
  // The pen width is scaled to device pixels and rounded, with a minimum of 1, so a pen of width 0
  // is still visible. A width of 2 at a scale of 1.5 gives 3.
  const double width = std::max(1.0, std::round(pen.Width() * ScaleX()));
  const QList<qreal> dashes = DashPattern(pen.BaseStyle());
  // Dashes apply to thin pens and to geometric ones; a wide pen that is not geometric is drawn
  // solid.
  const bool styled = !dashes.isEmpty() && (width <= 1 || pen.IsGeometric());
  if (width <= 1 && SupportsRasterOps()) {
    StrokePixels(figure, color, styled ? dashes : QList<qreal>());
    return;
  }
  QPainterPath path = figure.ToPainterPath(0.5);
  if (insideFrame && width > 1 && bounds.Width() > 0 && bounds.Height() > 0) {
    // Keep the whole pen inside the figure's box: the centre line moves in by half the extra width.
    const double inset = (width - 1) / 2;
    // The half pixel matches the offset given to ToPainterPath. For width 5 and bounds from 10 to
    // 30, the inset is 2 and the centre line runs from 12.5 to 28.5; with 2.5 on either side the
    // pen covers pixels 10 to 30 exactly.
    const QRectF outer(bounds.left + 0.5, bounds.top + 0.5, bounds.Width(), bounds.Height());
    const QRectF inner = outer.adjusted(inset, inset, -inset, -inset);
    // If the pen is thicker than the box, nothing is left to squeeze into, and the path keeps its
    // place.
    if (inner.width() > 0 && inner.height() > 0) {
      QTransform squeeze;
      // Qt applies the last of these calls first: the outer corner moves to the origin, the path
      // is scaled, and then it moves to the inner corner.
      squeeze.translate(inner.left(), inner.top());
      squeeze.scale(inner.width() / outer.width(), inner.height() / outer.height());
      squeeze.translate(-outer.left(), -outer.top());
      path = squeeze.map(path);
    }
  }
  // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
  QPen qpen(color, width <= 1 ? 0 : width);
  switch (pen.Style() & Gdi::PS_ENDCAP_MASK) {
  case Gdi::PS_ENDCAP_SQUARE:
    qpen.setCapStyle(Qt::SquareCap);
    break;
  case Gdi::PS_ENDCAP_FLAT:
    qpen.setCapStyle(Qt::FlatCap);
    break;
  default:
    qpen.setCapStyle(width <= 1 ? Qt::SquareCap : Qt::RoundCap);
  }
  switch (pen.Style() & Gdi::PS_JOIN_MASK) {
  case Gdi::PS_JOIN_BEVEL:
    qpen.setJoinStyle(Qt::BevelJoin);
    break;
  case Gdi::PS_JOIN_MITER:
    qpen.setJoinStyle(Qt::MiterJoin);
    break;
  default:
    qpen.setJoinStyle(width <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
  }
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setBrush(Qt::NoBrush);
  if (styled && state_.bkMode == Gdi::OPAQUE) {
    // The gaps of a styled line show the background colour.
    QPen gaps = qpen;
    // The solid line in the background colour goes first and the dashes are drawn over it; in the
    // opposite order it would cover them.
    gaps.setColor(DeviceColor(state_.bkColor).ToQColor());
    p->strokePath(path, gaps);
  }
  if (styled) {
    // Square or round caps would lengthen each dash into its gaps, by 1.5 pixels per end for a pen
    // of width 3.
    qpen.setCapStyle(Qt::FlatCap);
    // Qt counts dash lengths in pen widths: 18 and 6 with a pen of width 3 give dashes of 54
    // pixels and gaps of 18.
    qpen.setDashPattern(dashes);
  }
  p->strokePath(path, qpen);
}

// A one-pixel line on a raster device: its pixels do not depend on the device's size or the
// clipping (PixelLine.h), so that a window drawn in parts matches the window drawn whole.
void TDC::StrokePixels(const GdiPath& figure, const QColor& color, const QList<qreal>& dashes) {
  // StrokeFigure has already checked that there is a painter; a new caller must do the same.
  QPainter& p = *painter();
  const std::vector<int> pattern(dashes.begin(), dashes.end());
  // Gaps have a colour only for a dashed line in OPAQUE mode; otherwise their pixels are left
  // untouched.
  const std::optional<QColor> gaps =
      !pattern.empty() && state_.bkMode == Gdi::OPAQUE ? std::optional(DeviceColor(state_.bkColor).ToQColor()) : std::nullopt;
  const QRect device(QPoint(0, 0), pixels_);
  // This rectangle merely limits which pixels are visited. The exact clip region is applied by the
  // painter, which Emit has set up.
  ForEachLinePixels(figure, pattern, state_.clip ? state_.clip->boundingRect() & device : device,
                    [&](const QRect& run, bool dash) {
                      if (dash)
                        p.fillRect(run, color);
                      else if (gaps)
                        p.fillRect(run, *gaps);
                    });
}

// The common end of the figure methods; figure is in device coordinates. It either records the
// figure or paints it with clip, mix mode, brush and pen, and returns false only if there is no
// painter.
bool TDC::Emit(const GdiPath& figure, bool fill, bool stroke, bool insideFrame) {
  // While a path is being recorded nothing is painted, and fill and stroke are dropped: they are
  // decided later by the call that uses the path. No painter is needed for this.
  if (openPath_) {
    openPath_->Append(figure);
    return true;
  }
  QPainter* p = painter();
  if (!p)
    return false;
  if (!MixOf(state_.rop2).draws)
    return true;
  p->save();
  ApplyClip(*p);
  ApplyRop2(*p);
  // The fill comes first so that the outline lies on top of it.
  if (fill)
    FillFigure(figure, DeviceBrush(state_.brush));
  if (stroke) {
    TRect bounds;
    if (!figure.IsEmpty()) {
      const auto& pts = figure.Points();
      // Starting from the first point keeps the origin out of the box. Control points of curves
      // count as well; those of EllipseFigure lie on the edges of its box, so they do not enlarge
      // it.
      bounds = TRect(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
      for (const TPoint& q : pts)
        bounds = TRect(std::min(bounds.left, q.x), std::min(bounds.top, q.y), std::max(bounds.right, q.x),
                       std::max(bounds.bottom, q.y));
    }
    StrokeFigure(figure, insideFrame, bounds);
  }
  p->restore();
  return true;
}

GdiPath TDC::RectFigure(const TRect& d) const {
  // GDI's rectangles leave their last row and column to the next shape: the outline runs through the
  // pixels from left to right - 1, and a fill without pen stops one unit earlier.
  GdiPath f;
  // UprightRectangle compares against this order of corners. With another order boxes would still
  // be filled, but through the slower path.
  f.MoveTo({d.left, d.top});
  f.LineTo({d.right - 1, d.top});
  f.LineTo({d.right - 1, d.bottom - 1});
  f.LineTo({d.left, d.bottom - 1});
  f.CloseFigure();
  return f;
}

// Four quarter curves, counter-clockwise on the screen from the rightmost point. A box from 0 to
// 101 has r = 100, cx = 50 and kx = 27.6, so the control point beside the top is at x = 77.6,
// rounded to 78.
GdiPath TDC::EllipseFigure(const TRect& d) const {
  const double l = d.left, t = d.top, r = d.right - 1, b = d.bottom - 1;
  const double cx = (l + r) / 2, cy = (t + b) / 2, kx = (r - l) / 2 * kKappa, ky = (b - t) / 2 * kKappa;
  auto pt = [](double x, double y) { return NearestPoint(QPointF(x, y)); };
  GdiPath f;
  f.MoveTo(pt(r, cy));
  f.BezierTo(pt(r, cy - ky), pt(cx + kx, t), pt(cx, t));
  f.BezierTo(pt(cx - kx, t), pt(l, cy - ky), pt(l, cy));
  f.BezierTo(pt(l, cy + ky), pt(cx - kx, b), pt(cx, b));
  f.BezierTo(pt(cx + kx, b), pt(r, cy + ky), pt(r, cy));
  f.CloseFigure();
  return f;
}

// The arc of the ellipse in the box from the ray through start to the ray through end, in the
// context's arc direction, as Bézier pieces of at most a quarter turn. Device coordinates.
void TDC::AppendArc(GdiPath& f, const TRect& d, const TPoint& start, const TPoint& end, bool connect) const {
  const double l = d.left, t = d.top, r = d.right - 1, b = d.bottom - 1;
  const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
  // Angles counter-clockwise on the screen (y grows downwards).
  const double a0 = std::atan2(-(start.y - cy), start.x - cx);
  const double a1 = std::atan2(-(end.y - cy), end.x - cx);
  const bool clockwise = state_.arcDirection == Gdi::AD_CLOCKWISE;
  // The difference is brought to the side the direction demands: below 0 for clockwise, above 0
  // otherwise. From 0 to a quarter turn, the sweep is a quarter counter-clockwise but minus three
  // quarters clockwise. Equal angles give a full turn, not an empty arc.
  double sweep = a1 - a0;
  if (clockwise) {
    while (sweep >= 0)
      sweep -= 2 * M_PI;
  } else {
    while (sweep <= 0)
      sweep += 2 * M_PI;
  }
  auto at = [&](double a) { return QPointF(cx + rx * std::cos(a), cy - ry * std::sin(a)); };
  if (connect)
    f.LineTo(NearestPoint(at(a0)));
  else
    f.MoveTo(NearestPoint(at(a0)));
  // The small deduction keeps rounding errors from adding a piece: a sweep a hair over a full turn
  // still gives 4, not 5.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (M_PI / 2) - 1e-9)));
  const double step = sweep / pieces;
  // Length of the control arms relative to the tangents. For a quarter turn it is 4/3 * tan(22.5
  // degrees) = 0.5523, the value of kKappa. A clockwise step makes it negative, which turns the
  // arms round to match.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < pieces; ++i) {
    const double s = a0 + i * step, e = s + step;
    const QPointF p0 = at(s), p3 = at(e);
    // These are the derivatives of at() at both ends, so neighbouring pieces meet without a kink,
    // apart from the rounding to whole points.
    const QPointF d0(-rx * std::sin(s), -ry * std::cos(s)), d3(-rx * std::sin(e), -ry * std::cos(e));
    f.BezierTo(NearestPoint(p0 + k * d0), NearestPoint(p3 - k * d3), NearestPoint(p3));
  }
}

// Begins a figure at the current position, for the methods that draw on from there. It may add a
// move to the open path, so call it after checking the arguments and before changing
// state_.position.
GdiPath TDC::FromCurrentPosition() {
  GdiPath f;
  const TPoint here = ToDevice(state_.position);
  if (!openPath_) {
    f.MoveTo(here);
    return f;
  }
  if (!openPath_->IsFigureOpen())
    openPath_->MoveTo(here);
  // The figure gets no move of its own here, since Emit appends it to openPath_ and a move would
  // split the figure being recorded.
  f.ContinueFigure();
  return f;
}

// Maps the box to device units before make builds the shape, so make works in device pixels
// throughout.
bool TDC::ShapeInBox(const TRect& logical, const std::function<GdiPath(const TRect&)>& make) {
  return Emit(make(DeviceRect(logical)), true, true, (state_.pen.BaseStyle()) == Gdi::PS_INSIDEFRAME);
}

TPoint TDC::MoveTo(const TPoint& point) {
  const TPoint previous = state_.position;
  state_.position = point;
  if (openPath_)
    openPath_->MoveTo(ToDevice(point));
  return previous;
}

bool TDC::LineTo(const TPoint& point) {
  GdiPath f = FromCurrentPosition();
  f.LineTo(ToDevice(point));
  // The position is kept in logical units and moves even when Emit finds no painter.
  state_.position = point;
  return Emit(f, false, true);
}

bool TDC::Polyline(const TPoint* points, int count) {
  if (count < 2)
    return false;
  GdiPath f;
  for (const TPoint& p : ToDevice(points, count))
    f.Count() == 0 ? f.MoveTo(p) : f.LineTo(p);
  return Emit(f, false, true);
}

bool TDC::Polygon(const TPoint* points, int count) {
  if (count < 2)
    return false;
  GdiPath f;
  for (const TPoint& p : ToDevice(points, count))
    f.Count() == 0 ? f.MoveTo(p) : f.LineTo(p);
  f.CloseFigure();
  return Emit(f, true, true);
}

bool TDC::PolyBezier(const TPoint* points, int count) {
  // One start point and then three points per curve: 4, 7, 10 and so on.
  if (count < 4 || (count - 1) % 3 != 0)
    return false;
  const std::vector<TPoint> d = ToDevice(points, count);
  GdiPath f;
  f.MoveTo(d[0]);
  for (size_t i = 1; i + 2 < d.size(); i += 3)
    f.BezierTo(d[i], d[i + 1], d[i + 2]);
  return Emit(f, false, true);
}

bool TDC::PolyBezierTo(const TPoint* points, int count) {
  // The current position serves as the start, so the count is a plain multiple of three.
  if (count < 3 || count % 3 != 0)
    return false;
  const std::vector<TPoint> d = ToDevice(points, count);
  GdiPath f = FromCurrentPosition();
  for (size_t i = 0; i + 2 < d.size(); i += 3)
    f.BezierTo(d[i], d[i + 1], d[i + 2]);
  state_.position = points[count - 1];
  return Emit(f, false, true);
}

bool TDC::PolyDraw(const TPoint* points, const uint8_t* types, int count) {
  // Checked first: a Bézier needs three points, so a damaged type list draws nothing.
  for (int i = 0; i < count; ++i) {
    const uint8_t type = types[i] & ~Gdi::PT_CLOSEFIGURE;
    if (type == Gdi::PT_BEZIERTO) {
      // With two Bézier points left at the end, i + 2 reaches count and the call is refused before
      // types is read out of range. The drawing loop below relies on this check.
      if (i + 2 >= count || (types[i + 1] & ~Gdi::PT_CLOSEFIGURE) != Gdi::PT_BEZIERTO ||
          (types[i + 2] & ~Gdi::PT_CLOSEFIGURE) != Gdi::PT_BEZIERTO)
        return false;
      i += 2;
    } else if (type != Gdi::PT_MOVETO && type != Gdi::PT_LINETO) {
      return false;
    }
  }
  TPoint figureStart = state_.position;
  // This comes after the check because it can change the open path, which a refused call must
  // leave alone.
  GdiPath f = FromCurrentPosition();
  for (int i = 0; i < count; ++i) {
    const uint8_t type = types[i] & ~Gdi::PT_CLOSEFIGURE;
    if (type == Gdi::PT_MOVETO) {
      f.MoveTo(ToDevice(points[i]));
      figureStart = points[i];
    } else if (type == Gdi::PT_LINETO) {
      f.LineTo(ToDevice(points[i]));
    } else {
      f.BezierTo(ToDevice(points[i]), ToDevice(points[i + 1]), ToDevice(points[i + 2]));
      // Moves i to the end point of the curve, so that the position and the close flag below are
      // taken from there.
      i += 2;
    }
    state_.position = points[i];
    if (types[i] & Gdi::PT_CLOSEFIGURE) {
      // The figure is closed by a drawn line back to its start, and the position returns there
      // too.
      f.LineTo(ToDevice(figureStart));
      state_.position = figureStart;
    }
  }
  return Emit(f, false, true);
}

bool TDC::Rectangle(const TRect& rect) {
  return ShapeInBox(rect, [this](const TRect& d) { return RectFigure(d); });
}

bool TDC::RoundRect(const TRect& rect, const TSize& corner) {
  const double sx = ScaleX(), sy = ScaleY();
  const int cw = static_cast<int>(std::lround(std::abs(corner.cx) * sx));
  const int ch = static_cast<int>(std::lround(std::abs(corner.cy) * sy));
  return ShapeInBox(rect, [&](const TRect& d) {
    // Corners are limited to the box; with a full-size corner the straight edges shrink to nearly
    // nothing. Below 2 pixels the halves would be too small for a curve, and a plain rectangle is
    // built.
    const int w = std::min(cw, d.Width() - 1), h = std::min(ch, d.Height() - 1);
    if (w < 2 || h < 2)
      return RectFigure(d);
    const int l = d.left, t = d.top, r = d.right - 1, b = d.bottom - 1;
    // Distance of the control points from the box edge. For w = 20 it is 10 * (1 - 0.5523) = 4.48,
    // rounded to 4, while the curve itself starts at hw = 10.
    const int kx = static_cast<int>(std::lround(w / 2.0 * (1 - kKappa)));
    const int ky = static_cast<int>(std::lround(h / 2.0 * (1 - kKappa)));
    const int hw = w / 2, hh = h / 2;
    GdiPath f;
    f.MoveTo({r, t + hh});
    f.BezierTo({r, t + ky}, {r - kx, t}, {r - hw, t});
    f.LineTo({l + hw, t});
    f.BezierTo({l + kx, t}, {l, t + ky}, {l, t + hh});
    f.LineTo({l, b - hh});
    f.BezierTo({l, b - ky}, {l + kx, b}, {l + hw, b});
    f.LineTo({r - hw, b});
    f.BezierTo({r - kx, b}, {r, b - ky}, {r, b - hh});
    // Closing draws the right edge, from the last curve up to the start.
    f.CloseFigure();
    return f;
  });
}

bool TDC::Ellipse(const TRect& rect) {
  return ShapeInBox(rect, [this](const TRect& d) { return EllipseFigure(d); });
}

bool TDC::Arc(const TRect& box, const TPoint& start, const TPoint& end) {
  const TRect d = DeviceRect(box);
  GdiPath f;
  AppendArc(f, d, ToDevice(start), ToDevice(end), false);
  return Emit(f, false, true);
}

bool TDC::ArcTo(const TRect& box, const TPoint& start, const TPoint& end) {
  const TRect d = DeviceRect(box);
  GdiPath f = FromCurrentPosition();
  AppendArc(f, d, ToDevice(start), ToDevice(end), true);
  // The end of the arc is known in device units only, so it is converted back before it becomes
  // the current position.
  TPoint last = f.Points().back();
  DPtoLP(&last);
  state_.position = last;
  return Emit(f, false, true);
}

bool TDC::Pie(const TRect& box, const TPoint& start, const TPoint& end) {
  const TRect d = DeviceRect(box);
  GdiPath f;
  // The figure starts at the centre, so connecting to the arc draws one radius and closing the
  // figure draws the other.
  f.MoveTo({(d.left + d.right - 1) / 2, (d.top + d.bottom - 1) / 2});
  AppendArc(f, d, ToDevice(start), ToDevice(end), true);
  f.CloseFigure();
  return Emit(f, true, true, state_.pen.BaseStyle() == Gdi::PS_INSIDEFRAME);
}

bool TDC::Chord(const TRect& box, const TPoint& start, const TPoint& end) {
  const TRect d = DeviceRect(box);
  GdiPath f;
  AppendArc(f, d, ToDevice(start), ToDevice(end), false);
  // Closing joins the two ends of the arc with a straight line.
  f.CloseFigure();
  return Emit(f, true, true, state_.pen.BaseStyle() == Gdi::PS_INSIDEFRAME);
}

bool TDC::FillDeviceRects(std::initializer_list<QRect> rects, const QBrush& brush) {
  QPainter* p = painter();
  if (!p)
    return false;
  p->save();
  ApplyClip(*p);
  // Set outright instead of calling ApplyRop2. Nor is openPath_ consulted, so these rectangles are
  // painted even while a path is being recorded.
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  for (const QRect& r : rects)
    p->fillRect(r, brush);
  p->restore();
  return true;
}

bool TDC::FillRect(const TRect& rect, const TBrush& brush) {
  // FillRect paints the whole rectangle but its right and bottom edges, and ignores pen, mix and path.
  const TRect d = DeviceRect(rect);
  return FillDeviceRects({ToQRect(d)}, DeviceBrush(brush));
}

bool TDC::FrameRect(const TRect& rect, const TBrush& brush) {
  const TRect d = DeviceRect(rect);
  if (IsEmpty(d))
    return false;
  const int w = d.Width(), h = d.Height();
  // Four strips, each one device pixel thick at any scale. The right and bottom ones lie at right
  // - 1 and bottom - 1, inside the area FillRect would cover.
  return FillDeviceRects({QRect(d.left, d.top, w, 1), QRect(d.left, d.bottom - 1, w, 1), QRect(d.left, d.top, 1, h),
                          QRect(d.right - 1, d.top, 1, h)},
                         DeviceBrush(brush));
}

bool TDC::InvertRect(const TRect& rect) { return PatBlt(rect, Gdi::DSTINVERT); }

bool TDC::SetPixel(const TPoint& point, TColor color) {
  QPainter* p = painter();
  if (!p)
    return false;
  const TPoint d = ToDevice(point);
  p->save();
  ApplyClip(*p);
  // One device pixel, whatever the scale of the mapping.
  p->fillRect(QRect(d.x, d.y, 1, 1), DeviceColor(color).ToQColor());
  p->restore();
  return true;
}

TColor TDC::GetPixel(const TPoint& point) const {
  const QImage* image = RasterImage();
  const TPoint d = ToDevice(point);
  // TColor::None stands for a context without a pixel image as well as for a point outside it.
  if (!image || !image->valid(d.x, d.y))
    return TColor::None;
  return TColor::FromQColor(image->pixelColor(d.x, d.y));
}

// --- paths ---

bool TDC::BeginPath() {
  // openPath_ holds the path being recorded, path_ the finished one. Beginning anew discards both,
  // so the two never exist together.
  openPath_.emplace();
  path_.reset();
  return true;
}

bool TDC::EndPath() {
  if (!openPath_)
    return false;
  path_ = std::move(*openPath_);
  // Needed after the move, because a moved-from optional still holds a value and Emit would go on
  // recording.
  openPath_.reset();
  return true;
}

bool TDC::AbortPath() {
  openPath_.reset();
  path_.reset();
  return true;
}

bool TDC::CloseFigure() {
  if (!openPath_)
    return false;
  openPath_->CloseFigure();
  return true;
}

bool TDC::FlattenPath() {
  if (!path_)
    return false;
  path_->Flatten();
  return true;
}

int TDC::GetPath(TPoint* points, uint8_t* types, int size) const {
  if (!path_)
    return -1;
  const int count = path_->Count();
  // A size of 0 or a missing array asks for the number of points; a size that is too small gives
  // -1 and writes nothing.
  if (size == 0 || !points || !types)
    return count;
  if (size < count)
    return -1;
  for (int i = 0; i < count; ++i) {
    points[i] = path_->Points()[static_cast<size_t>(i)];
    types[i] = path_->Types()[static_cast<size_t>(i)];
  }
  // The path is stored in device units, so the points go back through the mapping valid now, not
  // the one used when recording.
  DPtoLP(points, count);
  return count;
}

bool TDC::EmitPath(bool fill, bool stroke) {
  if (!path_)
    return false;
  // The path is taken out before drawing, so it is used up even if Emit fails, and a second call
  // returns false.
  const GdiPath figure = std::move(*path_);
  path_.reset();
  return Emit(figure, fill, stroke);
}

bool TDC::StrokePath() { return EmitPath(false, true); }

bool TDC::FillPath() { return EmitPath(true, false); }

bool TDC::StrokeAndFillPath() { return EmitPath(true, true); }
