/*
 * Exercises TDatePicture from pattern check to rendering, reading, stepping, comparing and the
 * slots it keeps per label. A test builds a picture from a pattern, hands it a date or a text, and
 * looks at the text written or at Day, Month and Year, which reading leaves in the picture object.
 * Because those fields stay behind, several tests use a second picture to prove that a result
 * comes from the text. The clock is a shared setting: the fixture pins it to noon on 15 June 2024
 * before a test and takes its source away afterwards.
 */
#include "core/TKonv.h"
#include "platform/Clock.h"
#include "variables/TDatePicture.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

class DatePicture : public ::testing::Test {
protected:
  void SetUp() override { Clock::SetSource([] { return QDateTime(QDate(2024, 6, 15), QTime(12, 0)); }); }
  void TearDown() override { Clock::SetSource(nullptr); }

  static TDatePicture With(const QString& text) {
    TDatePicture picture;
    picture.Picture = text;
    return picture;
  }
  // Expects the result code 0 and returns the wide text, since day and month names may hold
  // characters outside the code page.
  static QString Rendered(const QString& text, QDate date) {
    TDatePicture picture = With(text);
    TVoraContents out;
    EXPECT_EQ(picture.MakeValue(out, date), 0);
    return out.GetWide();
  }
  // Steps the text in place under DD.MM.YYYY. An incType of 1 moves forward and 2 moves back; 0
  // leaves the date alone.
  static QString Stepped(const char* value, TIncStep step, int incType = 1) {
    TDatePicture picture = With("DD.MM.YYYY");
    TVoraContents text(value);
    EXPECT_EQ(picture.Increment(text, step, incType), 0);
    return text.GetWide();
  }
  static TIncStep Step(int days, int months, int years) {
    TIncStep step;
    step.StepDay = days;
    step.StepMon = months;
    step.StepYear = years;
    return step;
  }
};

struct StrictCase {
  const char* picture;
  bool valid;
};

// GoogleTest finds this by argument lookup and prints the pattern in its messages instead of the
// bytes of the struct.
void PrintTo(const StrictCase& c, std::ostream* os) { *os << c.picture; }

class StrictDateSyntax : public ::testing::TestWithParam<StrictCase> {};

TEST_P(StrictDateSyntax, AcceptsOnlyWellFormedFields) {
  TDatePicture picture;
  // The strict check writes to the text it is given, so it needs a variable of its own instead of
  // the parameter.
  QString text = GetParam().picture;
  EXPECT_EQ(picture.PictureOK(text, true), GetParam().valid) << GetParam().picture;
}

// Accepted patterns name day, month and year once, in free order, with one separator throughout or
// none; the day of the year may join them. The refused ones break one rule or another: fields of a
// wrong length, mixed or doubled separators, a missing year, a second day, or a separator at the
// end.
INSTANTIATE_TEST_SUITE_P(Pictures, StrictDateSyntax,
                         ::testing::Values(StrictCase{"DD.MM.YY", true}, StrictCase{"DD/MM/YYYY", true},
                                           StrictCase{"YYYYMMDD", true}, StrictCase{"DDMMYY", true},
                                           StrictCase{"JJJ.YY.MM.DD", true}, StrictCase{"DMY", false},
                                           StrictCase{"DD.MM/YY", false}, StrictCase{"DD..MM..YY", false},
                                           StrictCase{"DDD.MM.YY", false}, StrictCase{"DD.MM", false},
                                           StrictCase{"DD.MM.YY.DD", false}, StrictCase{"DD.MM.YY:", false},
                                           StrictCase{"JJJJ.DD.MM.YY", false}));

TEST_F(DatePicture, StrictCheckUpperCasesAndLooseCheckLeavesThePicture) {
  TDatePicture picture;
  QString lower = "dd.mm.yy";
  EXPECT_TRUE(picture.PictureOK(lower, true));
  EXPECT_EQ(lower, "DD.MM.YY");

  QString names = "DDDD, D. MMMM YYYY";
  // The loose check takes names and a single D and must not upper-case or otherwise alter the
  // text.
  EXPECT_TRUE(picture.PictureOK(names, false));
  EXPECT_EQ(names, "DDDD, D. MMMM YYYY");
  const QLocale locale;
  EXPECT_EQ(Rendered(names, QDate(2024, 3, 5)),
            locale.dayName(2) + ", 5. " + locale.monthName(3) + " 2024");  // a Tuesday
}

