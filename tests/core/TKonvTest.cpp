/*
 * Checks the conversion of numbers, amounts, dates and times to text and back, steered by the
 * pictures, separators and switches stored in a TKonv object. A test usually sets a picture and
 * then calls a fixture helper, which converts in one direction and returns something that is easy
 * to compare. Clock and default locale are global and are fixed by the fixture, because missing
 * parts of a date come from today and month names from the locale. The last test takes its
 * settings from chosen locales instead of the built-in defaults.
 */
#include "core/TKonv.h"
#include "platform/Clock.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>

namespace {

// Conversions with the fixed defaults, a known "today" and English names.
class TKonvFixed : public testing::Test {
protected:
  void SetUp() override {
    // Today is 15 June 2026, which is where the day 15 and the year 2026 in the date tests come
    // from.
    Clock::SetSource([] { return QDateTime(QDate(2026, 6, 15), QTime(12, 0)); });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override {
    Clock::SetSource(nullptr);
    QLocale::setDefault(QLocale::system());
  }

  std::string Number(double value, int decimals, bool withSign = true) {
    // Starts with text, so the test for infinity proves that a failed conversion empties the
    // result. The return value is kept in last: 1 or -1 for the sign, 0 for failure.
    std::string out = "junk";
    last = konv.NumberToString(out, value, decimals, withSign);
    return out;
  }
  double Parse(const std::string& text) {
    // Starts at 99, so a 0 for unreadable text must have been written by the conversion, which
    // reports success even then.
    double value = 99;
    EXPECT_EQ(konv.StringToNumber(text, value), 0);
    return value;
  }
  std::string Currency(double amount) {
    std::string out;
    konv.CurrToString(out, amount);
    return out;
  }
  std::string Date(int day, int month, int year, int dayOfYear = 0, int week = 0) {
    std::string out;
    EXPECT_EQ(konv.DateToString(out, day, month, year, dayOfYear, week), 0);
    return out;
  }
  std::string ReadDate(const std::string& text) {
    int day = -1, month = -1, year = -1;
    EXPECT_EQ(konv.StringToDate(text, day, month, year), 0);
    return std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
  }
  std::string Time(int hour, int minute, int second, bool designatorFirst = false) {
    std::string out;
    EXPECT_EQ(konv.TimeToString(out, hour, minute, second, designatorFirst), 0);
    return out;
  }
  std::string ReadTime(const std::string& text) {
    // A part that the text does not contain shows up as -1 in the result.
    int hour = -1, minute = -1, second = -1;
    EXPECT_EQ(konv.StringToTime(text, hour, minute, second), 0);
    return std::to_string(hour) + ":" + std::to_string(minute) + ":" + std::to_string(second);
  }

  TKonv konv{0};
  int last = 99;
};

}  // namespace

TEST_F(TKonvFixed, FixedDefaults) {
  EXPECT_STREQ(konv.sDatePicture, "MM/DD/YY");
  EXPECT_EQ(konv.iTime, 1);
  EXPECT_STREQ(konv.sTime, ":");
  EXPECT_STREQ(konv.s1159, "AM");
  EXPECT_STREQ(konv.s2359, "PM");
  EXPECT_STREQ(konv.sThousand, ",");
  EXPECT_STREQ(konv.sDecimal, ".");
  EXPECT_STREQ(konv.sCurrency, "$");
  EXPECT_EQ(konv.iDigits, 2);
  EXPECT_EQ(konv.iLzero, 1);
  EXPECT_EQ(konv.iCurrDigits, 2);
  EXPECT_EQ(konv.nCenturyBase, 2000);
  EXPECT_EQ(konv.bSeconds + konv.bMinutes + konv.bHours, 3);
  EXPECT_EQ(TKonv(7).iDigits, 0);  // other modes set nothing
}

TEST_F(TKonvFixed, NumbersToText) {
  EXPECT_EQ(Number(1234567.891, 2), "1,234,567.89");
  EXPECT_EQ(last, 1);
  EXPECT_EQ(Number(-1234.5, 2), "-1,234.50");
  EXPECT_EQ(last, -1);
  EXPECT_EQ(Number(-1234.5, 2, false), "1,234.50");
  EXPECT_EQ(Number(123, 0), "123");
  EXPECT_EQ(Number(123456, 0), "123,456");
  EXPECT_EQ(Number(0.5, 2), "0.50");
  EXPECT_EQ(Number(2.5, -1), "2.50");  // -1: the default number of decimals
  // 1e308 has 309 digits, which take 308 / 3 = 102 separators; the point and two decimals add 3.
  EXPECT_EQ(Number(1e308, 2).size(), 309u + 102u + 3u);  // digits, separators, decimals
  // 52 characters are "1." and 50 decimals, the most that are written.
  EXPECT_EQ(Number(1.5, 100000).size(), 52u);             // decimals beyond any use are cut
  EXPECT_EQ(Number(1.5, -3), "1.500000");                 // negative: as "%.*f" takes it
  EXPECT_EQ(Number(std::numeric_limits<double>::infinity(), 2), "");
  EXPECT_EQ(last, 0);

  // The last argument switches the leading zero off, and 3 becomes the default number of decimals,
  // which is used when -1 is passed further down.
  konv.SetNumberPicture("'", ".", 3, 0);
  EXPECT_EQ(Number(0.5, 2), ".50");
  // Without decimals there is no zero integer part to drop: the digit shows.
  EXPECT_EQ(Number(0, 0), "0");
  EXPECT_EQ(last, 1);
  EXPECT_EQ(Number(0.4, 0), "0");
  EXPECT_EQ(Number(0.5, 0), "0");  // "%.0f" rounds half to even
  // Below 1 but rounding up to 1: the digit stays.
  EXPECT_EQ(Number(0.7, 0), "1");
  EXPECT_EQ(last, 1);
  EXPECT_EQ(Number(0.999, 2), "1.00");
  EXPECT_EQ(Number(-0.7, 0), "-1");
  EXPECT_EQ(Number(1234.5, -1), "1'234.500");
}

TEST_F(TKonvFixed, SeparatorsBothWays) {
  konv.SetNumberPicture(".", ",", 2, 1);
  EXPECT_EQ(Number(1234.5, 2), "1.234,50");
  EXPECT_DOUBLE_EQ(Parse("1.234,50"), 1234.5);
  konv.SetNumberPicture(" ", "<>", 2, 1);  // separators of more than one character
  EXPECT_EQ(Number(1234567.25, 2), "1 234 567<>25");
  EXPECT_DOUBLE_EQ(Parse("1 234 567<>25"), 1234567.25);
  // Five bytes hold the four characters a separator may have and the closing zero.
  char thousands[5], decimal[5];
  int digits = 0, lzero = 0;
  konv.GetNumberPicture(thousands, decimal, digits, lzero);
  EXPECT_STREQ(decimal, "<>");
  konv.SetNumberPicture("12345678", "", 2, 1);  // at most four characters kept
  konv.GetNumberPicture(thousands, decimal, digits, lzero);
  EXPECT_STREQ(thousands, "1234");
}

TEST_F(TKonvFixed, TextToNumbers) {
  // Brackets and a trailing minus both make the number negative, as in the amounts that
  // CurrToString writes.
  EXPECT_DOUBLE_EQ(Parse("(12)"), -12);
  EXPECT_DOUBLE_EQ(Parse("12-"), -12);
  EXPECT_DOUBLE_EQ(Parse("abc"), 0);
  EXPECT_DOUBLE_EQ(Parse(""), 0);
  EXPECT_DOUBLE_EQ(Parse("$1,234.56"), 1234.56);
  EXPECT_DOUBLE_EQ(Parse("1.2.3"), 1.2);  // the conversion stops at a second point
  EXPECT_DOUBLE_EQ(Parse(".5"), 0.5);
  EXPECT_DOUBLE_EQ(Parse(std::string(200, '9')), 1e49 - 1);  // at most 49 digits kept
}

TEST_F(TKonvFixed, CurrencyPlacements) {
  // The placement applies to amounts that are not negative. A negative amount is laid out by the
  // second number alone, which also places the symbol: with placement 0, style 4 still puts $ at
  // the end. Numbers beyond the lists, 9 and 11 here, behave like 0.
  const struct {
    int placement, negative;
    double amount;
    const char* text;
  } cases[] = {
      {0, 0, 1.5, "$1.50"},    {1, 0, 1.5, "1.50$"},     {2, 0, 1.5, "$ 1.50"},    {3, 0, 1.5, "1.50 $"},
      {9, 0, 1.5, "$1.50"},    {0, 0, -1.5, "($1.50)"},  {0, 1, -1.5, "-$1.50"},   {0, 2, -1.5, "$-1.50"},
      {0, 3, -1.5, "$1.50-"},  {0, 4, -1.5, "(1.50$)"},  {0, 5, -1.5, "-1.50$"},   {0, 6, -1.5, "1.50-$"},
      {0, 7, -1.5, "1.50$-"},  {0, 8, -1.5, "-1.50 $"},  {0, 9, -1.5, "-$ 1.50"},  {0, 10, -1.5, "1.50 $-"},
      {0, 11, -1.5, "($1.50)"},
  };
  for (const auto& c : cases) {
    konv.SetCurrPicture(c.placement, "$", 2, c.negative);
    EXPECT_EQ(Currency(c.amount), c.text) << c.placement << "/" << c.negative;
  }
  konv.SetCurrPicture(0, "EUR", 0, 0);
  EXPECT_EQ(Currency(1234.4), "EUR1,234");
  double value = 0;
  // The decimals set for writing do not limit reading: with 0 decimals set, .50 is still read. The
  // brackets make the amount negative, and the symbol is skipped.
  konv.StringToCurr("(EUR1,234.50)", value);
  EXPECT_DOUBLE_EQ(value, -1234.5);
  konv.SetNumberPicture(",", ".", 2, 0);
  EXPECT_EQ(Currency(0.4), "EUR0");  // no decimals: the digit shows
  EXPECT_EQ(Currency(0), "EUR0");
}

TEST_F(TKonvFixed, DatesToText) {
  konv.SetDatePicture("DD.MM.YYYY");
  EXPECT_EQ(Date(5, 3, 2024), "05.03.2024");
  konv.SetDatePicture("d/m/yy");
  std::string picture;
  konv.GetDatePicture(picture);
  EXPECT_EQ(picture, "D/M/YY");
  EXPECT_EQ(Date(5, 3, 24), "5/3/24");
  // The year is written as it is, however small: the year 1 is not the year 2001.
  konv.SetDatePicture("YYYY");
  EXPECT_EQ(Date(1, 1, 1995), "1995");
  EXPECT_EQ(Date(1, 1, 1), "0001");
  EXPECT_EQ(Date(1, 1, 79), "0079");
  // Three letters give the short name, four the full one. N is the number of the weekday, 2 for a
  // Tuesday.
  konv.SetDatePicture("DDD DDDD,MMM MMMM,N");
  EXPECT_EQ(Date(5, 3, 2024), "Tue Tuesday,Mar March,2");
  // None of these letter counts is a known token, so each writes nothing and only the four dashes
  // between them remain.
  konv.SetDatePicture("Y-YYY-DDDDD-MMMMM-NN");
  EXPECT_EQ(Date(5, 3, 2024), "----");
  // J and W print the day of the year and the week that the caller passes in, padded to the number
  // of letters. They are not worked out from the date: the second call gives the same date with 7
  // and 2, and prints those.
  konv.SetDatePicture("J-JJ-JJJ W/WW 'x'");
  EXPECT_EQ(Date(5, 3, 2024, 65, 10), "65-65-065 10/10 'x'");
  EXPECT_EQ(Date(5, 3, 2024, 7, 2), "7-07-007 2/02 'x'");
  konv.SetDatePicture(std::string(40, 'D'));
  EXPECT_EQ(Date(5, 3, 2024), "");  // 29 letters kept: no token of that length
}

TEST_F(TKonvFixed, TextToDates) {
  konv.SetDatePicture("DD.MM.YY");
  EXPECT_EQ(ReadDate("31.12.24"), "31.12.2024");
  EXPECT_EQ(ReadDate("311224"), "31.12.2024");
  EXPECT_EQ(ReadDate("3.7"), "3.7.2026");
  EXPECT_EQ(ReadDate("1.1.00"), "1.1.2000");
  // Two-digit years are split between two centuries: 80 becomes 1980, while 72 further down
  // becomes 2072.
  EXPECT_EQ(ReadDate("1.1.80"), "1.1.1980");
  // Only years of one or two digits take a century; longer ones stand as written.
  EXPECT_EQ(ReadDate("1.1.0001"), "1.1.1");
  EXPECT_EQ(ReadDate("1.1.079"), "1.1.79");
  EXPECT_EQ(ReadDate("1.1.9"), "1.1.2009");
  EXPECT_EQ(ReadDate("0.0.24"), "15.6.2024");  // zero day and month: today's
  EXPECT_EQ(ReadDate(""), "15.6.2026");
  EXPECT_EQ(ReadDate("31. 12. 2024"), "31.12.2024");
  int day = 0, month = 0, year = 0;
  EXPECT_EQ(konv.StringToDate("31. 12. 2024", day, month, year), 0);
  EXPECT_EQ(konv.StringToDate("31.12.", day, month, year), 0);  // a closing separator leaves nothing out
  EXPECT_EQ(konv.StringToDate("31..12", day, month, year), -1) << "an empty month";
  EXPECT_EQ(konv.StringToDate("/12/24", day, month, year), -1) << "an empty day";
  EXPECT_EQ(konv.StringToDate("31-Dec-24", day, month, year), 0) << "a month name is no empty part";
  // The day is too long to be a number, so today's 15 takes its place.
  EXPECT_EQ(ReadDate("99999999999.1.2"), "15.1.2002");  // a number too long is missing
  // The picture decides where digits are cut: 31 is the day, 72 the month, and the year is
  // today's. The return value is 0 although there is no month 72, so a caller that needs a real
  // date has to check the ranges itself.
  EXPECT_EQ(ReadDate("3172"), "31.72.2026");            // "DD" is two digits whatever the length
  konv.SetDatePicture("D.M.YY");
  // The text has 4 characters and the picture 6, so D and M take one digit each: 3, 1, and 72 for
  // the year.
  EXPECT_EQ(ReadDate("3172"), "3.1.2072");   // single letters: one digit, as the picture is longer
  // With 7 characters against 6, D and M take two digits each: 31, 12, then 72; the last digit is
  // left over.
  EXPECT_EQ(ReadDate("3112724"), "31.12.2072");  // two digits, as the picture is shorter

  konv.SetDatePicture("MM/DD/YY");
  EXPECT_EQ(ReadDate("123124"), "31.12.2024");
  // As long as the picture: cut where it changes; its separators take the place of digits.
  EXPECT_EQ(ReadDate("12312024"), "12.12.2024");

  konv.SetDatePicture("DDMMYYYY");
  EXPECT_EQ(ReadDate("05032024"), "5.3.2024");
  konv.SetDatePicture("YYYY-MM");
  EXPECT_EQ(ReadDate("2024-03"), "1.3.2024");  // no day in the picture: 1
  konv.SetDatePicture("DD");
  // A month that the picture does not contain is 1 and not today's June, whereas the year does
  // come from today.
  EXPECT_EQ(ReadDate("9"), "9.1.2026");
}

// Every picture that writes names reads its own output back, in the user's language or in
// English, whatever the case; a name that is no month refuses the date.
TEST_F(TKonvFixed, NamedDatesReadBack) {
  struct Case {
    const char* picture;
    const char* typed;
    const char* read;
  };
  const Case cases[] = {
      {"DD MMM YYYY", "05 Jan 2027", "5.1.2027"},
      {"DDDD, D. MMMM YYYY", "Tuesday, 5. January 2027", "5.1.2027"},
      {"MMMM D, YYYY", "December 31, 2026", "31.12.2026"},
      {"DDD D MMM YY", "Fri 1 MAY 26", "1.5.2026"},
      {"DD-MMM-YYYY", "09-sep-2030", "9.9.2030"},
      {"DD MMM YYYY", "05 01 2027", "5.1.2027"},    // a number where the name stands
      {"DDDD, D. MMMM YYYY", "5. March", "5.3.2026"},  // no weekday, no year: this year
  };
  for (const Case& c : cases) {
    konv.SetDatePicture(c.picture);
    EXPECT_EQ(ReadDate(c.typed), c.read) << c.picture << " " << c.typed;
  }
  konv.SetDatePicture("DDDD, D. MMMM YYYY");
  // Writes a date and reads that same text back, including a leap day. The weekday name has to be
  // passed over without being taken for the day.
  for (const auto& [day, month, year] : {std::tuple{5, 1, 2027}, {29, 2, 2028}, {31, 12, 1999}})
    EXPECT_EQ(ReadDate(Date(day, month, year)),
              std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year));
  // Names are looked up when a conversion runs, so the existing konv follows the new locale. The
  // German name of March has a letter outside ASCII, which must survive the trip through the text.
  // TearDown restores the locale.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(ReadDate(Date(1, 3, 2027)), "1.3.2027") << Date(1, 3, 2027) << ": a name of the user's language";
  int day = 0, month = 0, year = 0;
  konv.SetDatePicture("DD MMM YYYY");
  EXPECT_EQ(konv.StringToDate("05 Foo 2027", day, month, year), -1) << "no month of that name";
}

