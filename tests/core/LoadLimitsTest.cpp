/*
 * Checks the parser that turns a list of numbers and ranges into an array of ints and returns how
 * many it stored, or -1 for a list it rejects. Each row of the table is parsed into an array with
 * spare entries at its end; the test then compares the result, the stored values, the zeroed rest
 * and the first spare entry.
 */
#include "core/LoadLimits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LimitsCase {
  const char* text;
  int count;
  int result;
  std::vector<int> stored;
};

class LoadLimitsTable : public ::testing::TestWithParam<LimitsCase> {};

TEST_P(LoadLimitsTable, StoresTheListedValues) {
  const LimitsCase& c = GetParam();
  std::vector<int> out(c.count + 2, -7);
  EXPECT_EQ(load_limits(c.text, out.data(), c.count), c.result) << c.text;
  // A rejected list has no stored values, so for 5;7 the leading 5 must not be left behind: all
  // four entries are 0.
  std::vector<int> expected = c.stored;
  expected.resize(c.count, 0);  // the rest of the array is zeroed
  EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + c.count), expected) << c.text;
  EXPECT_EQ(out[c.count], -7) << "nothing is written past count";
}

// One dot or two join the inclusive ends of a range: 32,48.57,65.70 gives 1 + 10 + 6 = 17 values,
// while the backward 9.3 gives none. The tests are named by position, so a row put in the middle
// renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Lists, LoadLimitsTable,
    ::testing::Values(LimitsCase{"32,48.57,65.70", 40, 17,
                                 {32, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 65, 66, 67, 68, 69, 70}},
                      LimitsCase{"1.10", 3, 3, {1, 2, 3}},
                      LimitsCase{"5,x7", 4, 2, {5, 7}},
                      LimitsCase{"5;7", 4, -1, {}},
                      LimitsCase{"48..57", 16, 10, {48, 49, 50, 51, 52, 53, 54, 55, 56, 57}},
                      LimitsCase{"7 ,8", 4, 2, {7, 8}},
                      LimitsCase{" 7", 4, -1, {}},
                      LimitsCase{"7 8", 4, -1, {}},
                      LimitsCase{"9.3,4", 4, 1, {4}},
                      LimitsCase{"", 4, 0, {}},
                      LimitsCase{"12,", 4, 1, {12}},
                      LimitsCase{"1,2,3,4,5,6", 4, 4, {1, 2, 3, 4}},
                      LimitsCase{"0.2147483647", 5, 5, {0, 1, 2, 3, 4}},
                      LimitsCase{"99999999999", 2, -1, {}},
                      LimitsCase{"4294967296,5", 2, 2, {2147483647, 5}}),
    [](const ::testing::TestParamInfo<LimitsCase>& info) { return "case" + std::to_string(info.index); });

TEST(LoadLimits, HugeRangeStopsAtCount) {
  std::vector<int> out(256);
  EXPECT_EQ(load_limits("1.2000000000", out.data(), 256), 256);
  // The range starts at 1, so the 256th entry holds 256.
  EXPECT_EQ(out.back(), 256);
}

}  // namespace
