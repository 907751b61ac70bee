// What a virtual label printer prints for its clock: each code of the printers' pictures, and the
// picture found in the text the program sent, text around it kept.
#include "outside/labelprinter/PrinterClockText.h"

#include <gtest/gtest.h>

namespace {

// Day, month, hour, minute and second all have one digit here, so a lost leading zero shows. The
// evening reading is the last day of a year without a leap day, in the afternoon.
const QDateTime kMorning(QDate(2025, 2, 3), QTime(9, 5, 7));
const QDateTime kEvening(QDate(2025, 12, 31), QTime(21, 45, 0));

struct PictureCase {
  const char* name;
  const char* picture;
  QDateTime reading;
  const char* printed;
};

class PrinterClockPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PrinterClockPicture, PrintsTheReading) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(PrinterClockText::Format(QLatin1String(c.picture), c.reading), QLatin1String(c.printed));
}

// Case tells the codes apart: MM is the month and mm the minutes, HH counts to 24 and hh to 12. 3
// February is day 31 + 3 = 34, printed 034, and 21:45 becomes 21 - 12 = 9, printed 09:45PM. The
// single D in "Date" is no code.
INSTANTIATE_TEST_SUITE_P(
    Codes, PrinterClockPicture,
    ::testing::Values(PictureCase{"DayMonthShortYear", "DD.MM.YY", kMorning, "03.02.25"},
                      PictureCase{"MonthDayShortYear", "MM/DD/YY", kEvening, "12/31/25"},
                      PictureCase{"FullYear", "YYYY-MM-DD", kMorning, "2025-02-03"},
                      PictureCase{"DayOfTheYear", "JJJ", kEvening, "365"},
                      PictureCase{"DayOfTheYearWithZeros", "JJJ", kMorning, "034"},
                      PictureCase{"HoursMinutesSeconds", "HH:mm:ss", kMorning, "09:05:07"},
                      PictureCase{"TwelveHoursBeforeNoon", "hh:mm{AM,PM}", kMorning, "09:05AM"},
                      PictureCase{"TwelveHoursAfterNoon", "hh:mm{AM,PM}", kEvening, "09:45PM"},
                      PictureCase{"NoCodes", "Date", kMorning, "Date"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrinterClockText, TheLongestPictureInTheTextIsFilled) {
  // The shorter picture stands first and also matches the text. Taking the first match would print
  // "At 09:05:ss!", so the longer one must win whatever the order of the list.
  const QStringList times = {QStringLiteral("HH:mm"), QStringLiteral("HH:mm:ss")};
  EXPECT_EQ(PrinterClockText::Fill(QStringLiteral("At HH:mm:ss!"), times, kMorning), QStringLiteral("At 09:05:07!"));
  EXPECT_EQ(PrinterClockText::Fill(QStringLiteral("YYYY-MM-DD"), times, kMorning), QStringLiteral("YYYY-MM-DD"))
      << "a picture the printer does not know prints as it came";
}

}  // namespace