TEST_F(TKonvFixed, TimesToText) {
  // Midnight carries PM because a 24-hour clock appends the second text as a fixed suffix; "Uhr"
  // below uses the same place.
  EXPECT_EQ(Time(0, 5, 9), "00:05:09 PM");  // the 24-hour suffix
  // The arguments are the 24-hour switch, separator, morning and afternoon text, leading zero for
  // the hour, and then the switches for seconds, minutes and hours.
  konv.SetTimePicture(0, ":", "AM", "PM", 1, 1, 1, 1);
  // On the 12-hour clock hour 0 becomes 12 AM, 12 stays 12 PM, and 13 becomes 1 PM.
  EXPECT_EQ(Time(0, 5, 9), "12:05:09 AM");
  EXPECT_EQ(Time(13, 30, 0), "01:30:00 PM");
  EXPECT_EQ(Time(12, 0, 0), "12:00:00 PM");
  // With the designator in front, the blank that would separate it at the end remains after the
  // time.
  EXPECT_EQ(Time(13, 30, 0, true), "PM 01:30:00 ");
  konv.SetTimePicture(0, ".", "am", "pm", 0, 0, 1, 1);
  EXPECT_EQ(Time(9, 7, 0), "9.07 am");
  EXPECT_EQ(Time(9, 7, 0, true), "am9.07 ");
  konv.SetTimePicture(0, ":", "AM", "PM", 0, 0, 0, 1);
  EXPECT_EQ(Time(23, 7, 0), "11 PM");
  konv.SetTimePicture(0, ":", "AM", "PM", 0, 0, 1, 0);
  // Minutes or seconds alone are written with two digits and without designator, even though the
  // leading zero is switched off; that switch concerns the hour.
  EXPECT_EQ(Time(23, 7, 0), "07");
  konv.SetTimePicture(0, ":", "AM", "PM", 0, 1, 0, 0);
  EXPECT_EQ(Time(23, 7, 3), "03");
  konv.SetTimePicture(1, ":", "AM", "PM", 0, 1, 0, 1);  // hours and seconds: the designator only
  EXPECT_EQ(Time(9, 7, 3), "AM");
  konv.SetTimePicture(1, ":", "", "", 0, 1, 1, 1);
  EXPECT_EQ(Time(9, 7, 3, true), "9:07:03");

  std::string out;
  konv.SetTimePicture(1, "h", "", "Uhr", 1, 1, 1, 1);
  // The short overload leaves the seconds out although they are switched on, and puts no blank
  // before the suffix.
  konv.TimeToString(out, 9, 5);
  EXPECT_EQ(out, "09h05Uhr");
  konv.SetTimePicture(0, ":", "AM", "PM", 0, 1, 1, 1);
  konv.TimeToString(out, 0, 5);
  EXPECT_EQ(out, "12:05AM");
  konv.TimeToString(out, 15, 45);
  EXPECT_EQ(out, "3:45PM");
}

