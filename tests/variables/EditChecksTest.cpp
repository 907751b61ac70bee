/*
 * Tests the checks that decide whether an entered text may stand: a filter on characters, a list
 * of permitted entries, and checks for dates and times. The character sets come from a set text or
 * from a picture, which adds its own signs to the digits. Date and time checks work in two stages:
 * the characters have to suit the pattern, and then the picture has to accept the value. List
 * checks also grade unfinished typing and can complete it.
 */
#include "variables/EditChecks.h"
#include "variables/TDatePicture.h"
#include "variables/TMoneyPicture.h"
#include "variables/TTimePicture.h"

#include <gtest/gtest.h>

namespace {

TEST(FilterCheck, SetTextsListCharactersAndRanges) {
  // A hyphen between two characters makes a range; the one at the end stands for itself.
  const CharacterSet set = FilterCheck::ParseSet("0-9,.-");
  // Where char is signed, codes above 127 would be negative; the cast keeps them between 0 and
  // 255.
  for (const char c : QByteArray("0123456789,.-"))
    EXPECT_TRUE(set.Contains(static_cast<unsigned char>(c))) << c;
  for (const char c : QByteArray("a/ +"))
    EXPECT_FALSE(set.Contains(static_cast<unsigned char>(c))) << c;
  EXPECT_TRUE(FilterCheck::ParseSet("a-cx").Contains('b'));
  EXPECT_FALSE(FilterCheck::ParseSet("c-a").Contains('b')) << "a reversed range holds nothing";
}

TEST(FilterCheck, ChecksTheStoredFormOfTheText) {
  const FilterCheck digits(FilterCheck::ParseSet("0-9"));
  EXPECT_TRUE(digits.IsValid(TVoraContents("0123")));
  // The characters <, # and > aren't in the set. The text passes because its stored form is 12.
  EXPECT_TRUE(digits.IsValid(TVoraContents("<#31>2"))) << "the notation stands for the digit 1";
  EXPECT_FALSE(digits.IsValid(TVoraContents("<CR>")));
  // An empty text has no character to refuse, so this check alone doesn't demand an entry.
  EXPECT_TRUE(digits.IsValid(TVoraContents("")));
}

TEST(FilterCheck, ANumberWithALetterFails) {
  TFPPicture number;
  const FilterCheck check(FilterCheck::DigitsAnd(number.ValueCharacters()));
  EXPECT_TRUE(check.IsValid(TVoraContents("-1,234.5")));
  EXPECT_FALSE(check.IsValid(TVoraContents("12a")));
  EXPECT_EQ(FilterCheck::kErrorId, 32521);
}

TEST(FilterCheck, AnAmountTakesItsSymbolItsSpaceAndTheMinus) {
  TMoneyPicture money;
  money.CurrencySymbol = QString::fromUtf8("\u20ac");
  money.Placement = TMoneyPicture::SymbolAfterSpaced;
  const FilterCheck spaced(FilterCheck::DigitsAnd(money.ValueCharacters()));
  EXPECT_TRUE(spaced.IsValid(TVoraContents(QString::fromUtf8("-12.50 \u20ac"))));
  EXPECT_FALSE(spaced.IsValid(TVoraContents("12.50 $")));
  // The filter above was built from the characters of that moment, so the new placement needs a
  // new filter. This one no longer holds the blank.
  money.Placement = TMoneyPicture::SymbolAfter;
  const FilterCheck tight(FilterCheck::DigitsAnd(money.ValueCharacters()));
  EXPECT_FALSE(tight.IsValid(TVoraContents(QString::fromUtf8("12.50 \u20ac"))));
}

TEST(ListCheck, AcceptsWholeEntriesOnly) {
  // The brackets enclose the list and belong to no entry; the flag turns completion on or off.
  const ListCheck colours("[red,green,blue]", false);
  EXPECT_TRUE(colours.IsValid("green"));
  EXPECT_TRUE(colours.IsValid("red"));
  EXPECT_TRUE(colours.IsValid("blue"));
  EXPECT_FALSE(colours.IsValid("gree"));
  // This text occurs inside the list as written, so a plain search for it would wrongly find it.
  EXPECT_FALSE(colours.IsValid("red,green"));
  EXPECT_FALSE(colours.IsValid("green,blue"));
  EXPECT_FALSE(colours.IsValid(""));
  EXPECT_TRUE(ListCheck("[red]", false).IsValid("red"));
  EXPECT_EQ(ListCheck::kErrorId, 1152);
}

TEST(ListCheck, TypingAndAutoFill) {
  const ListCheck plain("[red,green,grey]", false);
  EXPECT_EQ(plain.Check("gr"), ListCheck::Intermediate);
  // Nothing typed yet can still become any entry, so this is Intermediate, while IsValid refuses
  // the empty text.
  EXPECT_EQ(plain.Check(""), ListCheck::Intermediate);
  EXPECT_EQ(plain.Check("grey"), ListCheck::Acceptable);
  EXPECT_EQ(plain.Check("x"), ListCheck::Invalid);
  EXPECT_EQ(plain.Complete("gre"), "gre");

  const ListCheck filling("[red,green,grey]", true);
  EXPECT_EQ(filling.Complete("gree"), "green");
  EXPECT_EQ(filling.Complete("gre"), "gre") << "two entries begin so";
  // Red is the sole entry beginning with r, so one letter is enough.
  EXPECT_EQ(filling.Complete("r"), "red");
  EXPECT_EQ(filling.Complete("x"), "x");
}

TEST(DateCheck, LetsThroughThePicturesSeparatorOnly) {
  TDatePicture dotted;
  dotted.Picture = "DD.MM.YY";
  const DateCheck check(dotted);
  EXPECT_TRUE(check.IsValid(TVoraContents("31.12.24")));
  EXPECT_FALSE(check.IsValid(TVoraContents("31-12-24")));
  EXPECT_FALSE(check.IsValid(TVoraContents("31/12/24")));
  EXPECT_FALSE(check.IsValid(TVoraContents("30.02.24"))) << "the picture refuses the day";
  // The first separator of the pattern counts. A pattern without one falls back to the hyphen.
  EXPECT_EQ(DateCheck::SeparatorOf("DD/MM.YY"), '/');
  EXPECT_EQ(DateCheck::SeparatorOf("YYYYMMDD"), '-');
  EXPECT_EQ(DateCheck::kErrorId, 1057);
}

TEST(TimeCheck, DesignatorsJoinTheSetAndOnlyTheTextBeforeASpaceIsFiltered) {
  TTimePicture picture;
  picture.Picture = "hh:mm {AM,PM}";
  const TimeCheck check(picture);
  EXPECT_TRUE(check.IsValid(TVoraContents("10:30 PM")));
  // With no space the whole text is filtered, so P and M have to be in the set; they come from the
  // braces of the pattern.
  EXPECT_TRUE(check.IsValid(TVoraContents("10:30PM")));
  EXPECT_TRUE(check.IsValid(TVoraContents("10:30 xyz"))) << "after the space only the picture decides";
  EXPECT_FALSE(check.IsValid(TVoraContents("10:3x PM")));
  // The characters all pass; it is the picture that refuses the value.
  EXPECT_FALSE(check.IsValid(TVoraContents("13:75 PM")));

  TTimePicture plain;
  plain.Picture = "HH:mm";
  const TimeCheck plainCheck(plain);
  // This pattern names no designators, so P and M are foreign characters here.
  EXPECT_FALSE(plainCheck.IsValid(TVoraContents("10:30PM")));
  EXPECT_TRUE(plainCheck.IsValid(TVoraContents("23:59")));
  EXPECT_EQ(TimeCheck::kErrorId, 1058);
}

}  // namespace
