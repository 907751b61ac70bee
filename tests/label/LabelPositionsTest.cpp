// The walk over a page's label positions in each print order, front and back, on a sheet of three
// labels across and two down, with the position numbers the printer is given.
#include "label/LabelPositions.h"
#include "label/TLabelSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Places = std::vector<std::pair<int, int>>;  // (column, row)

struct Order {
  const char* name;
  int direction;
  bool back;
  Places places;
  std::vector<int> numbers;
};

TLabelSettings Sheet(int direction, bool back) {
  TLabelSettings s;
  s.WebX = 3, s.WebY = 2;
  s.PrintOrder = direction;
  s.bDoubleSided = true, s.CurrentSide = back ? 1 : 0;
  return s;
}

class LabelPositions : public ::testing::TestWithParam<Order> {};

TEST_P(LabelPositions, WalkThePageInPrintOrder) {
  const Order& o = GetParam();
  const TLabelSettings s = Sheet(o.direction, o.back);
  Places places;
  std::vector<int> numbers;
  WalkLabelPositions(s, [&](int column, int row) {
    places.emplace_back(column, row);
    numbers.push_back(LabelPositionNumber(s, column, row));
    return true;
  });
  EXPECT_EQ(places, o.places);
  EXPECT_EQ(numbers, o.numbers);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, LabelPositions,
    ::testing::Values(
        Order{"RowsFromTopLeft", 0, false, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, {0, 1, 2, 3, 4, 5}},
        Order{"ColumnsFromTopLeft", 1, false, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}, {0, 1, 3, 4, 6, 7}},
        Order{"RowsFromTopRight", 2, false, {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}}, {2, 1, 0, 5, 4, 3}},
        Order{"ColumnsFromTopRight", 3, false, {{2, 0}, {2, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}}, {6, 7, 3, 4, 0, 1}},
        Order{"RowsFromBottomLeft", 4, false, {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}}, {3, 4, 5, 0, 1, 2}},
        Order{"ColumnsFromBottomLeft", 5, false, {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {2, 0}}, {1, 0, 4, 3, 7, 6}},
        Order{"RowsFromBottomRight", 6, false, {{2, 1}, {1, 1}, {0, 1}, {2, 0}, {1, 0}, {0, 0}}, {5, 4, 3, 2, 1, 0}},
        Order{"ColumnsFromBottomRight", 7, false, {{2, 1}, {2, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}}, {7, 6, 4, 3, 1, 0}},
        // The back side mirrors the page across: rows from the top left walk from the top right.
        Order{"BackOfRowsFromTopLeft", 0, true, {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 1}}, {2, 1, 0, 5, 4, 3}},
        Order{"BackOfColumnsFromBottomLeft", 5, true, {{2, 1}, {2, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}}, {7, 6, 4, 3, 1, 0}},
        Order{"BackOfRowsFromBottomRight", 6, true, {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}}, {3, 4, 5, 0, 1, 2}},
        Order{"UnknownDirection", 8, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelPositionWalk, StopsWhenTheVisitSaysSo) {
  const TLabelSettings s = Sheet(5, false);
  Places places;
  WalkLabelPositions(s, [&](int column, int row) {
    places.emplace_back(column, row);
    return places.size() < 3;
  });
  EXPECT_EQ(places, (Places{{0, 1}, {0, 0}, {1, 1}}));
}

// Counts of a damaged file that lie before the walk's end walk nothing instead of running on.
TEST(LabelPositionWalk, NegativeCountsWalkNothing) {
  TLabelSettings s = Sheet(0, false);
  s.WebX = -2;
  int visits = 0;
  WalkLabelPositions(s, [&](int, int) { return ++visits < 100; });
  EXPECT_EQ(visits, 0);
  s.PrintOrder = 6;  // walks down from -3 towards -1
  WalkLabelPositions(s, [&](int, int) { return ++visits < 100; });
  EXPECT_EQ(visits, 0);
}

} // namespace
