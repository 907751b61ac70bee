/*
 * Checks how time pictures, patterns such as "HH:mm", validate, print, parse, step and compare
 * times of day. Small helpers build a new picture for each call, so no parsed time carries over.
 * StringOK both tests a text and leaves its time in the picture, and SetOutputValue of another
 * picture takes the time from there, so parsing has to come first. The list of default pictures is
 * shared, and the one test that fills it also empties it.
 */
#include "variables/TDefPicture.h"
#include "variables/TTimePicture.h"

#include <gtest/gtest.h>

namespace {

// The text is set directly and not through PictureOK, which would convert it to upper case and so
// change the clock.
TTimePicture With(const QString& text) {
  TTimePicture picture;
  picture.Picture = text;
  return picture;
}

QString RenderedTime(const QString& text, QTime time) {
  TTimePicture picture = With(text);
  TVoraContents out;
  EXPECT_EQ(picture.MakeValue(out, time), 0);
  return out.GetWide();
}

// The step fields hold one byte each, so arguments must lie between 0 and 255; the direction comes
// from incType.
QString SteppedTime(const char* value, int hours, int minutes, int seconds, int incType) {
  TTimePicture picture = With("HH:mm:ss");
  TIncStep step;
  step.StepHour = static_cast<std::uint8_t>(hours);
  step.StepMin = static_cast<std::uint8_t>(minutes);
  step.StepSec = static_cast<std::uint8_t>(seconds);
  TVoraContents text(value);
  EXPECT_EQ(picture.Increment(text, step, incType), 0);
  return text.GetWide();
}

struct SyntaxCase {
  const char* picture;
  bool strict;
  bool valid;
};

// gtest finds this by its parameter type and prints the picture instead of the raw bytes of the
// case.
void PrintTo(const SyntaxCase& c, std::ostream* os) { *os << c.picture << (c.strict ? " strict" : " loose"); }

class TimeSyntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(TimeSyntax, FollowsTheTimeLanguage) {
  TTimePicture picture;
  // PictureOK may rewrite its argument, so it gets a copy and the message shows the original.
  QString text = GetParam().picture;
  EXPECT_EQ(picture.PictureOK(text, GetParam().strict), GetParam().valid) << GetParam().picture;
}

// Strict checking demands hours and minutes joined by a colon, while loose checking also accepts
// "SS" alone. Repeated fields and unmatched braces fail either way.
INSTANTIATE_TEST_SUITE_P(
    Pictures, TimeSyntax,
    ::testing::Values(SyntaxCase{"HH:MM:SS", true, true}, SyntaxCase{"HH:MM", true, true},
                      SyntaxCase{"HH:MM {AM,PM}", true, true}, SyntaxCase{"HH MM", true, false},
                      SyntaxCase{"HH.MM", true, false}, SyntaxCase{"SS", false, true}, SyntaxCase{"SS", true, false},
                      SyntaxCase{"hh:mm (AM/PM)", false, false}, SyntaxCase{"HHH:MM", false, false},
                      SyntaxCase{"HH:MM:SS:HH", false, false}, SyntaxCase{"HH:MM}", false, false},
                      SyntaxCase{"HH:MM {a{b}c,d}", true, true}));

TEST(TimePicture, CheckUpperCasesSoTheClockBecomes24Hours) {
  TTimePicture picture;
  QString text = "hh:mm:ss {AM,PM}";
  EXPECT_TRUE(picture.PictureOK(text, true));
  EXPECT_EQ(text, "HH:MM:SS {AM,PM}");
  // In upper case the hour no longer selects the designator; its place does, so even 9 in the
  // morning gets "PM".
  EXPECT_EQ(RenderedTime(text, QTime(9, 5, 7)), "09:05:07 PM") << "after the time the second designator";
}

TEST(TimePicture, RendersBothClocks) {
  // Midnight and noon are the edges of the twelve-hour clock: 0:30 prints as 12:30 AM, and 12:00
  // stays 12 but becomes PM.
  struct {
    const char* picture;
    QTime time;
    const char* expected;
  } const cases[] = {
      {"HH:mm", QTime(13, 5), "13:05"},           {"H:mm", QTime(9, 5), "9:05"},
      {"hh:mm {AM,PM}", QTime(13, 5), "01:05 PM"}, {"hh:mm {AM,PM}", QTime(0, 30), "12:30 AM"},
      {"hh:mm {AM,PM}", QTime(12, 0), "12:00 PM"}, {"hh:mm (AM/PM)", QTime(23, 59), "11:59 PM"},
      {"HH:mm:ss", QTime(0, 0, 9), "00:00:09"},   {"HH.mm", QTime(7, 45), "07.45"},
      {"h12:mm", QTime(15, 1), "3:01"},          {"HH {AM,PM}", QTime(15, 0), "15 PM"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RenderedTime(c.picture, c.time), c.expected) << c.picture;
}

TEST(TimePicture, ParsesTwelveHourValues) {
  TTimePicture picture = With("hh:mm {AM,PM}");
  EXPECT_TRUE(picture.StringOK(TVoraContents("01:05 PM")));
  // Hour is kept on the 24-hour clock: 1 PM is stored as 13, and 12 AM as 0.
  EXPECT_EQ(picture.Hour, 13);
  EXPECT_TRUE(picture.StringOK(TVoraContents("12:10 AM")));
  EXPECT_EQ(picture.Hour, 0);
  EXPECT_FALSE(With("HH:mm").StringOK(TVoraContents("24:00")));
  EXPECT_FALSE(With("HH:mm").StringOK(TVoraContents("12:60")));
  EXPECT_TRUE(With("HH:mm:ss").StringOK(TVoraContents("23:59:59")));
}

TEST(TimePicture, StepsWrapAroundTheDay) {
  // Going back 25 hours from 0:10 passes midnight twice and ends at 23:10. Types 1 and 3 add, 2
  // subtracts and 0 changes nothing.
  EXPECT_EQ(SteppedTime("00:10:00", 25, 0, 0, 2), "23:10:00");
  EXPECT_EQ(SteppedTime("23:30:00", 1, 0, 0, 1), "00:30:00");
  EXPECT_EQ(SteppedTime("23:59:50", 0, 0, 15, 1), "00:00:05");
  EXPECT_EQ(SteppedTime("00:00:05", 0, 0, 10, 2), "23:59:55");
  EXPECT_EQ(SteppedTime("10:50:00", 0, 20, 0, 3), "11:10:00");
  EXPECT_EQ(SteppedTime("10:50:00", 0, 20, 0, 0), "10:50:00");
}

TEST(TimePicture, DesignTimeShowsThePictureWithTheFirstDesignator) {
  TVoraContents out;
  EXPECT_EQ(With("hh:mm {AM,PM}").GetUnknownValue(out, false), 0);
  EXPECT_EQ(out.GetWide(), "hh:mm AM");
  With("HH:MM").GetUnknownValue(out, false);
  EXPECT_EQ(out.GetWide(), "HH:MM");
}

TEST(TimePicture, RegionalFormatsWithoutColonsGetColons) {
  EXPECT_EQ(TTimePicture::FromRegionalFormat("HH.mm.ss{AM,PM}"), "HH:mm:ss{AM,PM}");
  EXPECT_EQ(TTimePicture::FromRegionalFormat("HH:mm:ss"), "HH:mm:ss");
}

TEST(TimePicture, MarkersBeforeTheTime) {
  EXPECT_TRUE(With("{AM,PM} hh:mm").IsTimeMarkerFirst());
  EXPECT_FALSE(With("hh:mm {AM,PM}").IsTimeMarkerFirst());
  EXPECT_FALSE(With("HH:mm").IsTimeMarkerFirst());
  QString first, second;
  // Designators are cut to four characters.
  TTimePicture::Designators("hh:mm {morning,evening}", first, second);
  EXPECT_EQ(first, "morn");
  EXPECT_EQ(second, "even");
}

TEST(TimePicture, ComparesAndOutputsTheInputPicturesTime) {
  TTimePicture picture = With("HH:mm");
  // The values are compared as times; as plain text, "10:01" would sort before "9:59".
  EXPECT_GT(picture.CompareValues(TVoraContents("10:01"), TVoraContents("9:59")), 0);
  EXPECT_EQ(picture.CompareValues(TVoraContents("10:01"), TVoraContents("10:01")), 0);

  TTimePicture input = With("HH:mm:ss");
  ASSERT_TRUE(input.StringOK(TVoraContents("14:03:02")));
  TTimePicture output = With("hh:mm {AM,PM}");
  TVoraContents out;
  // The text argument is not used: the time 14:03:02 comes from the input picture, and the seconds
  // drop out.
  EXPECT_EQ(output.SetOutputValue(TVoraContents("ignored"), out, &input), 0);
  EXPECT_EQ(out.GetWide(), "02:03 PM");
}

TEST(TimePicture, OwnTextIsListedWhenNoDefaultMatches) {
  // Only time entries are listed, and the one flagged true appears only when the last argument is
  // true.
  DefPictures = {{PictureTime, "HH:MM", false}, {PictureDate, "DD.MM.YY", false}, {PictureTime, "HH:MM:SS", true}};
  TTimePicture own = With("hh.mm");
  TPicture& picture = own;
  QStringList list;
  picture.FillComboBoxData(list, false, nullptr, false);
  EXPECT_EQ(list, QStringList({"HH:MM", "hh.mm"}));
  own.Picture = "hh:mm:ss";
  picture.FillComboBoxData(list, false, nullptr, true);
  EXPECT_EQ(list, QStringList({"HH:MM", "HH:MM:SS"})) << "equal but for the case";
  // The defaults are global, so they must not remain for other tests.
  DefPictures.clear();
}

}  // namespace
