/*
 * Checks integer points, sizes and rectangles against worked values. A point moves by a size, and
 * two points differ by a size. A rectangle is held as four edges, so one with its edges the wrong
 * way round is a legal state that gives negative widths until it is normalized. Four zeros are
 * special: they count as null, which a union ignores and an intersection keeps.
 */
#include "core/LabelGeometry.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const TLRect& r, int32_t l, int32_t t, int32_t rt, int32_t b) {
  EXPECT_EQ(r, TLRect(l, t, rt, b)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

}  // namespace

TEST(TLPoint, ArithmeticWithSizesAndDivisionTruncatesTowardZero) {
  TLPoint p(10, 20);
  EXPECT_EQ(p + TLSize(5, -5), TLPoint(15, 15));
  EXPECT_EQ(p - TLSize(5, -5), TLPoint(5, 25));
  EXPECT_EQ(p - TLPoint(4, 30), TLSize(6, -10));
  p += TLSize(1, 1);
  p -= TLSize(0, 2);
  EXPECT_EQ(p, TLPoint(11, 19));
  // Rounding down would give -4 for the second part.
  EXPECT_EQ(TLPoint(7, -7) / 2, TLPoint(3, -3));
  EXPECT_EQ(TLPoint(TLSize(3, 4)), TLPoint(3, 4));
  EXPECT_EQ(TLSize(TLPoint(3, 4)), TLSize(3, 4));
}

TEST(TLSize, MemberwiseOperators) {
  TLSize s(3, 4);
  EXPECT_EQ(s + TLSize(1, 2), TLSize(4, 6));
  EXPECT_EQ(s - TLSize(1, 2), TLSize(2, 2));
  EXPECT_EQ(-s, TLSize(-3, -4));
  EXPECT_TRUE(s != TLSize(3, 5));
  EXPECT_FALSE(s != TLSize(3, 4));
  EXPECT_EQ(TLSize(TSize(7, 8)), TLSize(7, 8));
}

TEST(TLRect, NullOnlyWhenAllFourAreZero) {
  EXPECT_TRUE(TLRect(0, 0, 0, 0).IsNull());
  EXPECT_TRUE(TLRect().IsNull());
  EXPECT_FALSE(TLRect(5, 5, 5, 5).IsNull());
  EXPECT_FALSE(TLRect(0, 0, 0, 1).IsNull());
  TLRect r(1, 2, 3, 4);
  r.SetNull();
  EXPECT_TRUE(r.IsNull());
}

TEST(TLRect, IntersectionKeepsNullAndLeavesDisjointInverted) {
  TLRect a(0, 0, 10, 10);
  a &= TLRect(20, 20, 30, 30);
  // The larger left and top and the smaller right and bottom are kept: left is 20 from the second
  // rectangle, right is 10 from the first. Rectangles that do not meet thus end inverted, not
  // null.
  ExpectRect(a, 20, 20, 10, 10);
  EXPECT_FALSE(a.IsNull());

  TLRect b(0, 0, 10, 10);
  b &= TLRect();
  EXPECT_TRUE(b.IsNull());

  TLRect n;
  n &= TLRect(0, 0, 10, 10);
  EXPECT_TRUE(n.IsNull());

  TLRect c(0, 0, 10, 10);
  c &= TLRect(5, -5, 15, 5);
  ExpectRect(c, 5, 0, 10, 5);
}

TEST(TLRect, UnionIgnoresNull) {
  const TLRect r(-5, 3, 7, 9);
  TLRect n;
  // Merging the edges plainly would pull the top from 3 to 0, as if the null rectangle were a
  // point at the origin.
  n |= r;
  EXPECT_EQ(n, r);
  TLRect copy = r;
  copy |= TLRect();
  EXPECT_EQ(copy, r);
  copy |= TLRect(0, 0, 20, 4);
  ExpectRect(copy, -5, 0, 20, 9);
}

TEST(TLRect, ContainsIsHalfOpenForPointsAndClosedForRectangles) {
  const TLRect r(0, 0, 10, 10);
  EXPECT_TRUE(r.Contains(TLPoint(0, 0)));
  EXPECT_FALSE(r.Contains(TLPoint(10, 0)));
  EXPECT_FALSE(r.Contains(TLPoint(0, 10)));
  EXPECT_TRUE(r.Contains(TLPoint(9, 9)));
  EXPECT_TRUE(r.Contains(r));
  EXPECT_FALSE(r.Contains(TLRect(1, 1, 11, 5)));
  EXPECT_FALSE(r.Touches(TLRect(10, 0, 20, 10)));
  EXPECT_FALSE(r.Touches(TLRect(0, 10, 10, 20)));
  EXPECT_TRUE(r.Touches(TLRect(9, 9, 20, 20)));
}

TEST(TLRect, NormalizeOffsetInflateAndCorners) {
  TLRect r(10, 20, 0, 5);
  EXPECT_EQ(r.Width(), -10);
  EXPECT_EQ(r.Height(), -15);
  EXPECT_EQ(r.Area(), 150);
  ExpectRect(r.Normalize(), 0, 5, 10, 20);

  // The offset answers a moved copy: the next line starts from the same edges and gets the same
  // result. Normalize and Inflate change the rectangle itself.
  EXPECT_EQ(r.OffsetBy(1, 2), TLRect(1, 7, 11, 22));
  EXPECT_EQ(r + TLSize(1, 2), TLRect(1, 7, 11, 22));
  EXPECT_EQ(r - TLSize(1, 2), TLRect(-1, 3, 9, 18));
  r.Inflate(2, -1);
  ExpectRect(r, -2, 6, 12, 19);

  // The corners are references into the rectangle, so writing to them moves its edges.
  r.TopLeft() += TLSize(2, 0);
  r.BottomRight() = TLPoint(30, 40);
  ExpectRect(r, 0, 6, 30, 40);
  EXPECT_EQ(r.TopRight(), TLPoint(30, 6));
  EXPECT_EQ(r.BottomLeft(), TLPoint(0, 40));
  EXPECT_EQ(TLRect(TLPoint(1, 2), TLSize(3, 4)), TLRect(1, 2, 4, 6));
}

// Multiplying the sides in 32 bits would overflow, as the product passes 2147483647.
TEST(TLRect, AreaOfALargeLabelDoesNotOverflow) {
  // One metre square in label units.
  EXPECT_EQ(TLRect(0, 0, 100000, 100000).Area(), int64_t{10000000000});
}
