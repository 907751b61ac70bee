/*
 * Checks a text that is held either as bytes or as a QString and can be read in both forms.
 * Comparison and appending work across the two forms, and appending a wide text turns a narrow one
 * wide.
 */
#include "outside/common/TVoraContents.h"

#include <gtest/gtest.h>

TEST(TVoraContents, NarrowAndWideViews) {
  // The byte E9 is é in Latin-1, so the accent must survive the conversion in both directions.
  TVoraContents narrow(QByteArray("caf\xE9"));
  EXPECT_FALSE(narrow.IsWide());
  EXPECT_EQ(narrow.GetWide(), QString::fromUtf8("café"));
  TVoraContents wide(QString::fromUtf8("café"));
  EXPECT_TRUE(wide.IsWide());
  EXPECT_EQ(wide.GetNarrow(), QByteArray("caf\xE9"));
  EXPECT_EQ(narrow, wide);
}

TEST(TVoraContents, AppendingWideMakesTheTextWide) {
  TVoraContents text("ab");
  text += TVoraContents("c");
  EXPECT_FALSE(text.IsWide());
  text += TVoraContents(QString::fromUtf8("日"));
  EXPECT_TRUE(text.IsWide());
  EXPECT_EQ(text.GetWide(), QString::fromUtf8("abc日"));
  // Characters are counted, not the bytes of a UTF-8 form.
  EXPECT_EQ(text.Length(), 4);
}

TEST(TVoraContents, CompareIgnoringCase) {
  EXPECT_EQ(TVoraContents("ABC").Compare(TVoraContents(QString("abc")), Qt::CaseInsensitive), 0);
  EXPECT_LT(TVoraContents("abc").Compare(TVoraContents("abd")), 0);
}

// A failed check prints a value as its text (tests/support/QtPrinters.h), narrow as its bytes.
TEST(TVoraContents, AFailedCheckPrintsTheText) {
  // The literal is split before the e because a hex escape would otherwise take it in as a further
  // digit.
  EXPECT_EQ(::testing::PrintToString(TVoraContents(QByteArray("Gr\xf6\xdf" "e"))), R"(narrow "Gr\xf6\xdfe")");
  EXPECT_EQ(::testing::PrintToString(TVoraContents(QStringLiteral("Größe"))), R"(wide "Größe")");
}