TEST_F(TKonvFixed, TextToTimes) {
  konv.SetTimePicture(0, ":", "AM", "PM", 1, 1, 1, 1);
  // On a 12-hour clock a time without designator is taken as afternoon, so 10:30 becomes 22:30.
  // With the 24-hour picture below, the same text stays 10:30.
  EXPECT_EQ(ReadTime("10:30"), "22:30:-1");
  EXPECT_EQ(ReadTime("10:30 am"), "10:30:-1");
  EXPECT_EQ(ReadTime("12:15 PM"), "12:15:-1");
  EXPECT_EQ(ReadTime("12:15 AM"), "0:15:-1");
  // Other separators than the one set are accepted, and the first letter of the designator is
  // enough.
  EXPECT_EQ(ReadTime("1.2.3 a"), "1:2:3");
  EXPECT_EQ(ReadTime("no time"), "-1:-1:-1");
  konv.SetTimePicture(1, ":", "AM", "PM", 1, 1, 1, 1);
  // Leading blanks and a doubled separator are skipped and do not count as an empty part.
  EXPECT_EQ(ReadTime("  7::45"), "7:45:-1");
  EXPECT_EQ(ReadTime("10:30"), "10:30:-1");
}

TEST_F(TKonvFixed, TimePictures) {
  std::string pattern;
  konv.GetTimePicture(pattern, true);
  EXPECT_EQ(pattern, "HH:mm:ss{AM,PM}");
  konv.SetTimePicture(0, ".", "", "PM", 0, 1, 1, 1);
  // Passing false leaves the seconds out of the pattern although the picture has them switched on.
  konv.GetTimePicture(pattern, false);
  EXPECT_EQ(pattern, "h.mm");
  konv.SetTimePicture(0, "::::", "morning", "afternoon", 1, 0, 1, 1);
  int clock24 = -1, lzero = -1, seconds = -1, minutes = -1, hours = -1;
  // The sizes follow from the limits: two characters for the separator and four for a designator,
  // plus the closing zero. Longer texts are cut to fit.
  char separator[3], morning[5], afternoon[5];
  konv.GetTimePicture(clock24, separator, morning, afternoon, lzero, seconds, minutes, hours);
  EXPECT_STREQ(separator, "::");
  EXPECT_STREQ(morning, "morn");
  EXPECT_STREQ(afternoon, "afte");
  // Packs three switches into one number: 0 * 100 + 1 * 10 + 0 = 10, so only the leading zero is
  // on.
  EXPECT_EQ(clock24 * 100 + lzero * 10 + seconds, 10);
  EXPECT_EQ(minutes + hours, 2);
  EXPECT_TRUE(TKonv::IsDateFormatChar('w'));
  EXPECT_FALSE(TKonv::IsDateFormatChar('x'));
  // Zero needs its own check, since a strchr search in a string of letters would find the closing
  // zero and report a match.
  EXPECT_FALSE(TKonv::IsDateFormatChar('\0'));
}

