// The ruler's ticks and numbers without a window: the minor ticks thin out as the zoom shrinks,
// numbers keep their room, millimetres and dots number their own way, and nothing is drawn at or
// before pixel 3 of the ruler.
#include "view/RulerScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kCm = 0, kDots = 2, kMm = 3;

struct ScaleCase {
  std::string name;
  // Zoom in percent on a 254-dpi screen: at 100 % a centimetre is 100 pixels.
  int zoom;
  int unit;
  int offset;
  int32_t end;
  int dpi;
  int divisions;
  // The numbers of the first three numbered ticks drawn, and how many major ticks one number spans.
  std::vector<int> firstNumbers;
  int numberEvery;
};

class RulerScaleTable : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RulerScaleTable, TicksAndNumbers) {
  const ScaleCase& c = GetParam();
  TXY screen;
  screen.SetupRes(254, 254);
  screen.SetZoomFactor(c.zoom);
  const int32_t start = screen.DPtoLP(RulerScale::kInnerMargin - c.offset, true);
  const RulerScale scale = MakeRulerScale(screen, true, c.unit, c.offset, start, c.end, c.dpi);

  EXPECT_EQ(scale.divisions, c.divisions);
  std::vector<int> numbers;
  std::vector<double> majors;
  int minorsBetweenFirstMajors = 0;
  for (const RulerTick& tick : scale.ticks) {
    EXPECT_GT(tick.major ? tick.at : tick.at + 0.5, RulerScale::kInnerMargin) << "a tick at or before pixel 3";
    if (tick.major)
      majors.push_back(tick.at);
    else if (majors.size() == 1)
      ++minorsBetweenFirstMajors;
    if (tick.numbered && numbers.size() < 3)
      numbers.push_back(tick.number);
  }
  EXPECT_EQ(numbers, c.firstNumbers);
  EXPECT_EQ(minorsBetweenFirstMajors, c.divisions - 1);
  // Numbered majors come every numberEvery majors; the others are shorter.
  int sinceNumber = -1;
  for (const RulerTick& tick : scale.ticks) {
    if (!tick.major)
      continue;
    if (tick.numbered) {
      if (sinceNumber >= 0) {
        EXPECT_EQ(sinceNumber + 1, c.numberEvery) << "at pixel " << tick.at;
      }
      sinceNumber = 0;
    } else if (sinceNumber >= 0) {
      ++sinceNumber;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Units, RulerScaleTable,
    ::testing::Values(
        // 25 pixels a centimetre: 2.5 pixels for ten parts is too close, five parts are 5 pixels.
        ScaleCase{"CentimetresAt25Pixels", 25, kCm, 0, 10000, 203, 5, {1, 2, 3}, 1},
        ScaleCase{"MillimetresAt25Pixels", 25, kMm, 0, 10000, 203, 5, {10, 20, 30}, 1},
        // 4 pixels a centimetre: 10, 5, 2 and 1 part, no minor tick; three-digit numbers take 30 pixels.
        ScaleCase{"CentimetresAt4Pixels", 4, kCm, 0, 100000, 203, 1, {8, 16, 24}, 8},
        // Three-digit numbers take 30 pixels: at 12 pixels a step every third major is numbered.
        ScaleCase{"ThreeDigitsAt12Pixels", 12, kCm, 0, 150000, 203, 2, {3, 6, 9}, 3},
        // Dots of a 203-dpi printer, an inch a step; the label starts 50 pixels in.
        ScaleCase{"DotsOf203Dpi", 25, kDots, 50, 50000, 203, 10, {0, 203, 406}, 1},
        // Before the label's origin, 100 pixels in, the numbers are negative.
        ScaleCase{"CentimetresBeforeTheOrigin", 25, kCm, 100, 10000, 203, 5, {-3, -2, -1}, 1},
        ScaleCase{"MillimetresBeforeTheOrigin", 25, kMm, 100, 10000, 203, 5, {-30, -20, -10}, 1}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

// At the largest zoom a centimetre is longer than the ruler: the minor ticks carry their values, so
// every stretch of the ruler shows numbers. Centimetres count in tenths, millimetres whole, inches
// in eighths.
TEST(RulerScale, AtTheLargestZoomTheMinorTicksCarryNumbers) {
  constexpr int kInch = 1;
  const struct {
    int unit;
    std::vector<double> values;
  } cases[] = {{kCm, {0, 0.1, 0.2, 0.3}}, {kMm, {0, 1, 2, 3}}, {kInch, {0, 0.125, 0.25, 0.375}}};
  TXY screen;
  screen.SetupRes(254, 254);
  screen.SetZoomFactor(3000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    const RulerScale scale = MakeRulerScale(screen, true, c.unit, 10, 0, 3000, 203);
    std::vector<double> values;
    for (const RulerTick& tick : scale.ticks)
      if (tick.numbered && values.size() < 4)
        values.push_back(tick.value);
    ASSERT_EQ(values.size(), c.values.size());
    for (size_t i = 0; i < values.size(); ++i)
      EXPECT_NEAR(values[i], c.values[i], 1e-9) << i;
  }
  // At 100 % only the majors are numbered.
  screen.SetZoomFactor(100);
  for (const RulerTick& tick : MakeRulerScale(screen, true, kCm, 10, 0, 3000, 203).ticks)
    EXPECT_TRUE(tick.major || !tick.numbered);
}

}  // namespace
