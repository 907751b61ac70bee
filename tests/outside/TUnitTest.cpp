/*
 * Checks a length held as a value, a unit and a resolution. An int32_t given to the constructor
 * counts hundredths of a millimetre and is converted into the unit, while a double is taken as
 * already being in that unit; GetIntValue converts back to hundredths. The resolution matters only
 * for dots, except that the device resolution is static state which one test changes and sets
 * again.
 */
#include "outside/common/TUnit.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct UnitCase {
  int32_t unit;
  double valueOf2540;  // 25.4 mm in that unit at 300 dpi
};

}  // namespace

TEST(TUnit, SetupConvertsLabelUnitsIntoEachUnitAndBack) {
  const UnitCase cases[] = {{TUnit::Cm, 2.54}, {TUnit::Inch, 1.0}, {TUnit::Dot, 300.0}, {TUnit::Mm, 25.4}};
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.unit);
    // The explicit int32_t picks the converting constructor; 2540 hundredths are 25.4 mm, one
    // inch, hence 300 dots at 300 dpi.
    const TUnit u(c.unit, int32_t{2540}, 300);
    EXPECT_EQ(u.GetUnit(), c.unit);
    EXPECT_EQ(u.GetRes(), 300);
    EXPECT_DOUBLE_EQ(u.GetValue(), c.valueOf2540);
    EXPECT_EQ(u.GetIntValue(), 2540);
  }
}

TEST(TUnit, ConstructorsAndIntValue) {
  const TUnit zero;
  EXPECT_EQ(zero.GetUnit(), 0);
  EXPECT_EQ(zero.GetValue(), 0.0);
  EXPECT_EQ(zero.GetRes(), 0);
  const TUnit stored(TUnit::Inch, 1.5, 203);
  EXPECT_EQ(stored.GetValue(), 1.5);
  // 1.5 inches * 2540 hundredths per inch.
  EXPECT_EQ(stored.GetIntValue(), 3810);

  TUnit u(TUnit::Mm, 0.0, 300);
  u.SetIntValue(1234);
  EXPECT_DOUBLE_EQ(u.GetValue(), 12.34);
  // Half a label unit rounds away from zero.
  u.SetValue(0.005);
  EXPECT_EQ(u.GetIntValue(), 1);
  u.SetValue(-0.005);
  EXPECT_EQ(u.GetIntValue(), -1);
  u.SetValue(1e30);
  // A length too large for int32_t is held at the maximum.
  EXPECT_EQ(u.GetIntValue(), std::numeric_limits<int32_t>::max());
}

TEST(TUnit, ConvertToKeepsTheLength) {
  TUnit u(TUnit::Cm, int32_t{5080}, 203);
  u.ConvertTo(TUnit::Inch);
  EXPECT_EQ(u.GetUnit(), TUnit::Inch);
  EXPECT_DOUBLE_EQ(u.GetValue(), 2.0);
  u.ConvertTo(TUnit::Dot);
  // Two inches at 203 dpi.
  EXPECT_DOUBLE_EQ(u.GetValue(), 406.0);
  u.ConvertTo(TUnit::Mm);
  EXPECT_DOUBLE_EQ(u.GetValue(), 50.8);
  EXPECT_EQ(u.GetIntValue(), 5080);
}

TEST(TUnit, ChangeResRescalesDotsOnly) {
  TUnit dots(TUnit::Dot, 300.0, 300);
  dots.ChangeRes(600);
  EXPECT_EQ(dots.GetRes(), 600);
  EXPECT_DOUBLE_EQ(dots.GetValue(), 600.0);
  EXPECT_EQ(dots.GetIntValue(), 2540);

  TUnit mm(TUnit::Mm, 25.4, 300);
  mm.ChangeRes(203);
  EXPECT_DOUBLE_EQ(mm.GetValue(), 25.4);

  dots.SetRes(300);  // adopted, not converted
  EXPECT_DOUBLE_EQ(dots.GetValue(), 600.0);
  // The 600 dots are now read at 300 dpi, so they measure two inches instead of one.
  EXPECT_EQ(dots.GetIntValue(), 5080);
}

TEST(TUnit, DotsWithoutAUsableResolution) {
  // -1 is the device's resolution.
  TUnit::SetDeviceResolution(600);
  const TUnit device(TUnit::Dot, int32_t{2540}, TUnit::kDeviceRes);
  EXPECT_DOUBLE_EQ(device.GetValue(), 600.0);
  // The setting outlives this test, so later dots at kDeviceRes would otherwise be measured at
  // 600.
  TUnit::SetDeviceResolution(300);
  // A zero resolution or an unknown unit measures nothing rather than dividing by zero.
  const TUnit unknownRes(TUnit::Dot, int32_t{2540}, 0);
  EXPECT_EQ(unknownRes.GetValue(), 0.0);
  EXPECT_EQ(TUnit(TUnit::Dot, 12.0, 0).GetIntValue(), 0);
  EXPECT_EQ(TUnit(7, int32_t{2540}, 300).GetIntValue(), 0);
}
