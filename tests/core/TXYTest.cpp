/*
 * Checks the transform between label units, hundredths of a millimetre, and device dots, in both
 * directions. A TXY gets its dots per millimetre, either directly or through SetupRes, and a zoom
 * in percent; LPtoDP and DPtoLP then scale by the factor of the chosen axis, round halves away
 * from zero and clamp to the 32-bit range. Two tables run single values through both axes, and the
 * plain tests cover missing factors, whole points, sizes and rectangles, and device contexts.
 */
#include "core/TXY.h"

#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

// Sets the factors by hand, so a test can use round numbers such as 8 dots per millimetre, which
// no whole dpi gives.
TXY Transform(double dotsPerMmX, double dotsPerMmY, int zoom = 100) {
  TXY xy;
  xy.dDotsPerMmX = dotsPerMmX;
  xy.dDotsPerMmY = dotsPerMmY;
  xy.SetZoomFactor(zoom);
  return xy;
}

struct Conversion {
  double dotsPerMm;
  int zoom;
  int32_t labelUnits;
  int32_t dots;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Conversion.
void PrintTo(const Conversion& c, std::ostream* os) {
  *os << c.labelUnits << " lu at " << c.dotsPerMm << " dots/mm, zoom " << c.zoom;
}

class TXYLabelToDevice : public testing::TestWithParam<Conversion> {};

}  // namespace

TEST_P(TXYLabelToDevice, RoundsHalfAwayFromZeroBySign) {
  const Conversion c = GetParam();
  const TXY xy = Transform(c.dotsPerMm, c.dotsPerMm, c.zoom);
  EXPECT_EQ(xy.LPtoDP(c.labelUnits, true), c.dots);
  EXPECT_EQ(xy.LPtoDP(c.labelUnits, false), c.dots);
}

// Dots are units * dots per mm * zoom / 10000. At 8 dots/mm 7 units give 0.56 and round to 1,
// while 6 give 0.48 and round to 0. At 100 dots/mm and zoom 50 one unit is exactly half a dot and
// goes to 1, or to -1 when negative.
INSTANTIATE_TEST_SUITE_P(Values, TXYLabelToDevice,
                         testing::Values(Conversion{8.0, 100, 0, 0}, Conversion{8.0, 100, 150, 12},
                                         Conversion{8.0, 100, -150, -12},
                                         // 6.25 label units make half a dot at 8 dots/mm.
                                         Conversion{8.0, 100, 7, 1}, Conversion{8.0, 100, -7, -1},
                                         Conversion{8.0, 100, 6, 0}, Conversion{8.0, 100, -6, 0},
                                         Conversion{100.0, 100, 1, 1}, Conversion{100.0, 50, 1, 1},
                                         Conversion{100.0, 50, -1, -1}, Conversion{8.0, 200, 75, 12},
                                         Conversion{8.0, 100, 75, 6}),
                         [](const testing::TestParamInfo<Conversion>& info) {
                           // Test names allow only letters, digits and underscores, so the index
                           // stands for the values, which PrintTo shows on a failure.
                           return "Case" + std::to_string(info.index);
                         });

namespace {

// A conversion at the edges of rounding, both ways: exact halves (decided by the last bits of the
// factor), negatives, the zooms of the view's range and beyond, and values near and past the 32-bit
// range. The expected results are those of the long double computation the transform has always made.
enum Direction { kToDots, kToUnits };

struct RoundingEdge {
  int dpi;  // 720: the text layout's grid
  int zoom;
  Direction direction;
  int32_t value;
  int32_t result;
};

void PrintTo(const RoundingEdge& c, std::ostream* os) {
  *os << (c.direction == kToDots ? "to dots " : "to units ") << c.value << " at " << c.dpi << " dpi, zoom " << c.zoom;
}

class TXYRoundingEdges : public testing::TestWithParam<RoundingEdge> {};

}  // namespace

TEST_P(TXYRoundingEdges, KeepTheResultsOfTheLongDoubleComputation) {
  const RoundingEdge c = GetParam();
  TXY xy;
  // The layout grid takes its factor from the constant; the other resolutions go through SetupRes,
  // so the factor it computes is checked too.
  if (c.dpi == 720)
    xy = Transform(TXY::kLayoutDotsPerMm, TXY::kLayoutDotsPerMm, c.zoom);
  else {
    xy.SetupRes(c.dpi, c.dpi);
    xy.SetZoomFactor(c.zoom);
  }
  for (const bool horizontal : {true, false})
    EXPECT_EQ(c.direction == kToDots ? xy.LPtoDP(c.value, horizontal) : xy.DPtoLP(c.value, horizontal), c.result);
}