TEST(TKonvLocale, RegionalSettingsComeFromTheLocale) {
  TKonv german(0);
  german.SetAllWin(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_STREQ(german.sDatePicture, "DD.MM.YY");
  EXPECT_STREQ(german.sDecimal, ",");
  EXPECT_STREQ(german.sThousand, ".");
  EXPECT_EQ(german.iTime, 1);
  EXPECT_EQ(german.iTLZero, 1);
  EXPECT_STREQ(german.sTime, ":");
  EXPECT_STREQ(german.s2359, "");
  EXPECT_STREQ(german.sCurrency, "\x80");  // the euro sign in code page 1252
  // The numbers are those of the currency tests above: 3 writes "1.50 $" and 8 writes "-1.50 $",
  // which leads to the amount below with German separators.
  EXPECT_EQ(german.iCurrency, 3);
  EXPECT_EQ(german.iNegCurr, 8);
  std::string out;
  german.CurrToString(out, -1234.5);
  EXPECT_EQ(out, "-1.234,50 \x80");

  TKonv american(0);
  american.SetAllWin(QLocale(QLocale::English, QLocale::UnitedStates));
  // The locale's short date has single letters for month and day, unlike the built-in MM/DD/YY.
  EXPECT_STREQ(american.sDatePicture, "M/D/YY");
  EXPECT_EQ(american.iTime, 0);
  EXPECT_EQ(american.iTLZero, 0);
  EXPECT_STREQ(american.s1159, "AM");
  EXPECT_STREQ(american.s2359, "PM");
  EXPECT_STREQ(american.sCurrency, "$");
  EXPECT_EQ(american.iCurrency, 0);
  EXPECT_EQ(american.iNegCurr, 0);  // ($1.00)
  EXPECT_EQ(american.bSeconds + american.bMinutes + american.bHours, 3);

  TKonv japanese(0);  // a symbol code page 1252 lacks is written as the ISO code
  // Sets only the currency part from the locale; the other settings keep their fixed defaults.
  japanese.SetCurrWin(QLocale(QLocale::Japanese, QLocale::Japan));
  EXPECT_STREQ(japanese.sCurrency, "JPY");
}
