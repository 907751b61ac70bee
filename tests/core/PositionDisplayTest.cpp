// The status bar's position numbers in each display unit.

#include "core/PositionDisplay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct UnitCase {
  std::string name;
  int unit;
  ShownPosition centimetres;
  ShownPosition shown;
};

class PositionDisplayTest : public testing::TestWithParam<UnitCase> {};

TEST_P(PositionDisplayTest, ConvertsFromCentimetres) {
  const UnitCase& c = GetParam();
  const ShownPosition shown = InDisplayUnit(c.centimetres, c.unit, TSize(300, 600));
  EXPECT_DOUBLE_EQ(shown.x, c.shown.x);
  EXPECT_DOUBLE_EQ(shown.y, c.shown.y);
  EXPECT_DOUBLE_EQ(shown.width, c.shown.width);
  EXPECT_DOUBLE_EQ(shown.height, c.shown.height);
}

INSTANTIATE_TEST_SUITE_P(
    Units, PositionDisplayTest,
    testing::Values(UnitCase{"Centimetres", 0, {2.54, 5.08, 1, 2}, {2.54, 5.08, 1, 2}},
                    UnitCase{"Inches", 1, {2.54, 5.08, 2.54, 2.54}, {1, 2, 1, 1}},
                    // Dots: the horizontal resolution across, the vertical one down.
                    UnitCase{"Dots", 2, {2.54, 2.54, 2.54, 2.54}, {300, 600, 300, 600}},
                    UnitCase{"Millimetres", 3, {1.5, 0.25, 3, 4}, {15, 2.5, 30, 40}},
                    // No size stays no size, also when only one axis says so.
                    UnitCase{"NoSize", 3, {1, 1, -1, -1}, {10, 10, -1, -1}},
                    UnitCase{"HalfASizeIsNone", 1, {2.54, 2.54, 2.54, -1}, {1, 1, 2.54, -1}}),
    [](const testing::TestParamInfo<UnitCase>& info) { return info.param.name; });

}  // namespace
