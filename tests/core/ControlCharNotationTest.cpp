/*
 * Checks the readable notation for control characters, in which the byte 2 is typed as <STX> or
 * <#02>. EncodeContents turns such names and hex forms into characters, DecodeContents turns
 * characters back into names, and both draw on the table NEditChars. The parameterised tests run
 * through narrow and wide processing with the same expectations; the NotationWide tests cover what
 * differs, namely the width of the result and the part played by the ANSI code page.
 */
#include "core/ControlCharNotation.h"

#include "platform/CodePages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// Runs each case through both processing forms: narrow bytes and wide characters.
class Notation : public testing::TestWithParam<bool> {
protected:
  bool narrow() const { return GetParam(); }
  QByteArray Encode(const QByteArray& text) const { return EncodeContents(TVoraContents(text), narrow()).GetNarrow(); }
  QByteArray Decode(const QByteArray& text, bool crLf) const {
    return DecodeContents(TVoraContents(text), crLf, narrow()).GetNarrow();
  }
};

}  // namespace

TEST(NEditChars, NamesEveryControlCodeAndTheFunctionCodes) {
  std::set<unsigned> codes;
  int rows = 0;
  // The table ends with a row whose code is 0, which is why zero itself can have no name.
  for (const TEditChar* row = NEditChars; row->code != 0; ++row, ++rows) {
    EXPECT_TRUE(codes.insert(row->code).second) << row->name;
    EXPECT_GT(std::strlen(row->description), 0u);
  }
  // 31 control codes from 1 to 31 plus the four function codes 188 to 191.
  EXPECT_EQ(rows, 35);
  for (unsigned code = 1; code <= 31; ++code)
    EXPECT_TRUE(codes.count(code)) << code;
  for (unsigned code = 188; code <= 191; ++code)
    EXPECT_TRUE(codes.count(code)) << code;
  // Rows 4 and 18 pin the order of the table, which the set of codes above does not show.
  EXPECT_STREQ(NEditChars[4].name, "ETB");
  EXPECT_STREQ(NEditChars[18].description, "XON - Device Control 1");
}

TEST_P(Notation, EncodesNamesAndHexForms) {
  // Text that is no complete, known name stays as typed. In "<<CR>" the first bracket is therefore
  // kept and the second opens the name. The literals are split after \x02 because the letters c
  // and d would otherwise be read as further hex digits.
  const struct {
    const char* typed;
    QByteArray encoded;
  } cases[] = {
      {"ab<STX>cd<#1D>ef", QByteArray("ab\x02" "cd\x1D" "ef")},
      {"ab<stx>cd", "ab<stx>cd"},             // names are case-sensitive
      {"a<#00>b", "a<#00>b"},                 // zero is no character
      {"a<#GG>b", "a<#GG>b"},                 // not hex
      {"a<#1G>b", QByteArray("a\x01" "b")},   // leading hex digits, as "%x" reads them
      {"a<#1d>", QByteArray("a\x1D")},        // either case
      {"a<#1D", "a<#1D"},                     // five characters do not fit
      {"ab<#1", "ab<#1"},
      {"<<CR>", "<\r"},
      {"<CR", "<CR"},
      {"<>", "<>"},
      {"x<FNC4>", "x\xBF"},
      {"<GS><RS><US><EOT>", "\x1D\x1E\x1F\x04"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Encode(c.typed), c.encoded) << c.typed;
}

TEST_P(Notation, DecodesControlCharactersAndKeepsLineBreaksUnlessAsked) {
  EXPECT_EQ(Decode("a\r\nb", false), "a\r\nb");
  EXPECT_EQ(Decode("a\r\nb", true), "a<CR><LF>b");
  EXPECT_EQ(Decode("\x1D" "01\xBC", true), "<GS>01<FNC1>");
  // The length is given because the literal would otherwise end at its NUL.
  EXPECT_EQ(Decode(QByteArray("a\0b", 3), true), "ab");  // a NUL has no name and is dropped
  EXPECT_EQ(Decode("caf\xE9 <x>", true), "caf\xE9 <x>");
}

TEST_P(Notation, EveryNamedCodeSurvivesDecodeAndEncode) {
  QByteArray all;
  for (const TEditChar* row = NEditChars; row->code != 0; ++row)
    all.append(static_cast<char>(row->code));
  const QByteArray decoded = Decode(all, true);
  // Shows that Decode really replaced something; a pair of functions that did nothing would also
  // pass the comparison below.
  EXPECT_EQ(decoded.indexOf('\x01'), -1);
  EXPECT_EQ(Encode(decoded), all);
}

INSTANTIATE_TEST_SUITE_P(Forms, Notation, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Narrow" : "Wide"; });

TEST(NotationWide, WideProcessingKeepsTheWidthOfTheInput) {
  const TVoraContents wide(QString::fromUtf8("日<ETX>"));
  const TVoraContents encoded = EncodeContents(wide, false);
  EXPECT_TRUE(encoded.IsWide());
  EXPECT_EQ(encoded.GetWide(), QString::fromUtf8("日\x03"));
  // Wide processing does not widen narrow input, while narrow processing makes wide input narrow.
  EXPECT_FALSE(EncodeContents(TVoraContents("<ETX>"), false).IsWide());
  EXPECT_FALSE(EncodeContents(wide, true).IsWide());
  EXPECT_EQ(DecodeContents(encoded, true, false).GetWide(), QString::fromUtf8("日<ETX>"));
}

TEST(NotationWide, WideDecodingFindsFunctionCodesThroughTheAnsiCodePage) {
  // U+00BC is the byte 188 in code page 1252.
  EXPECT_EQ(DecodeContents(TVoraContents(QString(QChar(0xBC))), true, false).GetWide(), "<FNC1>");
  // In code page 932 the byte 188 is a half-width katakana; a double-byte character never is a code.
  CodePages::setAnsiCodePage(932);
  // U+FF7C is the byte 188 in code page 932, so the byte decides and not the Unicode value.
  EXPECT_EQ(DecodeContents(TVoraContents(QString(QChar(0xFF7C))), true, false).GetWide(), "<FNC1>");
  EXPECT_EQ(DecodeContents(TVoraContents(QString::fromUtf8("日本")), true, false).GetWide(),
            QString::fromUtf8("日本"));
  // The code page is shared by the whole process, so it must go back for the tests that follow.
  CodePages::setAnsiCodePage(1252);
}