// The user's day and month names read back as the date they name, also where the code page lacks
// their characters (the Turkish "Kasım", "Salı").
TEST_F(DatePicture, NamesOfTheUsersLocaleReadBack) {
  const QString names = "DDDD, D. MMMM YYYY";
  for (int month = 1; month <= 12; ++month) {
    // Steps of four days over seven values leave seven different remainders by 7 (1, 5, 2, 6, 3,
    // 0, 4), so every weekday name comes up in every month.
    for (const int day : {1, 5, 9, 13, 17, 21, 25}) {
      const QDate date(2024, month, day);
      TVoraContents value;
      TDatePicture picture = With(names);
      ASSERT_EQ(picture.MakeValue(value, date), 0);
      // A fresh picture does the reading, so its Day, Month and Year can't be left over from
      // MakeValue.
      TDatePicture reader = With(names);
      EXPECT_TRUE(reader.StringOK(value)) << value.GetWide().toStdString();
      EXPECT_EQ(QDate(reader.Year, reader.Month, reader.Day), date) << value.GetWide().toStdString();
    }
  }
}

TEST_F(DatePicture, RendersFieldsDayOfYearAndWeeks) {
  EXPECT_EQ(Rendered("DD.MM.YY", QDate(2024, 2, 29)), "29.02.24");
  EXPECT_EQ(Rendered("D.M.YYYY", QDate(2024, 2, 9)), "9.2.2024");
  // JJJ is the day of the year in three digits: 366 on the last day of a leap year, 365 otherwise.
  // A single J drops the leading zeros.
  EXPECT_EQ(Rendered("JJJ", QDate(2024, 12, 31)), "366");
  EXPECT_EQ(Rendered("JJJ", QDate(2023, 12, 31)), "365");
  EXPECT_EQ(Rendered("J", QDate(2024, 1, 5)), "5");
  EXPECT_EQ(Rendered("N", QDate(2024, 6, 16)), "7");  // a Sunday
}

TEST_F(DatePicture, WeeksBeginOnMondayAndWeekOneHasFourDays) {
  // A week counts as week 1 if at least four of its days lie in the new year. 1 January 2021 is a
  // Friday, which leaves three days, so they are week 0 and Monday the 4th opens week 1. 1 January
  // 2026 is a Thursday with four days and is already in week 1. The last days of a year keep
  // counting: 31 December 2024 is week 53, not week 1 of 2025.
  struct {
    QDate date;
    int week;
  } const cases[] = {{QDate(2021, 1, 1), 0},   {QDate(2021, 1, 3), 0},   {QDate(2021, 1, 4), 1},
                     {QDate(2024, 12, 31), 53}, {QDate(2024, 1, 1), 1},  {QDate(2026, 1, 1), 1},
                     {QDate(2027, 1, 1), 0},    {QDate(2023, 12, 31), 52}};
  for (const auto& c : cases) {
    EXPECT_EQ(TDatePicture::WeekNumber(c.date), c.week) << c.date.toString().toStdString();
    EXPECT_EQ(Rendered("WW", c.date), QString::asprintf("%02d", c.week));
  }
}

TEST_F(DatePicture, StringOKChecksTheCalendarAndClampsWhatItRefuses) {
  TDatePicture picture = With("DD.MM.YY");
  EXPECT_TRUE(picture.StringOK(TVoraContents("29.02.24")));
  EXPECT_FALSE(picture.StringOK(TVoraContents("29.02.23")));
  EXPECT_FALSE(picture.StringOK(TVoraContents("32.13.24")));
  // A refused text still leaves the fields in range: 32 becomes 31 and 13 becomes 12.
  EXPECT_EQ(picture.Day, 31);
  EXPECT_EQ(picture.Month, 12);
  // Two-digit years turn over between 79 and 80: 79 is read as 2079, 80 as 1980.
  EXPECT_TRUE(picture.StringOK(TVoraContents("01.01.79")));
  EXPECT_EQ(picture.Year, 2079);
  EXPECT_TRUE(picture.StringOK(TVoraContents("01.01.80")));
  EXPECT_EQ(picture.Year, 1980);
  // A date part left empty is missing, not the next number moved up.
  EXPECT_FALSE(picture.StringOK(TVoraContents("31..12")));
  EXPECT_FALSE(picture.StringOK(TVoraContents(".12.24")));
  EXPECT_TRUE(picture.StringOK(TVoraContents("31. 12. 24")));
}

TEST_F(DatePicture, MissingPartsComeFromToday) {
  TDatePicture picture = With("DD.MM.YYYY");
  // The text gives a day only; June and 2024 come from the pinned clock.
  picture.GetInternalValue(TVoraContents("3"));
  EXPECT_EQ(picture.Day, 3);
  EXPECT_EQ(picture.Month, 6);
  EXPECT_EQ(picture.Year, 2024);
}

