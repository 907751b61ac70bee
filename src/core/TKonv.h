#pragma once
// Conversion of numbers, currency amounts, dates and times to text and back, following a picture:
// separators, digit counts, the order of the date fields, the clock and its designators. Mode 0
// fills fixed defaults, mode 1 the user's regional settings. A plain value, made on the stack.
//
// Narrow texts are bytes in the program's ANSI code page. No conversion reports errors: unreadable
// parts of dates take today's values and unreadable numbers give 0.

#include <QDate>
#include <QLocale>

#include <string>

class TKonv {
public:
  // Mode 0: fixed defaults; 1: the user's regional settings; anything else: all members zero.
  explicit TKonv(int mode);

  // The regional settings, from the user's locale (the default QLocale) or from the one given.
  void SetAllWin(const QLocale& locale = QLocale());
  void SetCurrWin(const QLocale& locale = QLocale());
  void SetNumberWin(const QLocale& locale = QLocale());
  void SetDateWin(const QLocale& locale = QLocale());
  void SetTimeWin(const QLocale& locale = QLocale());

  void SetCurrPicture(int placement, const char* symbol, int digits, int negativeFormat);
  void GetCurrPicture(int& placement, char* symbol, int& digits, int& negativeFormat) const;
  void SetNumberPicture(const char* thousands, const char* decimal, int digits, int leadingZero);
  void GetNumberPicture(char* thousands, char* decimal, int& digits, int& leadingZero) const;
  // Upper-cases the format letters D, J, M, N, W and Y; other characters stay as typed.
  void SetDatePicture(const std::string& picture);
  void GetDatePicture(std::string& picture) const { picture = sDatePicture; }
  static bool IsDateFormatChar(char c);
  void SetTimePicture(int clock24, const char* separator, const char* morning, const char* afternoon,
                      int leadingZero, int seconds, int minutes, int hours);
  void GetTimePicture(int& clock24, char* separator, char* morning, char* afternoon, int& leadingZero,
                      int& seconds, int& minutes, int& hours) const;
  void GetTimePicture(int& clock24, char* separator, char* morning, char* afternoon, int& leadingZero) const;
  // A display pattern such as "HH:mm:ss" or "hh:mm{AM,PM}".
  void GetTimePicture(std::string& pattern, bool withSeconds) const;

  // decimals -1 means iDigits. Returns 1 for a value >= 0, -1 for a negative one (one that rounds
  // to zero counts as 0 and shows no sign), 0 with an empty text when nothing could be formatted.
  int NumberToString(std::string& out, double value, int decimals, bool withSign) const;
  int StringToNumber(const std::string& text, double& out) const;
  int CurrToString(std::string& out, double amount) const;
  int StringToCurr(const std::string& text, double& out) const { return StringToNumber(text, out); }

  // The year is the full year: 24 is the year 24, written "0024" by "YYYY".
  int DateToString(std::string& out, int day, int month, int year, int dayOfYear, int week) const;
  // The same in wide text: day and month names keep the characters the code page lacks.
  QString DateToWide(int day, int month, int year, int dayOfYear, int week) const;
  // A year of one or two digits falls in 1980-2079; a longer one stands as written ("0001" is the
  // year 1). 0, or -1 when the text leaves a date part empty between two separators or before the first
  // one ("31..12"): the parts are read all the same, and the caller refuses the date.
  int StringToDate(const std::string& text, int& day, int& month, int& year) const;

  int TimeToString(std::string& out, int hour, int minute, int second, bool designatorFirst) const;
  int TimeToString(std::string& out, int hour, int minute) const;
  // Parts missing from the text leave their outputs as they were.
  int StringToTime(const std::string& text, int& hour, int& minute, int& second) const;

  // Today's date from the program's clock.
  static QDate Today();

  char sDatePicture[30] = {};
  int iTime = 0;  // 1: 24-hour clock, 0: 12-hour clock
  char sTime[3] = {};
  char s1159[5] = {};  // morning designator
  char s2359[5] = {};  // afternoon designator, also the suffix of 24-hour times
  int iTLZero = 0;     // hours with a leading zero
  char sThousand[5] = {};
  char sDecimal[5] = {};
  int iDigits = 0;
  int iLzero = 0;     // a leading zero before the decimal separator of values below 1
  int iCurrency = 0;  // placement of the symbol in positive amounts, 0-3
  int iNegCurr = 0;   // format of negative amounts, 0-10
  char sCurrency[5] = {};
  int iCurrDigits = 0;
  int nCenturyBase = 0;  // the current year rounded down to a multiple of 100
  int bSeconds = 0;
  int bMinutes = 0;
  int bHours = 0;

private:
  void SetFixedDefaults();
  // The hour as shown: on the 12-hour clock 0 is 12 and 13-23 are 1-11; padded with iTLZero.
  std::string DisplayHour(int hour) const;
  const char* DesignatorOf(int hour) const { return hour < 12 ? s1159 : s2359; }
};
