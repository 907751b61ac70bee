/*
 * Checks how two picture types validate, convert and compare typed text: one holds a
 * comma-separated list of permitted entries, the other reads comma-separated character codes.
 * Small helpers build a list picture or run the code conversion, and the tests compare the results
 * with literals. Each test creates its own pictures, so no state passes between them.
 */
#include "variables/TBinaryPicture.h"
#include "variables/TListPicture.h"

#include <gtest/gtest.h>

namespace {

TListPicture List(const QString& text) {
  TListPicture picture;
  picture.Picture = text;
  return picture;
}

QByteArray Binary(const char* value) {
  TVoraContents out;
  EXPECT_EQ(TBinaryPicture::MakeString(TVoraContents(value), out), 1);
  return out.GetNarrow();
}

// Quotes keep a comma inside an entry, so Dark alone doesn't match "Dark, blue". Reading ends at
// the first empty entry, which leaves Blue in "Red,,Blue" out of reach.
TEST(ListPicture, AcceptsOnlyEntriesBeforeTheFirstEmptyOne) {
  struct {
    const char* picture;
    const char* value;
    bool valid;
  } const cases[] = {{"Red,Green,Blue", "Green", true}, {"Red,Green,Blue", "Yellow", false},
                     {"Red,Green,Blue", "green", false}, {"Red,Green,Blue", "Red,Green", false},
                     {"Red,,Blue", "Blue", false},       {"", "", false},
                     {"", "Red", false},                 {"\"Dark, blue\",Red", "Dark, blue", true},
                     {"\"Dark, blue\",Red", "Dark", false}, {"Red", "Red", true}};
  for (const auto& c : cases) {
    TListPicture picture = List(c.picture);
    EXPECT_EQ(picture.StringOK(TVoraContents(c.value)), c.valid) << c.picture << " / " << c.value;
  }
}

TEST(ListPicture, RefusesAnEmptyListOnlyWhenStrict) {
  TListPicture picture;
  EXPECT_EQ(picture.Type, PictureList);
  QString empty;
  EXPECT_FALSE(picture.PictureOK(empty, true));
  EXPECT_TRUE(picture.PictureOK(empty, false));
  QString some = "a,b";
  EXPECT_TRUE(picture.PictureOK(some, true));
}

TEST(ListPicture, StoresValuesAsTyped) {
  TListPicture picture = List("Red,Green");
  TVoraContents out;
  EXPECT_EQ(picture.FormatValue(TVoraContents("Green"), out), TPicture::kNotHandled);
  EXPECT_EQ(picture.CompareValues(TVoraContents("Red"), TVoraContents("Green")), TPicture::kNotHandled);
  EXPECT_EQ(picture.SetOutputValue(TVoraContents("Green"), out, &picture), 0);
  EXPECT_EQ(out.GetWide(), "Green");
  EXPECT_EQ(picture.ValidatorPicture(), "[Red,Green]");
}

// A code keeps its low eight bits: 321 - 256 = 65 is A, and -1 becomes 0xFF. An empty item counts
// as code 0, so even empty text gives one byte. In " +66x9" the blank and plus are skipped and
// reading stops at x, leaving 66.
TEST(BinaryPicture, EachItemIsOneCharacterCode) {
  EXPECT_EQ(Binary("72,105"), "Hi");
  EXPECT_EQ(Binary("321"), "A");
  EXPECT_EQ(Binary(""), QByteArray(1, '\0'));
  EXPECT_EQ(Binary("1,"), QByteArray("\x01\x00", 2));
  // The literal is split because \x00A would be read as one longer hex escape.
  EXPECT_EQ(Binary(",65"), QByteArray("\x00" "A", 2));
  EXPECT_EQ(Binary("-1"), "\xff");
  EXPECT_EQ(Binary(" +66x9"), "B");
  EXPECT_EQ(Binary("99999999999999999999999"), QByteArray(1, char(0xFF))) << "a long number wraps, mod 256";
}

TEST(BinaryPicture, ChecksComparesAndOutputsTheCharacters) {
  TBinaryPicture picture;
  EXPECT_EQ(picture.Type, PictureBinary);
  // StringOK is stricter than MakeString: it refuses a blank or a minus that the conversion would
  // take, yet lets a trailing comma pass.
  EXPECT_TRUE(picture.StringOK(TVoraContents("72,105,")));
  EXPECT_FALSE(picture.StringOK(TVoraContents("72, 105")));
  EXPECT_FALSE(picture.StringOK(TVoraContents("-1")));

  EXPECT_EQ(picture.CompareValues(TVoraContents("1,2"), TVoraContents("1,3")), -1);
  EXPECT_EQ(picture.CompareValues(TVoraContents("1,3"), TVoraContents("1,2")), 1);
  EXPECT_EQ(picture.CompareValues(TVoraContents("1,2"), TVoraContents("1,2")), 0);
  // As a signed char, 200 would be -56 and sort below 100.
  EXPECT_EQ(picture.CompareValues(TVoraContents("200"), TVoraContents("100")), 1) << "codes compare unsigned";

  TVoraContents out;
  EXPECT_EQ(picture.SetOutputValue(TVoraContents("72,105"), out, nullptr), 0);
  EXPECT_EQ(out.GetNarrow(), "Hi");
}

TEST(BinaryPicture, IncrementLeavesTheValueAndSucceeds) {
  TBinaryPicture picture;
  TVoraContents value("72,105");
  EXPECT_EQ(picture.Increment(value, TIncStep{}, 1), 0);
  EXPECT_EQ(value.GetWide(), "72,105");
}

}  // namespace
