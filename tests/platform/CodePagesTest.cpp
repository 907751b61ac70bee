/*
 * Checks the conversion between code page bytes and QString in both directions, using the same
 * table of pairs for each. The remaining tests cover what has no exact counterpart: unmappable
 * characters, broken byte sequences and unsupported code pages. The last one changes the code page
 * used when a call names none, a setting that outlives the call.
 */
#include "platform/CodePages.h"

#include <gtest/gtest.h>

namespace {

struct RoundTrip {
  int codePage;
  QByteArray narrow;
  QString wide;
};

class CodePagesRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CodePagesRoundTrip, NarrowAndWideAgree) {
  const RoundTrip& c = GetParam();
  EXPECT_EQ(CodePages::toWide(c.narrow, c.codePage), c.wide);
  // Starts as the opposite of the expected result, so the check fails if toNarrow leaves the flag
  // untouched.
  bool lossless = false;
  EXPECT_EQ(CodePages::toNarrow(c.wide, c.codePage, &lossless), c.narrow);
  EXPECT_TRUE(lossless);
}

// In the 932 pair 93 FA 96 7B, the last byte is the second half of a character, although 7B alone
// would be an ASCII brace.
INSTANTIATE_TEST_SUITE_P(
    WindowsCodePages, CodePagesRoundTrip,
    ::testing::Values(RoundTrip{1252, "caf\xE9 \x80", QString::fromUtf8("café €")},
                      RoundTrip{1250, "\x8A\xE8", QString::fromUtf8("Šč")},
                      RoundTrip{1251, "\xCF\xF0\xE8", QString::fromUtf8("При")},
                      RoundTrip{1253, "\xC1", QString::fromUtf8("Α")},
                      RoundTrip{1255, "\xF9", QString::fromUtf8("ש")},
                      RoundTrip{1256, "\xC7", QString::fromUtf8("ا")},
                      RoundTrip{874, "\xA1", QString::fromUtf8("ก")},
                      RoundTrip{932, "\x93\xFA\x96\x7B", QString::fromUtf8("日本")},
                      RoundTrip{936, "\xD6\xD0", QString::fromUtf8("中")},
                      RoundTrip{949, "\xC7\xD1", QString::fromUtf8("한")},
                      RoundTrip{950, "\xA4\xA4", QString::fromUtf8("中")},
                      // ASCII stands as it is in every code page, the backslash and tilde of 932 too.
                      RoundTrip{932, "C:\\x~1", QStringLiteral("C:\\x~1")},
                      RoundTrip{1251, "Lot 42\t", QStringLiteral("Lot 42\t")},
                      // One character past ASCII sends the whole text through the code page.
                      RoundTrip{1252, "ab\xE9", QString::fromUtf8("abé")}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) {
      // The index keeps test names unique where a code page recurs: 1252 gives cp1252_0 and
      // cp1252_13.
      return "cp" + std::to_string(info.param.codePage) + "_" + std::to_string(info.index);
    });

TEST(CodePages, UnmappableCharactersBecomeQuestionMarks) {
  bool lossless = true;
  EXPECT_EQ(CodePages::toNarrow(QString::fromUtf8("a日b"), 1252, &lossless), QByteArray("a?b"));
  EXPECT_FALSE(lossless);
}

TEST(CodePages, InvalidBytesBecomeReplacementCharacters) {
  // In 932, 0x81 opens a two-byte character; here the text ends before its second byte.
  EXPECT_EQ(CodePages::toWide(QByteArray("a\x81", 2), 932), QString("a") + QChar(0xFFFD));
}

TEST(CodePages, ACodePageThatIsNotSupportedConvertsNothing) {
  bool lossless = true;
  EXPECT_EQ(CodePages::toNarrow(QString::fromUtf8("Жук"), 437, &lossless), QByteArray());
  EXPECT_FALSE(lossless);
  EXPECT_EQ(CodePages::toWide("abc", 4711), QString());
}

TEST(CodePages, AnsiCodePageIsASetting) {
  EXPECT_EQ(CodePages::ansiCodePage(), 1252);
  CodePages::setAnsiCodePage(1251);
  EXPECT_EQ(CodePages::toWide("\xCF"), QString::fromUtf8("П"));
  CodePages::setAnsiCodePage(4711);  // unsupported: ignored
  EXPECT_EQ(CodePages::ansiCodePage(), 1251);
  // Restores the value expected at the start. The checks above are EXPECT, not ASSERT, so a failed
  // one still reaches this line.
  CodePages::setAnsiCodePage(1252);
}

}  // namespace
