// Filtering a text's contents through a character-set format: what the format refuses goes, line
// breaks stay where a line kept something, and contents with nothing left become the format's first
// character.
#include "text/TextFormatFilter.h"

#include "variables/TFormat.h"

#include <gtest/gtest.h>

namespace {

constexpr int kNumeric = 1;
constexpr int kAllCharacters = 0;

// The format of the characters from first to last.
std::unique_ptr<TFormat> Allowing(int id, int first, int last) {
  auto format = std::make_unique<TFormat>(id, TVoraContents("Test"));
  format->CharSet = CharacterSet::None();
  for (int c = first; c <= last; ++c)
    format->CharSet.Add(c);
  return format;
}

struct FilterCase {
  const char* name;
  int format;
  QString contents;
  std::optional<QString> filtered;
};

class TextFormatFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(TextFormatFilter, KeepsWhatTheFormatAccepts) {
  const FilterCase& c = GetParam();
  const auto format = c.format == kNumeric ? Allowing(kNumeric, '0', '9') : Allowing(kAllCharacters, 1, 255);
  EXPECT_EQ(FilterByFormat(c.contents, *format), c.filtered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFormatFilter,
    ::testing::Values(
        FilterCase{"AcceptedContentsStay", kNumeric, QStringLiteral("12\r\n34"), std::nullopt},
        FilterCase{"EverythingAllowed", kAllCharacters, QStringLiteral("ab\r\ncd"), std::nullopt},
        FilterCase{"RefusedCharactersGo", kNumeric, QStringLiteral("1a2b"), QStringLiteral("12")},
        FilterCase{"BreakAfterAKeptLineStays", kNumeric, QStringLiteral("1a\r\n2b"), QStringLiteral("1\r\n2")},
        FilterCase{"BreakAfterAnEmptiedLineGoes", kNumeric, QStringLiteral("ab\r\n12"), QStringLiteral("12")},
        FilterCase{"NothingLeftGivesTheFirstCharacter", kNumeric, QStringLiteral("ab\r\ncd"), QStringLiteral("0")},
        // Only the first 4,096 characters are looked at; the rest stays as it was.
        FilterCase{"TheRestBeyondTheLimitStays", kNumeric, QString(kMaxFilteredChars, QLatin1Char('7')) + QStringLiteral("x"),
                   std::nullopt},
        FilterCase{"ADropBeforeTheLimitKeepsTheRest", kNumeric,
                   QStringLiteral("x") + QString(kMaxFilteredChars, QLatin1Char('7')) + QStringLiteral("y"),
                   QString(kMaxFilteredChars - 1, QLatin1Char('7')) + QStringLiteral("7y")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
