#include "view/RulerScale.h"

#include <QString>

#include <cmath>

namespace {

constexpr int kUnitInch = 1;
constexpr int kUnitDot = 2;
constexpr int kUnitMm = 3;
// Label units of a centimetre and of an inch.
constexpr int32_t kCentimetre = 1000;
constexpr int32_t kInch = 2540;
// pxPerCm is measured over 100 mm.
constexpr int32_t kHundredMillimetres = 10000;
// Below this many pixels between minor ticks their number halves.
constexpr double kFewestPixelsPerTick = 3.0;
// A minor tick's number takes the major's digits, a sign, a point and up to three decimals.
constexpr int kMinorNumberExtraDigits = 5;

}  // namespace

RulerScale MakeRulerScale(const TXY& screen, bool horizontal, int unit, int offset, int32_t start, int32_t end,
                          int dpi) {
  RulerScale scale;
  scale.pxPerCm = screen.LPtoDP(kHundredMillimetres, horizontal) / 10;
  const bool inches = unit == kUnitInch || unit == kUnitDot;
  const int32_t step = inches ? kInch : kCentimetre;
  scale.pxPerStep = inches ? scale.pxPerCm * 2.54 : scale.pxPerCm;
  long long widest = 0;
  if (unit == kUnitDot)
    widest = static_cast<long long>(end / 25.4);
  else
    widest = end / step;
  scale.numWidth = RulerScale::kDigitWidth * static_cast<int>(QString::number(widest).size());
  int n = unit == kUnitInch ? 8 : 10;
  while (scale.pxPerStep / n < kFewestPixelsPerTick && n > 1)
    n /= 2;
  scale.divisions = n;
  const bool numberedMinors =
      n > 1 && scale.pxPerStep / n >= RulerScale::kDigitWidth * (QString::number(widest).size() + kMinorNumberExtraDigits);
  // The unit's value of one minor step: tenths of a centimetre, eighths of an inch, millimetres,
  // dots.
  const double minorValue = unit == kUnitMm ? 10.0 / n : unit == kUnitDot ? double(dpi) / n : 1.0 / n;

  int32_t k = start / step;
  if (start < 0)
    --k;
  double gap = 0;
  for (int64_t p = int64_t{k} * step; p <= end; p += step) {
    const int x = screen.LPtoDP(static_cast<int32_t>(p), horizontal) + offset;
    const int m = static_cast<int>(p / step);
    if (x > RulerScale::kInnerMargin) {
      RulerTick major{double(x), true, gap == 0 || numberedMinors, 0};
      if (major.numbered)
        major.number = unit == kUnitMm ? 10 * m : unit == kUnitDot ? m * dpi : m;
      major.value = major.number;
      scale.ticks.push_back(major);
    }
    if (n > 1) {
      double d = 0;
      const double base = unit == kUnitMm ? 10.0 * m : unit == kUnitDot ? double(m) * dpi : double(m);
      // Dots are whole.
      const auto minorNumber = [&](int i) {
        return unit == kUnitDot ? base + std::round(i * minorValue) : base + i * minorValue;
      };
      for (int i = 1; i < n; ++i) {
        d += scale.pxPerStep / n;
        if (x + d + 0.5 > RulerScale::kInnerMargin)
          scale.ticks.push_back(RulerTick{x + d, false, numberedMinors, 0, numberedMinors ? minorNumber(i) : 0});
      }
    }
    gap += scale.pxPerStep;
    if (gap > scale.numWidth)
      gap = 0;
  }
  return scale;
}
