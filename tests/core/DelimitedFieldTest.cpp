/*
 * Checks how one field, counted from 1, is picked from a delimited line, for std::string, QString
 * and TVoraContents, with quote and delimiter passed in by the caller.
 */
#include "core/DelimitedField.h"

#include <gtest/gtest.h>

namespace {

// start counts from 0 and end is one past the field, both without the quotes: "x,y" in quotes at
// the front gives 1 and 4.
struct FieldCase {
  const char* text;
  int field;
  const char* expected;
  int start;  // -1: start and end are not touched
  int end;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << QByteArray(c.text).toPercentEncoding().constData() << " field " << c.field; }

class DelimitedField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(DelimitedField, PicksTheNumberedField) {
  const FieldCase& c = GetParam();
  // Set to -1 to show that a field outside the line leaves both alone.
  int start = -1;
  int end = -1;
  EXPECT_EQ(GetDelimitedField(std::string(c.text), c.field, '"', ',', &start, &end), c.expected);
  EXPECT_EQ(start, c.start);
  EXPECT_EQ(end, c.end);
  EXPECT_EQ(GetDelimitedField(QString::fromLatin1(c.text), c.field, QChar(u'"'), QChar(u',')),
            QString::fromLatin1(c.expected));
}

// A carriage return separates fields like the delimiter, a line feed does not. A field with
// doubled quotes reports 0 and 0, since its text no longer matches a stretch of the line. An
// unclosed quote runs to the end.
INSTANTIATE_TEST_SUITE_P(
    Texts, DelimitedField,
    ::testing::Values(FieldCase{"a,b,c", 1, "a", 0, 1}, FieldCase{"a,b,c", 3, "c", 4, 5},
                      FieldCase{"a,b,c", 4, "", -1, -1}, FieldCase{"a,b,c", 0, "", -1, -1},
                      FieldCase{"a,,c", 2, "", 2, 2}, FieldCase{"a,", 2, "", 2, 2}, FieldCase{"a,", 3, "", -1, -1},
                      FieldCase{"\"x,y\",z", 1, "x,y", 1, 4}, FieldCase{"\"x,y\",z", 2, "z", 6, 7},
                      FieldCase{"\"say \"\"hi\"\"\",z", 1, "say \"hi\"", 0, 0},
                      FieldCase{"a\rb,c", 2, "b", 2, 3}, FieldCase{"a\nb,c", 1, "a\nb", 0, 3},
                      FieldCase{"\"unclosed,x", 1, "unclosed,x", 1, 11}));

TEST(DelimitedFieldWidth, ALabelValueKeepsItsWidth) {
  const TVoraContents wide(QString::fromUtf8("\u00e9t\u00e9,hiver"));
  const TVoraContents picked = GetDelimitedField(wide, 2, '"', ',');
  EXPECT_TRUE(picked.IsWide());
  EXPECT_EQ(picked.GetWide(), "hiver");
  const TVoraContents narrow = GetDelimitedField(TVoraContents("one=two"), 2, '"', '=');
  EXPECT_FALSE(narrow.IsWide());
  EXPECT_EQ(narrow.GetNarrow(), "two");
}

}  // namespace
