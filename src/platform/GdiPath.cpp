/*
 * Records figures as two parallel arrays, one Windows point type for each point, and converts them
 * to line segments and to and from Qt paths. Drawing calls append at the end, and figureOpen_
 * decides whether a line or curve must first add a move-to. A Bézier takes three consecutive
 * entries, so the loops that read the arrays step over its other two points.
 */
#include "platform/GdiPath.h"

#include "platform/GdiTypes.h"
#include "platform/NearestPoint.h"

#include <QPointF>

#include <cmath>

namespace {

QPointF ToF(TPoint p) { return QPointF(p.x, p.y); }

// Splits the cubic Bézier until each piece is flat within the tolerance; appends the end points.
void FlattenBezier(QPointF p0, QPointF p1, QPointF p2, QPointF p3, std::vector<QPointF>& out, int depth = 0) {
  const QPointF d = p3 - p0;
  const double len = std::hypot(d.x(), d.y());
  auto distance = [&](QPointF p) {
    // A chord of no length, as in a loop that ends where it starts, has no direction and would
    // divide by zero; the distance from the start point is used instead.
    if (len < 1e-9)
      return std::hypot(p.x() - p0.x(), p.y() - p0.y());
    return std::abs((p.x() - p0.x()) * d.y() - (p.y() - p0.y()) * d.x()) / len;
  };
  // The depth limit ends the halving after 16 levels, at most 65536 pieces for one curve. Only p3
  // is added, because the caller already holds p0.
  if (depth >= 16 || std::max(distance(p1), distance(p2)) <= 0.5) {
    out.push_back(p3);
    return;
  }
  // Repeated midpoints split the curve at its middle into two cubics that meet in mid. The first
  // half is handled first, so the points come out in drawing order.
  const QPointF p01 = (p0 + p1) / 2, p12 = (p1 + p2) / 2, p23 = (p2 + p3) / 2;
  const QPointF p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2;
  const QPointF mid = (p012 + p123) / 2;
  FlattenBezier(p0, p01, p012, mid, out, depth + 1);
  FlattenBezier(mid, p123, p23, p3, out, depth + 1);
}

}  // namespace

void GdiPath::MoveTo(TPoint p) {
  points_.push_back(p);
  types_.push_back(Gdi::PT_MOVETO);
  figureOpen_ = true;
}

void GdiPath::LineTo(TPoint p) {
  // After CloseFigure the new figure starts at the last recorded point; in an empty path it starts
  // at p itself.
  if (!figureOpen_)
    MoveTo(points_.empty() ? p : points_.back());
  points_.push_back(p);
  types_.push_back(Gdi::PT_LINETO);
}

void GdiPath::BezierTo(TPoint c1, TPoint c2, TPoint end) {
  if (!figureOpen_)
    MoveTo(points_.empty() ? c1 : points_.back());
  for (TPoint p : {c1, c2, end}) {
    points_.push_back(p);
    types_.push_back(Gdi::PT_BEZIERTO);
  }
}

void GdiPath::CloseFigure() {
  // A lone move-to has no segment to close, so the figure stays open and the move-to never gets
  // the flag.
  if (!figureOpen_ || types_.empty() || types_.back() == Gdi::PT_MOVETO)
    return;
  types_.back() |= Gdi::PT_CLOSEFIGURE;
  figureOpen_ = false;
}

void GdiPath::Append(const GdiPath& other) {
  points_.insert(points_.end(), other.points_.begin(), other.points_.end());
  types_.insert(types_.end(), other.types_.begin(), other.types_.end());
  // The end of the appended piece is now the end of this path, so its open state takes over.
  figureOpen_ = other.figureOpen_;
}

void GdiPath::Clear() {
  points_.clear();
  types_.clear();
  figureOpen_ = false;
}

void GdiPath::Flatten() {
  std::vector<TPoint> points;
  std::vector<uint8_t> types;
  for (size_t i = 0; i < points_.size(); ++i) {
    const uint8_t type = types_[i] & ~Gdi::PT_CLOSEFIGURE;
    if (type == Gdi::PT_BEZIERTO && i + 2 < points_.size() && !points.empty()) {
      std::vector<QPointF> flat;
      FlattenBezier(ToF(points.back()), ToF(points_[i]), ToF(points_[i + 1]), ToF(points_[i + 2]), flat);
      for (const QPointF& f : flat) {
        const TPoint p = NearestPoint(f);
        // Points that round to the same place are dropped, except right after a move-to: even a
        // tiny curve then leaves one line, and the closing flag below cannot land on the move-to.
        if (p == points.back() && types.back() != Gdi::PT_MOVETO)
          continue;
        points.push_back(p);
        types.push_back(Gdi::PT_LINETO);
      }
      // The figure's closing flag travels on the Bézier's last point.
      if (types_[i + 2] & Gdi::PT_CLOSEFIGURE)
        types.back() |= Gdi::PT_CLOSEFIGURE;
      i += 2;
      continue;
    }
    points.push_back(points_[i]);
    types.push_back(type == Gdi::PT_BEZIERTO ? static_cast<uint8_t>(Gdi::PT_LINETO | (types_[i] & Gdi::PT_CLOSEFIGURE))
                                             : types_[i]);
  }
  points_ = std::move(points);
  types_ = std::move(types);
}

QPainterPath GdiPath::ToPainterPath(double shift) const {
  QPainterPath path;
  const QPointF offset(shift, shift);
  for (size_t i = 0; i < points_.size(); ++i) {
    const uint8_t type = types_[i] & ~Gdi::PT_CLOSEFIGURE;
    if (type == Gdi::PT_MOVETO) {
      path.moveTo(ToF(points_[i]) + offset);
    } else if (type == Gdi::PT_BEZIERTO && i + 2 < points_.size()) {
      path.cubicTo(ToF(points_[i]) + offset, ToF(points_[i + 1]) + offset, ToF(points_[i + 2]) + offset);
      i += 2;
    } else {
      path.lineTo(ToF(points_[i]) + offset);
    }
    // After a Bézier, i already stands on its third point, the one that carries the flag.
    if (types_[i] & Gdi::PT_CLOSEFIGURE)
      path.closeSubpath();
  }
  return path;
}

GdiPath GdiPath::FromOutline(const QPainterPath& path) {
  GdiPath out;
  const int n = path.elementCount();
  for (int i = 0; i < n; ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      out.CloseFigure();
      out.MoveTo(NearestPoint(e));
    } else if (e.isLineTo()) {
      out.LineTo(NearestPoint(e));
    } else if (e.isCurveTo() && i + 2 < n) {
      out.BezierTo(NearestPoint(e), NearestPoint(path.elementAt(i + 1)), NearestPoint(path.elementAt(i + 2)));
      i += 2;
    }
  }
  // Qt closes a figure with a line back to its start; glyph outlines are closed figures.
  out.CloseFigure();
  return out;
}
