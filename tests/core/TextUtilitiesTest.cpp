/*
 * Checks free functions for text and values: quoting, decimal separators, code page and UTF-8
 * conversion, hex strings, flags, colours and mail addresses. They are called with literals, and
 * no test builds on the result of another. The ANSI code page is shared state, so the test that
 * changes it sets it back. Where a function fills a caller's buffer, the tests also look at what
 * stands behind the text.
 */
#include "core/DecimalSeparators.h"
#include "core/TextEncoding.h"
#include "core/TextQuoting.h"
#include "core/ValueUtilities.h"
#include "platform/CodePages.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Blanks, commas and quotes call for quoting. A lone quote becomes four: the doubled one and the
// pair around it. The contents keep their narrow or wide form.
TEST(CommaText, QuotesOnlyWhenNeededAndDoublesInnerQuotes) {
  const struct {
    std::string in, out;
  } cases[] = {{"Letters", "Letters"},   {"", ""},          {"a\"b", "\"a\"\"b\""},
               {"a b", "\"a b\""},       {"1,2", "\"1,2\""}, {"\"", "\"\"\"\""}};
  for (const auto& c : cases) {
    std::string text = c.in;
    EXPECT_EQ(CommaText(text), 0);
    EXPECT_EQ(text, c.out);
    TVoraContents narrow(QByteArray::fromStdString(c.in));
    CommaText(narrow);
    EXPECT_FALSE(narrow.IsWide());
    EXPECT_EQ(narrow.GetNarrow().toStdString(), c.out);
    TVoraContents wide(QString::fromStdString(c.in));
    CommaText(wide);
    EXPECT_TRUE(wide.IsWide());
    EXPECT_EQ(wide.GetWide().toStdString(), c.out);
  }
}

TEST(TextQuoting, QuotesAndPropertyValues) {
  EXPECT_EQ(MakeQuotes(TVoraContents("it's")).GetNarrow(), "'it's'");
  EXPECT_EQ(MakePropValue(-12), "-12");
  EXPECT_EQ(MakePropValue(70000L), "70000");
  EXPECT_EQ(MakePropValue(std::string("x y")), "x y");
  EXPECT_EQ(MakePropValue("text"), "text");
  // A char stays a character; taken as an integer, 'Q' would come out as 81.
  EXPECT_EQ(MakePropValue('Q'), "Q");
  EXPECT_EQ(MakePropValue(true), "TRUE");
  EXPECT_EQ(MakePropValue(false), "FALSE");
}

TEST(DecimalSeparators, TheLastSeparatorIsTheDecimalOne) {
  EXPECT_EQ(GetDecimalSeparator("1.234,5"), ",");
  EXPECT_EQ(GetDecimalSeparator("1,234.5"), ".");
  EXPECT_EQ(GetDecimalSeparator("1234"), ".");
  EXPECT_EQ(GetDecimalSeparator("12,5"), ",");
  EXPECT_EQ(ChangeDecimalSeparator("1,234.5"), "1234,5");
  EXPECT_EQ(ChangeDecimalSeparator("1.234,5"), "1234.5");
  EXPECT_EQ(ChangeDecimalSeparator("1234"), "1234");
  // Only separators of the other kind are dropped. Here both are dots, so the last one turns into
  // the decimal comma and the first stays.
  EXPECT_EQ(ChangeDecimalSeparator("1.234.567"), "1.234,567");
  const std::string system = GetSystemDecimalSeparator("?");
  EXPECT_EQ(system, QString(QLocale::system().decimalPoint().front()).toStdString());
}

TEST(TextEncoding, MultibyteStringInTheCodePageOfTheCharset) {
  const TVoraContents wide(QString::fromUtf8("Żółw"));
  EXPECT_EQ(GetMBString(wide, 238), "\xAF\xF3\xB3w");   // code page 1250
  EXPECT_EQ(GetMBString(wide, 0), "?\xF3?w");  // code page 1252 lacks two of them
  EXPECT_EQ(GetMBString(TVoraContents(QString::fromUtf8("Жук")), 204), "\xC6\xF3\xEA");
  EXPECT_EQ(GetMBString(TVoraContents("\xE9t\xE9"), 204), "\xE9t\xE9");  // narrow text as it is
  EXPECT_EQ(GetMBString(TVoraContents(QString()), 128), "");
}

