#pragma once
// The date picture (type 1): a picture text of day, month, year, day-of-year, week and weekday
// fields (DD.MM.YY, YYYYMMDD, JJJ, WW, ...), parsed and rendered through TKonv.

#include "variables/PageValueSlots.h"
#include "variables/TPicture.h"

class TDatePicture : public TThreePartPicture {
public:
  // The user's short-date format in upper case.
  TDatePicture();
  // Takes the page slots; the current value starts at zero.
  TDatePicture(const TDatePicture& other);
  TDatePicture& operator=(const TDatePicture&) = delete;

  bool StringOK(const TVoraContents& value) override;
  // Strict: upper-cases the picture in place and checks the date syntax.
  bool PictureOK(QString& picture, bool strict) override;
  int GetUnknownValue(TVoraContents& out, bool sample) override;
  int CompareValues(const TVoraContents& a, const TVoraContents& b) override;
  int Increment(TVoraContents& value, const TIncStep& step, int incType) override;
  // Takes a QDate; other kinds of value are not handled.
  int MakeValue(TVoraContents& out, const PictureValue& value) override;
  int FormatValue(TVoraContents value, TVoraContents& out) override;
  int SetOutputValue(const TVoraContents& in, TVoraContents& out, TPicture* inputPicture) override;

  // Reads the value into Day, Month and Year; parts the text lacks come from today.
  void GetInternalValue(const TVoraContents& value);

  // Weeks begin on Monday; week 1 is the first with at least four days in the year, days before
  // it are week 0, and late December stays in week 52 or 53 of its own year.
  static int WeekNumber(const QDate& date);
  // A real calendar date with a year of 1 to 9999.
  static bool IsValidDate(int day, int month, int year);
  // The most characters a date of this year takes in the picture: names and two-digit days or
  // weeks make it longer than the picture itself ("D MMM YYYY" writes "18 Dec 2026").
  int LongestValue() const override;

  std::int32_t Day = 0;
  std::int32_t Month = 0;
  std::int32_t Year = 0;

private:
  struct Parts {
    int day, month, year;
    bool complete;  // no date part was left empty
  };
  Parts Parse(const TVoraContents& value) const;
  void Take(const Parts& parts);
  TVoraContents Render(int day, int month, int year) const;
  // Clamps month and day into range, then steps the day back until the date is valid; a year
  // without valid dates ends the stepping at day 1.
  void ClampToValidDay();
  void AddMonths(std::int64_t months);

  std::int32_t& first() override { return Day; }
  std::int32_t& second() override { return Month; }
  std::int32_t& third() override { return Year; }
};
