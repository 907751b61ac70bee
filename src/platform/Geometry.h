#pragma once
// Point, size and rectangle in device units, as the window class library has them: plain records of
// signed 32-bit values. Label geometry has its own types in core/LabelGeometry.h.

#include <cstdint>

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;

  constexpr TPoint() = default;
  constexpr TPoint(int32_t px, int32_t py) : x(px), y(py) {}
  constexpr bool operator==(const TPoint&) const = default;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;

  constexpr TSize() = default;
  constexpr TSize(int32_t w, int32_t h) : cx(w), cy(h) {}
  constexpr bool operator==(const TSize&) const = default;
};

struct TRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  constexpr TRect() = default;
  constexpr TRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
  constexpr TRect(const TPoint& topLeft, const TPoint& bottomRight)
      : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}
  // Wrapped to 32 bits as Windows does, without the overflow of signed subtraction.
  constexpr int32_t Width() const { return Difference(right, left); }
  constexpr int32_t Height() const { return Difference(bottom, top); }
  constexpr bool operator==(const TRect&) const = default;

private:
  static constexpr int32_t Difference(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  }
};

static_assert(sizeof(TPoint) == 8 && sizeof(TSize) == 8 && sizeof(TRect) == 16);

// The rectangle grown by dx on the left and right and dy on the top and bottom.
constexpr TRect Inflated(const TRect& r, int32_t dx, int32_t dy) {
  return TRect(r.left - dx, r.top - dy, r.right + dx, r.bottom + dy);
}