TEST(TextEncoding, Utf8NeedsRoomForTheTerminatingZero) {
  const TVoraContents text(QString::fromUtf8("é€"));  // 2 + 3 bytes
  char buffer[8];
  std::memset(buffer, 'X', sizeof buffer);
  // The text takes 5 bytes and the zero a sixth. When that does not fit, the buffer is left
  // untouched.
  EXPECT_FALSE(GetUtf8(text, buffer, 5));
  EXPECT_EQ(buffer[0], 'X');
  EXPECT_TRUE(GetUtf8(text, buffer, 6));
  EXPECT_STREQ(buffer, "\xC3\xA9\xE2\x82\xAC");

  char16_t wide[4] = {u'X', u'X', u'X', u'X'};
  DecodeUtf8("\xC3\xA9\xE2\x82\xAC", wide, 4);
  EXPECT_EQ(wide[0], u'é');
  EXPECT_EQ(wide[1], u'€');
  EXPECT_EQ(wide[2], 0);
  // The rest up to the maximum is filled with zeros, not just the element behind the text.
  EXPECT_EQ(wide[3], 0);
  DecodeUtf8("abcdef", wide, 2);
  EXPECT_EQ(wide[1], u'b');
  EXPECT_EQ(wide[2], 0);  // beyond the maximum nothing is written
}

TEST(TextEncoding, UStrCmpOrdersNullStrings) {
  const QString a("a"), b("b");
  EXPECT_EQ(UStrCmp(nullptr, nullptr), 0);
  // A null pointer sorts behind a string.
  EXPECT_EQ(UStrCmp(nullptr, &a), 1);
  EXPECT_EQ(UStrCmp(&a, nullptr), -1);
  EXPECT_LT(UStrCmp(&a, &b), 0);
  EXPECT_GT(UStrCmp(&b, &a), 0);
  EXPECT_EQ(UStrCmp(&a, &a), 0);
}

TEST(TextEncoding, LeadBytesOfTheAnsiCodePage) {
  EXPECT_FALSE(IsAnsiLeadByte(0x82));
  CodePages::setAnsiCodePage(932);
  EXPECT_TRUE(IsAnsiLeadByte(0x82));
  // In code page 932 0xBC is a single-byte katakana, not the start of a pair.
  EXPECT_FALSE(IsAnsiLeadByte(0xBC));
  EXPECT_FALSE(IsAnsiLeadByte('A'));
  CodePages::setAnsiCodePage(1252);
}

TEST(ValueUtilities, HexStringsToBytes) {
  unsigned char out[4];
  // The count is in bytes: four digits are used, the 7 is left over, and a zero follows in out[2].
  // The buffer therefore needs one byte more than the count.
  EXPECT_TRUE(HexStrToBytes("0aFf7", out, 2));
  EXPECT_EQ(out[0], 0x0A);
  EXPECT_EQ(out[1], 0xFF);
  EXPECT_EQ(out[2], 0);
  EXPECT_TRUE(HexStrToBytes("", out, 3));
  EXPECT_EQ(out[0], 0);
  EXPECT_FALSE(HexStrToBytes("0g", out, 3));
  EXPECT_FALSE(HexStrToBytes("123", out, 3));  // a lone digit
}

TEST(ValueUtilities, FlagsColoursAndAddresses) {
  EXPECT_TRUE(IsFlagSetEx(0x0F, 0x05));
  EXPECT_FALSE(IsFlagSetEx(0x0A, 0x05));
  // An empty mask counts as set, which a plain non-zero test of the common bits would deny.
  EXPECT_TRUE(IsFlagSetEx(0, 0));
  const TColor colours[] = {TColor::Black, TColor(1, 2, 3), TColor::White};
  EXPECT_TRUE(IsColorInArray(TColor(1, 2, 3), colours, 3));
  EXPECT_FALSE(IsColorInArray(TColor::White, colours, 2));
  // An address needs something before the @, and after it a dot that is neither directly behind
  // the @ nor the last character.
  EXPECT_TRUE(IsEmailAddressValid("a@b.cd"));
  EXPECT_FALSE(IsEmailAddressValid("a@b."));
  EXPECT_FALSE(IsEmailAddressValid("@b.cd"));
  EXPECT_FALSE(IsEmailAddressValid("ab@.cd"));
  EXPECT_FALSE(IsEmailAddressValid("a@bcd"));
  EXPECT_FALSE(IsEmailAddressValid("a@.c"));
  EXPECT_FALSE(IsEmailAddressValid(nullptr));
}
