#pragma once
// Point, size and rectangle in label units (0.01 mm, signed 32-bit). The records are handed by
// reference to the barcode engine, so members, their order and their widths stay as they are.

#include "platform/Geometry.h"

#include <cstdint>

struct tagLPOINT {
  int32_t x;
  int32_t y;
};

struct tagLSIZE {
  int32_t cx;
  int32_t cy;
};

class TLSize;

class TLPoint : public tagLPOINT {
public:
  constexpr TLPoint() : tagLPOINT{0, 0} {}
  constexpr TLPoint(int32_t px, int32_t py) : tagLPOINT{px, py} {}
  constexpr explicit TLPoint(const tagLSIZE& s) : tagLPOINT{s.cx, s.cy} {}

  TLPoint operator+(const tagLSIZE& s) const { return TLPoint(x + s.cx, y + s.cy); }
  TLPoint operator-(const tagLSIZE& s) const { return TLPoint(x - s.cx, y - s.cy); }
  TLSize operator-(const TLPoint& other) const;
  TLPoint& operator+=(const tagLSIZE& s);
  TLPoint& operator-=(const tagLSIZE& s);
  // Each coordinate divided in floating point and truncated toward zero; d must not be 0.
  TLPoint operator/(int32_t d) const;

  constexpr bool operator==(const TLPoint& o) const { return x == o.x && y == o.y; }
};

class TLSize : public tagLSIZE {
public:
  constexpr TLSize() : tagLSIZE{0, 0} {}
  constexpr TLSize(int32_t w, int32_t h) : tagLSIZE{w, h} {}
  constexpr explicit TLSize(const TSize& s) : tagLSIZE{s.cx, s.cy} {}
  constexpr explicit TLSize(const tagLPOINT& p) : tagLSIZE{p.x, p.y} {}

  TLSize operator+(const TLSize& s) const { return TLSize(cx + s.cx, cy + s.cy); }
  TLSize operator-(const TLSize& s) const { return TLSize(cx - s.cx, cy - s.cy); }
  TLSize operator-() const { return TLSize(-cx, -cy); }
  TLSize& operator+=(const TLSize& s);
  TLSize& operator-=(const TLSize& s);
  constexpr bool operator==(const TLSize& s) const { return cx == s.cx && cy == s.cy; }
  constexpr bool operator!=(const TLSize& s) const { return !(*this == s); }
};

inline TLSize TLPoint::operator-(const TLPoint& other) const { return TLSize(x - other.x, y - other.y); }

// Exchanges two values in place.
void Swap(int32_t& a, int32_t& b);

// Covers left <= x < right, top <= y < bottom. Nothing keeps it normalised. The all-zero rectangle is
// 100 m in label units: an edge or a size beyond it is no label's, and sums and differences of such
// values still fit in 32 bits.
constexpr int32_t kLargestLabelCoordinate = 10'000'000;

// Whether a coordinate, or every edge of a rectangle, lies within the largest label coordinate.
constexpr bool WithinAnyLabel(int64_t coordinate) {
  return coordinate >= -kLargestLabelCoordinate && coordinate <= kLargestLabelCoordinate;
}
// A coordinate brought within the largest label coordinate.
constexpr int32_t BoundToAnyLabel(int64_t coordinate) {
  return static_cast<int32_t>(coordinate < -kLargestLabelCoordinate ? -kLargestLabelCoordinate
                              : coordinate > kLargestLabelCoordinate ? kLargestLabelCoordinate
                                                                     : coordinate);
}

// the null rectangle ("no rectangle"): union ignores it and intersection with it gives null.
class TLRect {
public:
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;

  constexpr TLRect() : left(0), top(0), right(0), bottom(0) {}
  constexpr TLRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
  constexpr TLRect(const TLPoint& topLeft, const TLSize& size)
      : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}
  constexpr TLRect(const TLPoint& p1, const TLPoint& p2) : left(p1.x), top(p1.y), right(p2.x), bottom(p2.y) {}

  void Set(int32_t l, int32_t t, int32_t r, int32_t b);
  void SetNull() { Set(0, 0, 0, 0); }
  bool IsNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  TLSize Size() const { return TLSize(Width(), Height()); }
  // 64-bit: a large label's area does not fit in 32 bits.
  int64_t Area() const { return int64_t{Width()} * Height(); }

  // The stored corners themselves, as the class library's rectangles give them.
  TLPoint& TopLeft() { return *reinterpret_cast<TLPoint*>(&left); }
  const TLPoint& TopLeft() const { return *reinterpret_cast<const TLPoint*>(&left); }
  TLPoint& BottomRight() { return *reinterpret_cast<TLPoint*>(&right); }
  const TLPoint& BottomRight() const { return *reinterpret_cast<const TLPoint*>(&right); }
  TLPoint TopRight() const { return TLPoint(right, top); }
  TLPoint BottomLeft() const { return TLPoint(left, bottom); }

  TLRect& Normalize();
  void Offset(int32_t dx, int32_t dy);
  TLRect OffsetBy(int32_t dx, int32_t dy) const;
  TLRect operator+(const TLSize& s) const { return OffsetBy(s.cx, s.cy); }
  TLRect operator-(const TLSize& s) const { return OffsetBy(-s.cx, -s.cy); }
  TLRect& operator+=(const TLSize& s);
  TLRect& operator-=(const TLSize& s);
  void Inflate(int32_t dx, int32_t dy);

  // Half-open: the right and bottom edges are outside.
  bool Contains(const TLPoint& p) const;
  // Closed: a rectangle contains itself.
  bool Contains(const TLRect& r) const;
  // Strict: rectangles that only share an edge do not touch.
  bool Touches(const TLRect& r) const;

  // Intersection. Disjoint rectangles give an inverted rectangle, not null; callers test Width/Height.
  TLRect& operator&=(const TLRect& r);
  // Union.
  TLRect& operator|=(const TLRect& r);

  constexpr bool operator==(const TLRect& r) const {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }
};

static_assert(sizeof(TLPoint) == 8 && sizeof(TLSize) == 8 && sizeof(TLRect) == 16);

inline bool WithinAnyLabel(const TLRect& r) {
  return WithinAnyLabel(r.left) && WithinAnyLabel(r.top) && WithinAnyLabel(r.right) && WithinAnyLabel(r.bottom);
}

// The program's test of two label rectangles: with touch whether they touch (strictly), otherwise
// whether a contains b, edges included.
bool overlays(const TLRect& a, const TLRect& b, bool touch);
