/*
 * Checks Arabic text turned into presentation forms, first through the QString function with a
 * table of cases, then through the function that fills a caller's buffer.
 */
#include "outside/shaping/ArabicShape.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A text, the option flags to shape it with (0 for none) and the exact result, code unit by code
// unit.
struct ShapeCase {
  const char* name;
  QString text;
  int options;
  QString shaped;
};

class ArabicShaping : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ArabicShaping, GivesPresentationFormsInTheAskedOrder) {
  EXPECT_EQ(ArabicShape::Shape(GetParam().text, GetParam().options), GetParam().shaped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArabicShaping,
    ::testing::Values(
        // beh alone takes its isolated form; lam-alef becomes one ligature
        ShapeCase{"Isolated", QStringLiteral(u"\u0628"), 0, QStringLiteral(u"\uFE8F")},
        ShapeCase{"LamAlef", QStringLiteral(u"\u0644\u0627"), 0, QStringLiteral(u"\uFEFB")},
        // beh beh: initial then final, in logical order, and reversed for right to left
        ShapeCase{"Joined", QStringLiteral(u"\u0628\u0628"), 0, QStringLiteral(u"\uFE91\uFE90")},
        ShapeCase{"RightToLeft", QStringLiteral(u"\u0628\u0628"), ArabicShape::kRightToLeft, QStringLiteral(u"\uFE90\uFE91")},
        ShapeCase{"IndicDigits", QStringLiteral("12"), ArabicShape::kIndicDigits, QStringLiteral(u"\u0661\u0662")},
        ShapeCase{"LatinDigitsKept", QStringLiteral("12"), 0, QStringLiteral("12")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArabicShapeSelect, RefusesAResultLongerThanTheBuffer) {
  // Three letters of two bytes each, hence the length 6 in both calls; the number after it is the
  // room in the buffer, in characters.
  const std::u16string text = u"\u0628\u0628\u0628";
  std::vector<char16_t> out(2, u'x');
  EXPECT_NE(ArabicShape::ArabicShapeSelect(text.data(), out.data(), 6, 2, 0), 1);
  std::vector<char16_t> room(7, u'x');
  EXPECT_EQ(ArabicShape::ArabicShapeSelect(text.data(), room.data(), 6, 7, 0), 1);
  // The buffer was filled with 'x', so a zero after the three shaped letters must have been
  // written by the call.
  EXPECT_EQ(room[3], 0) << "zero-terminated";
}

}  // namespace