TEST_F(DatePicture, StepsMonthsAndYearsToTheLastValidDay) {
  // 31 February doesn't exist, so the day falls back to the 29th, the last one of that month in
  // 2024.
  EXPECT_EQ(Stepped("31.01.2024", Step(0, 1, 0)), "29.02.2024");
  EXPECT_EQ(Stepped("29.02.2024", Step(0, 0, 1)), "28.02.2025");
  EXPECT_EQ(Stepped("31.03.2024", Step(0, 1, 0), 2), "29.02.2024");
  EXPECT_EQ(Stepped("15.01.2024", Step(0, 1, 0), 2), "15.12.2023");
  // Month 11 plus 14 is 25, which is two full years and month 1: January 2026.
  EXPECT_EQ(Stepped("15.11.2024", Step(0, 14, 0)), "15.01.2026");
  EXPECT_EQ(Stepped("28.02.2024", Step(2, 0, 0)), "01.03.2024");
  EXPECT_EQ(Stepped("01.03.2024", Step(1, 0, 0), 2), "29.02.2024");
  EXPECT_EQ(Stepped("01.03.2024", Step(1, 0, 0), 0), "01.03.2024") << "no direction, no step";
  EXPECT_EQ(Stepped("01.03.2024", Step(-5, -1, -1)), "01.03.2024") << "only positive counts act";
}

TEST_F(DatePicture, SteppingOutOfTheYearRangeEnds) {
  // No day of year 10000 or of a year past the 32-bit range is valid: the stepping must end.
  EXPECT_NO_FATAL_FAILURE(Stepped("31.12.9999", Step(1, 0, 1)));
  EXPECT_NO_FATAL_FAILURE(Stepped("31.12.2024", Step(1, 1, 2147483647)));
  EXPECT_NO_FATAL_FAILURE(Stepped("31.12.2024", Step(2147483647, 2147483647, 0)));
  EXPECT_NO_FATAL_FAILURE(Stepped("01.01.0001", Step(5, 0, 0), 2));
}

TEST_F(DatePicture, ComparesDatesAndLeavesTheTexts) {
  TDatePicture picture = With("DD.MM.YY");
  TVoraContents later("01.02.24"), earlier("31.01.24");
  // As plain text 01.02.24 would sort before 31.01.24; the order has to come from the dates.
  EXPECT_GT(picture.CompareValues(later, earlier), 0);
  EXPECT_LT(picture.CompareValues(earlier, later), 0);
  // Missing leading zeros and a four-digit year read as the same date under DD.MM.YY.
  EXPECT_EQ(picture.CompareValues(later, TVoraContents("1.2.2024")), 0);
  EXPECT_EQ(later.GetWide(), "01.02.24");
  EXPECT_EQ(earlier.GetWide(), "31.01.24");
}

TEST_F(DatePicture, OutputTakesTheInputPicturesDate) {
  TDatePicture input = With("DD.MM.YY");
  TDatePicture output = With("YYYY-MM-DD");
  TVoraContents out;
  // The text is in the order of the input picture, so that one has to read it: 05.03.24 is 5
  // March, written out as 2024-03-05.
  EXPECT_EQ(output.SetOutputValue(TVoraContents("05.03.24"), out, &input), 0);
  EXPECT_EQ(out.GetWide(), "2024-03-05");
  TVoraContents formatted;
  // Without an input picture the text is read by the output's own pattern.
  EXPECT_EQ(output.FormatValue(TVoraContents("2024-12-01"), formatted), 0);
  EXPECT_EQ(formatted.GetWide(), "2024-12-01");
}

TEST_F(DatePicture, DesignTimeShowsThePictureOrToday) {
  TDatePicture picture = With("DD.MM.YYYY");
  TVoraContents out;
  EXPECT_EQ(picture.GetUnknownValue(out, false), 0);
  EXPECT_EQ(out.GetWide(), "DD.MM.YYYY");
  EXPECT_EQ(picture.GetUnknownValue(out, true), 0);
  EXPECT_EQ(out.GetWide(), "15.06.2024");
}

TEST_F(DatePicture, PageSlotsKeepOneDatePerLabelAndAreCopied) {
  TDatePicture picture = With("DD.MM.YY");
  picture.SetupPageValues(2);
  EXPECT_EQ(picture.nPageValues, 2);
  picture.GetInternalValue(TVoraContents("01.02.24"));
  // Slot 2 keeps 1 February while the next reading overwrites the fields with 3 April. The copy
  // then gets 1 February back from its own slots.
  picture.PutValue(2);
  picture.PutValue(7);  // beyond the slots: ignored
  picture.GetInternalValue(TVoraContents("03.04.25"));
  TDatePicture copy(picture);
  copy.GetValue(2);
  EXPECT_EQ(copy.Day, 1);
  EXPECT_EQ(copy.Month, 2);
  EXPECT_EQ(copy.Year, 2024);
  // The date now comes from a slot and not from a text, so the picture no longer counts as having
  // read a value.
  EXPECT_FALSE(copy.bValueParsed);
  copy.GetValue(-1);
  EXPECT_EQ(copy.Day, 1) << "a slot outside the slots changes nothing";
}

}  // namespace
