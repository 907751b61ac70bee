#include "core/TXY.h"

#include "platform/DeviceCaps.h"
#include "platform/TDC.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr long double kInchPerMm = 0.039370078740157L;

// Half away from zero, the direction decided by the sign of the value converted. Values beyond the
// 32-bit range saturate instead of wrapping.
int32_t RoundBySign(long double r, bool negative) {
  r += negative ? -0.5L : 0.5L;
  if (std::isnan(r))
    return 0;
  if (r <= std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  if (r >= std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

// The same conversion in double precision settles the result wherever its value plus the half lies
// clearly away from a whole number: the two computations differ by far less than kDoubt of the
// value. Near a whole number, and for values beyond kClearRange, the long double computation
// decides, so that every result stays the one it always was.
constexpr double kClearRange = 1e9;
constexpr double kDoubt = 1e-12;

std::optional<int32_t> ClearlyRounded(double r, bool negative) {
  const double t = r + (negative ? -0.5 : 0.5);
  if (!(std::abs(t) < kClearRange))
    return std::nullopt;
  const double whole = static_cast<double>(static_cast<int64_t>(t));
  const double fraction = std::abs(t - whole);
  if (std::min(fraction, 1.0 - fraction) <= (std::abs(t) + 1.0) * kDoubt)
    return std::nullopt;
  return static_cast<int32_t>(whole);
}

}  // namespace

void TXY::SetupRes(const TDC& dc) {
  SetupRes(dc.GetDeviceCaps(DeviceCaps::LOGPIXELSX), dc.GetDeviceCaps(DeviceCaps::LOGPIXELSY));
}

void TXY::SetupRes(int32_t logPixelsX, int32_t logPixelsY) {
  logPixels = TSize(logPixelsX, logPixelsY);
  dDotsPerMmX = static_cast<double>(logPixelsX * kInchPerMm);
  dDotsPerMmY = static_cast<double>(logPixelsY * kInchPerMm);
}

int32_t TXY::LPtoDP(int32_t v, bool bX) const {
  if (dDotsPerMmX == 0.0)
    return 0;
  if (const auto clear = ClearlyRounded(v * Factor(bX) * 0.01 * nZoom * 0.01, v < 0))
    return *clear;
  const long double r = static_cast<long double>(v) * Factor(bX) * 0.01L * nZoom * 0.01L;
  return RoundBySign(r, v < 0);
}

int32_t TXY::DPtoLP(int32_t d, bool bX) const {
  const double f = Factor(bX);
  // Without a factor for the axis or with no zoom there is nothing to divide by.
  if (dDotsPerMmX == 0.0 || f == 0.0 || nZoom <= 0)
    return 0;
  if (const auto clear = ClearlyRounded(d * 100.0 / f * 100.0 / nZoom, d < 0))
    return *clear;
  const long double r = static_cast<long double>(d) * 100 / f * 100 / nZoom;
  return RoundBySign(r, d < 0);
}

TPoint TXY::LPtoDP(const TLPoint& p) const { return TPoint(LPtoDP(p.x, true), LPtoDP(p.y, false)); }

TSize TXY::LPtoDP(const TLSize& s) const { return TSize(LPtoDP(s.cx, true), LPtoDP(s.cy, false)); }

TRect TXY::LPtoDP(const TLRect& r) const {
  return TRect(LPtoDP(r.left, true), LPtoDP(r.top, false), LPtoDP(r.right, true), LPtoDP(r.bottom, false));
}

TLPoint TXY::DPtoLP(const TPoint& p) const { return TLPoint(DPtoLP(p.x, true), DPtoLP(p.y, false)); }

TLSize TXY::DPtoLP(const TSize& s) const { return TLSize(DPtoLP(s.cx, true), DPtoLP(s.cy, false)); }

TLRect TXY::DPtoLP(const TRect& r) const {
  return TLRect(DPtoLP(r.left, true), DPtoLP(r.top, false), DPtoLP(r.right, true), DPtoLP(r.bottom, false));
}
