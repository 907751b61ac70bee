#include "core/TAxisData.h"

#include <gtest/gtest.h>

TEST(TAxisData, DefaultsAndFactors) {
  TAxisData axis(false);
  EXPECT_EQ(axis.nMin, 100);
  EXPECT_EQ(axis.nMax, 0);
  EXPECT_EQ(axis.margins, TLSize(0, 0));
  EXPECT_EQ(axis.nFactors, 0);
  EXPECT_FALSE(axis.bHorizontal);

  const int32_t factors[] = {1, 2, 4};
  axis.SetFactors(factors, 3);
  ASSERT_EQ(axis.nFactors, 3);
  EXPECT_EQ(axis.pFactors[2], 4);
  axis.SetFactors(nullptr, 0);
  EXPECT_EQ(axis.nFactors, 0);
  EXPECT_NE(axis.pFactors, nullptr);  // an empty array, as asked for
  axis.SetFactors(factors, 1);
  axis.Reset();
  EXPECT_EQ(axis.nFactors, 0);
  EXPECT_EQ(axis.pFactors, nullptr);
}

TEST(TAxisData, AssignmentCopiesTheDataButKeepsTheSlotsAxis) {
  TAxisData horizontal(true);
  TAxisData vertical(false);
  vertical.nMin = 50;
  vertical.nMax = 900;
  vertical.margins = TLSize(3, 4);
  const int32_t factors[] = {1, 3};
  vertical.SetFactors(factors, 2);

  horizontal = vertical;
  EXPECT_TRUE(horizontal.bHorizontal);
  EXPECT_EQ(horizontal.nMin, 50);
  EXPECT_EQ(horizontal.nMax, 900);
  EXPECT_EQ(horizontal.margins, TLSize(3, 4));
  ASSERT_EQ(horizontal.nFactors, 2);
  EXPECT_NE(horizontal.pFactors.get(), vertical.pFactors.get());
  EXPECT_EQ(horizontal.pFactors[1], 3);

  horizontal = TAxisData(false);
  EXPECT_TRUE(horizontal.bHorizontal);
  EXPECT_EQ(horizontal.nFactors, 0);
  EXPECT_EQ(horizontal.pFactors, nullptr);

  const TAxisData copy(vertical);
  EXPECT_FALSE(copy.bHorizontal);
  EXPECT_EQ(copy.pFactors[0], 1);
}
