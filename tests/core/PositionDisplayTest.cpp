// The position display of the label views: a point and a size of label units in each unit, and the
// units a view's SetUnit steps through.
#include "core/PositionDisplay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct UnitCase {
  std::string name;
  int unit;
  TShownPosition expected;
};

// 12.70 by 25.40 mm at (25.40 mm, 50.80 mm); dots at 203 across and 300 down.
TEST(PositionDisplayTest, ShowsPointAndSizeInEachUnit) {
  const std::vector<UnitCase> cases = {
      {"centimetres", PositionCm, {2.54, 5.08, 1.27, 2.54}},
      {"inches", PositionInch, {1.0, 2.0, 0.5, 1.0}},
      {"dots by each axis' resolution", PositionDot, {203.0, 600.0, 101.5, 300.0}},
      {"millimetres", PositionMm, {25.4, 50.8, 12.7, 25.4}},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TShownPosition shown = ShownPosition(TLPoint(2540, 5080), TLSize(1270, 2540), c.unit, TSize(203, 300));
    EXPECT_NEAR(shown.x, c.expected.x, 1e-9);
    EXPECT_NEAR(shown.y, c.expected.y, 1e-9);
    EXPECT_NEAR(shown.width, c.expected.width, 1e-9);
    EXPECT_NEAR(shown.height, c.expected.height, 1e-9);
  }
}

TEST(PositionDisplayTest, WithoutASizeShowsNone) {
  const TShownPosition shown = ShownPosition(TLPoint(-1000, 0), std::nullopt, PositionDot, TSize(203, 203));
  EXPECT_NEAR(shown.x, -79.92125984251969, 1e-9);
  EXPECT_EQ(shown.width, TShownPosition::kNoSize);
  EXPECT_EQ(shown.height, TShownPosition::kNoSize);
}

TEST(PositionDisplayTest, NextUnitCyclesFourUnitsAndLabelUnitTakesTheLabels) {
  int unit = PositionCm;
  std::vector<int> seen;
  for (int step = 0; step < 5; ++step)
    seen.push_back(unit = RequestedPositionUnit(kNextPositionUnit, unit, PositionMm));
  EXPECT_EQ(seen, (std::vector<int>{PositionInch, PositionDot, PositionMm, PositionCm, PositionInch}));
  EXPECT_EQ(RequestedPositionUnit(kLabelPositionUnit, PositionCm, PositionDot), PositionDot);
  EXPECT_EQ(RequestedPositionUnit(PositionMm, PositionCm, PositionDot), PositionMm);
}

}  // namespace
