#include "core/TXY.h"

#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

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
                           return "Case" + std::to_string(info.index);
                         });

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
  EXPECT_NE(noY.DPtoLP(12, true), 0);
  // No zoom: nothing to divide by either.
  EXPECT_EQ(Transform(8.0, 8.0, 0).DPtoLP(12, true), 0);
}

TEST(TXY, WholeValuesUseTheFactorOfTheirAxisAndStayUnnormalised) {
  const TXY xy = Transform(8.0, 4.0);
  EXPECT_EQ(xy.LPtoDP(TLPoint(150, 150)), TPoint(12, 6));
  EXPECT_EQ(xy.LPtoDP(TLSize(-150, 150)), TSize(-12, 6));
  EXPECT_EQ(xy.LPtoDP(TLRect(150, 150, 0, 0)), TRect(12, 6, 0, 0));
  EXPECT_EQ(xy.DPtoLP(TPoint(12, 6)), TLPoint(150, 150));
  EXPECT_EQ(xy.DPtoLP(TSize(12, -6)), TLSize(150, -150));
  EXPECT_EQ(xy.DPtoLP(TRect(12, 6, 0, 0)), TLRect(150, 150, 0, 0));
}

TEST(TXY, ValuesBeyondThe32BitRangeSaturate) {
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
  EXPECT_EQ(xy.LPtoDP(1000, false), 118);
}
