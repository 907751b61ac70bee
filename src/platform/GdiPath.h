#pragma once
// A path as a device context records it between BeginPath and EndPath: figures of device points,
// each with the Windows point type (move-to, line-to, Bézier-to, with the close-figure flag).

#include "platform/Geometry.h"

#include <QPainterPath>

#include <cstdint>
#include <vector>

class GdiPath {
public:
  void MoveTo(TPoint p);
  void LineTo(TPoint p);
  void BezierTo(TPoint c1, TPoint c2, TPoint end);
  // Marks the last point as closing its figure; the next drawing starts a new figure.
  void CloseFigure();
  // For a piece that continues the figure it will be appended to: drawing starts without a move.
  void ContinueFigure() { figureOpen_ = true; }
  bool IsFigureOpen() const { return figureOpen_; }
  void Append(const GdiPath& other);
  void Clear();

  bool IsEmpty() const { return points_.empty(); }
  int Count() const { return static_cast<int>(points_.size()); }
  const std::vector<TPoint>& Points() const { return points_; }
  const std::vector<uint8_t>& Types() const { return types_; }

  // Replaces every Bézier by line segments no farther than half a device unit from the curve.
  void Flatten();

  // The path for Qt, optionally moved by (shift, shift): +0.5 puts integer points on pixel centres.
  QPainterPath ToPainterPath(double shift = 0) const;
  // A closed outline (glyphs) rounded to device points, every figure closed; curves stay Béziers.
  static GdiPath FromOutline(const QPainterPath& outline);

private:
  bool figureOpen_ = false;
  std::vector<TPoint> points_;
  std::vector<uint8_t> types_;
};