// A low zoom raises the units per dot: 7 dots at 96 dpi are 185.2 units, and at zoom 3 they are
// 6173.6, rounded to 6174. The last rows leave the 32-bit range: 1000000000 layout dots would be
// about 3.5 thousand million units, so the result stops at the largest int32_t.
INSTANTIATE_TEST_SUITE_P(
    Values, TXYRoundingEdges,
    testing::Values(
        // 1270 units are 101.5 dots at exactly 203 dpi; the factor's inch is a little short of it.
        RoundingEdge{203, 100, kToDots, 1270, 101}, RoundingEdge{203, 100, kToDots, -1270, -101},
        RoundingEdge{203, 100, kToDots, 1271, 102}, RoundingEdge{203, 100, kToDots, 1269, 101},
        // 12 screen dots are 317.5 units, 18 dots of the layout grid 63.5.
        RoundingEdge{96, 100, kToUnits, 12, 318}, RoundingEdge{96, 100, kToUnits, -12, -318},
        RoundingEdge{96, 100, kToUnits, 11, 291}, RoundingEdge{720, 100, kToUnits, 18, 64},
        RoundingEdge{720, 100, kToUnits, -18, -64}, RoundingEdge{720, 100, kToUnits, 36, 127},
        RoundingEdge{203, 3, kToDots, 1000, 2}, RoundingEdge{203, 3000, kToDots, 1000, 2398},
        RoundingEdge{203, 32767, kToDots, 1000, 26188}, RoundingEdge{96, 3, kToDots, 1000, 1},
        RoundingEdge{96, 3000, kToDots, -1000, -1134}, RoundingEdge{96, 3, kToUnits, 7, 6174},
        RoundingEdge{96, 3000, kToUnits, 7, 6}, RoundingEdge{203, 100, kToDots, 999999999, 79921260},
        RoundingEdge{203, 100, kToDots, -999999999, -79921260},
        RoundingEdge{720, 100, kToUnits, 1000000000, std::numeric_limits<int32_t>::max()},
        RoundingEdge{720, 100, kToUnits, -1000000000, std::numeric_limits<int32_t>::min()},
        RoundingEdge{203, 100, kToUnits, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
        RoundingEdge{203, 100, kToUnits, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
        RoundingEdge{720, 400, kToDots, 2000000000, std::numeric_limits<int32_t>::max()},
        RoundingEdge{720, 400, kToDots, -2000000000, std::numeric_limits<int32_t>::min()}),
    [](const testing::TestParamInfo<RoundingEdge>& info) { return "Case" + std::to_string(info.index); });

TEST(TXY, FreshTransformConvertsEverythingToZero) {
  const TXY xy;
  EXPECT_EQ(xy.nZoom, 100);
  EXPECT_EQ(xy.LPtoDP(1000, true), 0);
  EXPECT_EQ(xy.LPtoDP(-1000, false), 0);
  EXPECT_EQ(xy.DPtoLP(80, true), 0);
  EXPECT_EQ(xy.LPtoDP(TLRect(1, 2, 3, 4)), TRect());
}

TEST(TXY, At203DpiTenMillimetresAreEightyDots) {
  TXY xy;
  xy.SetupRes(203, 203);
  EXPECT_EQ(xy.logPixels, TSize(203, 203));
  EXPECT_NEAR(xy.dDotsPerMmX, 7.992125984251969, 1e-9);
  EXPECT_EQ(xy.LPtoDP(1000, true), 80);
  // There and back is not exact: 1000 units are 79.92 dots, rounded to 80, and 80 dots are 1000.99
  // units, rounded to 1001.
  EXPECT_EQ(xy.DPtoLP(80, true), 1001);
  EXPECT_EQ(xy.DPtoLP(-80, false), -1001);
}

TEST(TXY, ZeroFactorsGiveZeroInsteadOfDividing) {
  // The horizontal factor decides whether the transform is set up at all.
  const TXY noX = Transform(0.0, 8.0);
  EXPECT_EQ(noX.LPtoDP(150, false), 0);
  EXPECT_EQ(noX.DPtoLP(12, false), 0);
  // A device with a zero vertical resolution: the vertical axis converts to 0.
  TXY noY;
  noY.SetupRes(300, 0);
  EXPECT_EQ(noY.DPtoLP(12, false), 0);
  EXPECT_EQ(noY.LPtoDP(150, false), 0);
  // 12 dots at 300 dpi are 101.6 units: the zero axis does not switch off the other one.
  EXPECT_NE(noY.DPtoLP(12, true), 0);
  // No zoom: nothing to divide by either.
  EXPECT_EQ(Transform(8.0, 8.0, 0).DPtoLP(12, true), 0);
}

TEST(TXY, WholeValuesUseTheFactorOfTheirAxisAndStayUnnormalised) {
  const TXY xy = Transform(8.0, 4.0);
  EXPECT_EQ(xy.LPtoDP(TLPoint(150, 150)), TPoint(12, 6));
  EXPECT_EQ(xy.LPtoDP(TLSize(-150, 150)), TSize(-12, 6));
  // The second corner lies before the first. Each edge is converted by itself and none are
  // swapped.
  EXPECT_EQ(xy.LPtoDP(TLRect(150, 150, 0, 0)), TRect(12, 6, 0, 0));
  EXPECT_EQ(xy.DPtoLP(TPoint(12, 6)), TLPoint(150, 150));
  EXPECT_EQ(xy.DPtoLP(TSize(12, -6)), TLSize(150, -150));
  EXPECT_EQ(xy.DPtoLP(TRect(12, 6, 0, 0)), TLRect(150, 150, 0, 0));
}

TEST(TXY, ValuesBeyondThe32BitRangeSaturate) {
  // 2000000000 units at this factor and zoom come to about 2.27 thousand million dots, past the
  // limit of 2147483647.
  const TXY xy = Transform(TXY::kLayoutDotsPerMm, TXY::kLayoutDotsPerMm, 400);
  EXPECT_EQ(xy.LPtoDP(2000000000, true), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(xy.LPtoDP(-2000000000, true), std::numeric_limits<int32_t>::min());
}

TEST(TXYSetupRes, TakesTheResolutionOfADeviceContext) {
  const TBitmap bitmap(16, 16, 1);
  const TMemoryDC dc(bitmap, 203, 300);
  TXY xy;
  xy.SetupRes(dc);
  EXPECT_EQ(xy.logPixels, TSize(203, 300));
  EXPECT_EQ(xy.LPtoDP(1000, true), 80);
  // 1000 units at 300 dpi are 118.1 dots, so this fails if both axes use the horizontal
  // resolution.
  EXPECT_EQ(xy.LPtoDP(1000, false), 118);
}
