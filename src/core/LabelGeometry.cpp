/*
 * Does the arithmetic and the tests of label points, sizes and rectangles. The compound operators
 * change their object and return it, and every shift of a rectangle ends in Offset. Union and
 * intersection test for the null rectangle before they compare edges.
 */
#include "core/LabelGeometry.h"

#include <algorithm>
#include <utility>

TLPoint& TLPoint::operator+=(const tagLSIZE& s) {
  x += s.cx;
  y += s.cy;
  return *this;
}

TLPoint& TLPoint::operator-=(const tagLSIZE& s) {
  x -= s.cx;
  y -= s.cy;
  return *this;
}

TLPoint TLPoint::operator/(int32_t d) const {
  return TLPoint(static_cast<int32_t>(static_cast<double>(x) / d), static_cast<int32_t>(static_cast<double>(y) / d));
}

TLSize& TLSize::operator+=(const TLSize& s) {
  cx += s.cx;
  cy += s.cy;
  return *this;
}

TLSize& TLSize::operator-=(const TLSize& s) {
  cx -= s.cx;
  cy -= s.cy;
  return *this;
}

void Swap(int32_t& a, int32_t& b) { std::swap(a, b); }

void TLRect::Set(int32_t l, int32_t t, int32_t r, int32_t b) {
  left = l;
  top = t;
  right = r;
  bottom = b;
}

// The two axes are put in order separately: (10, 0, 4, 5) becomes (4, 0, 10, 5).
TLRect& TLRect::Normalize() {
  if (right < left)
    Swap(left, right);
  if (bottom < top)
    Swap(top, bottom);
  return *this;
}

void TLRect::Offset(int32_t dx, int32_t dy) {
  left += dx;
  right += dx;
  top += dy;
  bottom += dy;
}

TLRect TLRect::OffsetBy(int32_t dx, int32_t dy) const {
  TLRect moved(*this);
  moved.Offset(dx, dy);
  return moved;
}

TLRect& TLRect::operator+=(const TLSize& s) {
  Offset(s.cx, s.cy);
  return *this;
}

TLRect& TLRect::operator-=(const TLSize& s) {
  Offset(-s.cx, -s.cy);
  return *this;
}

// Both sides move, so the width grows by 2 * dx. Negative values shrink and can invert: width 4
// with dx -3 becomes -2.
void TLRect::Inflate(int32_t dx, int32_t dy) {
  left -= dx;
  top -= dy;
  right += dx;
  bottom += dy;
}

bool TLRect::Contains(const TLPoint& p) const {
  return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
}

bool TLRect::Contains(const TLRect& r) const {
  return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
}

bool TLRect::Touches(const TLRect& r) const {
  return r.right > left && r.left < right && r.bottom > top && r.top < bottom;
}

bool overlays(const TLRect& a, const TLRect& b, bool touch) { return touch ? a.Touches(b) : a.Contains(b); }

TLRect& TLRect::operator&=(const TLRect& r) {
  if (IsNull())
    return *this;
  // Without this test, (5, 5, 10, 10) and null would give the inverted (5, 5, 0, 0) instead of
  // null.
  if (r.IsNull()) {
    SetNull();
    return *this;
  }
  Set(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right), std::min(bottom, r.bottom));
  return *this;
}

TLRect& TLRect::operator|=(const TLRect& r) {
  if (r.IsNull())
    return *this;
  // Null must not take part as a point at the origin: with (5, 5, 10, 10) it would stretch the
  // union to (0, 0, 10, 10).
  if (IsNull()) {
    *this = r;
    return *this;
  }
  Set(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right), std::max(bottom, r.bottom));
  return *this;
}
