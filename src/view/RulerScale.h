#pragma once
// The ticks and numbers of a ruler, worked out without a window: for the unit (0 cm, 1 in, 2 dots,
// 3 mm), the label's screen transform on the ruler's axis and the range of label units the ruler
// shows, where each major and minor tick goes and which major ticks carry a number. Positions are
// pixels along the axis from the label window's origin (the label's offset added), before the
// ruler's scroll offset is taken off.

#include "core/TXY.h"

#include <cstdint>
#include <vector>

struct RulerTick {
  // The pixel along the axis: whole for a major tick; a minor tick is drawn at the integer part of
  // at - scroll + 0.5.
  double at = 0;
  bool major = false;
  // A major tick with its number runs across to kNumberedTickEnd; the other majors to
  // kMajorTickEnd; minor ticks to kMinorTickEnd.
  bool numbered = false;
  int number = 0;
  // What a numbered tick shows: a major's number, or a minor's value in the unit (2.5 cm, 1.125 in,
  // 25 mm) when the minor ticks stand far enough apart to carry numbers of their own, as at the
  // largest zooms, where a whole step may not fit on the ruler.
  double value = 0;
};

struct RulerScale {
  // Across the ruler: ticks start at 18 and end at these.
  static constexpr int kTickStart = 18;
  static constexpr int kNumberedTickEnd = 6;
  static constexpr int kMajorTickEnd = 10;
  static constexpr int kMinorTickEnd = 14;
  // Nothing is drawn at or before this pixel along the axis.
  static constexpr int kInnerMargin = 3;
  // The width a number's character takes.
  static constexpr int kDigitWidth = 10;

  int pxPerCm = 0;
  double pxPerStep = 0;
  // Parts of a step between major ticks (1: no minor ticks).
  int divisions = 1;
  // Pixels one number reserves.
  int numWidth = 0;
  std::vector<RulerTick> ticks;
};

// offset: the label's offset on the axis in pixels; start and end: the first and last label unit
// shown; dpi: the printer's dots per inch on the axis (the dots ruler's numbers).
RulerScale MakeRulerScale(const TXY& screen, bool horizontal, int unit, int offset, int32_t start, int32_t end,
                          int dpi);
