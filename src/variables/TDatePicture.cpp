#include "variables/TDatePicture.h"

#include "core/TKonv.h"
#include "core/TextEncoding.h"
#include "platform/CodePages.h"

#include <QLocale>

#include <algorithm>
#include <limits>
#include <string>

namespace {

TKonv DateKonv(const QString& picture) {
  TKonv konv(0);
  konv.SetDatePicture(NarrowString(picture));
  return konv;
}

int MaxFieldLength(QChar letter) {
  switch (letter.unicode()) {
    case 'Y': return 4;
    case 'J': return 3;
    default: return 2;  // D, M, W, N
  }
}

bool FitsTheCodePage(const QString& text) {
  bool lossless = true;
  CodePages::toNarrow(text, CodePages::kAnsi, &lossless);
  return lossless;
}

// The English name of a word that is one of the user's day or month names; the word itself otherwise.
QString EnglishName(const QString& word) {
  const QLocale locale;
  const QLocale english = QLocale::c();
  for (const QLocale::FormatType form : {QLocale::LongFormat, QLocale::ShortFormat}) {
    for (int month = 1; month <= 12; ++month)
      if (word.compare(locale.monthName(month, form), Qt::CaseInsensitive) == 0)
        return english.monthName(month, form);
    for (int day = 1; day <= 7; ++day)
      if (word.compare(locale.dayName(day, form), Qt::CaseInsensitive) == 0)
        return english.dayName(day, form);
  }
  return word;
}

// The text with the user's day and month names written in English, which the narrow date reader
// knows as well: a name the code page cannot hold would reach it with "?" for its characters.
QString WithNamesTheCodePageHolds(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size();) {
    qsizetype end = i;
    while (end < text.size() && text[end].isLetter())
      ++end;
    if (end == i) {
      out += text[i++];
      continue;
    }
    out += EnglishName(text.mid(i, end - i));
    i = end;
  }
  return out;
}

bool IsSeparator(QChar c) { return c == u'.' || c == u'/' || c == u'-'; }

// The strict date syntax: fields of D, M, Y, J, W and N, each once and not too long, between at
// most three separators of one kind; D, M and Y must all be there. D, M and Y fields may follow
// each other without a separator once they have two letters.
bool DateSyntaxOK(const QString& picture) {
  QChar separator;
  int separators = 0;
  QChar field;
  int fieldLength = 0;
  QString seen;
  for (const QChar c : picture) {
    if (IsSeparator(c)) {
      if ((!separator.isNull() && c != separator) || ++separators > 3)
        return false;
      separator = c;
      field = QChar();
      continue;
    }
    if (!QStringView(u"DMYJWN").contains(c))
      return false;
    if (c == field) {
      if (++fieldLength > MaxFieldLength(c))
        return false;
      continue;
    }
    const bool mayEndWithoutSeparator = QStringView(u"DMY").contains(field) && fieldLength >= 2;
    if ((!field.isNull() && !mayEndWithoutSeparator) || seen.contains(c))
      return false;
    seen += c;
    field = c;
    fieldLength = 1;
  }
  return seen.contains(u'D') && seen.contains(u'M') && seen.contains(u'Y');
}

std::int32_t ClampToInt(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

TDatePicture::TDatePicture() {
  Type = PictureDate;
  Picture = CodePages::toWide(TKonv(1).sDatePicture).toUpper();
}

TDatePicture::TDatePicture(const TDatePicture& other) : TThreePartPicture(other) {}

bool TDatePicture::IsValidDate(int day, int month, int year) {
  return year >= 1 && year <= 9999 && QDate::isValid(year, month, day);
}

int TDatePicture::WeekNumber(const QDate& date) {
  static constexpr int kOffsets[] = {6, 7, 8, 9, 3, 4, 5};  // by the weekday of 1 January
  const int newYearWeekday = QDate(date.year(), 1, 1).dayOfWeek();
  return (date.dayOfYear() + kOffsets[newYearWeekday - 1]) / 7;
}

TDatePicture::Parts TDatePicture::Parse(const TVoraContents& value) const {
  Parts parts{0, 0, 0, true};
  std::string narrow = NarrowString(value);
  if (value.IsWide() && !FitsTheCodePage(value.GetWide()))
    narrow = NarrowString(WithNamesTheCodePageHolds(value.GetWide()));
  parts.complete = DateKonv(Picture).StringToDate(narrow, parts.day, parts.month, parts.year) == 0;
  return parts;
}

void TDatePicture::GetInternalValue(const TVoraContents& value) { Take(Parse(value)); }

void TDatePicture::Take(const Parts& parts) {
  Day = parts.day;
  Month = parts.month;
  Year = parts.year;
  bValueParsed = true;
}

TVoraContents TDatePicture::Render(int day, int month, int year) const {
  const QDate date(year, month, day);
  const int dayOfYear = date.isValid() ? date.dayOfYear() : 0;
  const int week = date.isValid() ? WeekNumber(date) : 0;
  const QString text = DateKonv(Picture).DateToWide(day, month, year, dayOfYear, week);
  // A day or month name that the code page cannot hold stays whole in the wide form.
  bool lossless = true;
  const QByteArray narrow = CodePages::toNarrow(text, CodePages::kAnsi, &lossless);
  return lossless ? TVoraContents(narrow) : TVoraContents(text);
}

int TDatePicture::LongestValue() const {
  // Every month and, in its fourth week, every weekday: days, weeks and days of the year of two
  // and three digits.
  const int year = TKonv::Today().year();
  int longest = static_cast<int>(Picture.size());
  for (int month = 1; month <= 12; ++month)
    for (int day = 22; day <= 28; ++day)
      longest = std::max(longest, Render(day, month, year).Length());
  return longest;
}

bool TDatePicture::StringOK(const TVoraContents& value) {
  const Parts parts = Parse(value);
  Take(parts);
  if (parts.complete && IsValidDate(Day, Month, Year))
    return true;
  Month = std::clamp(Month, 1, 12);
  Day = std::clamp(Day, 1, 31);
  return false;
}

bool TDatePicture::PictureOK(QString& picture, bool strict) {
  if (!strict)
    return true;
  picture = picture.toUpper();
  return DateSyntaxOK(picture);
}

int TDatePicture::GetUnknownValue(TVoraContents& out, bool sample) {
  if (ShowsSample(sample))
    return MakeValue(out, TKonv::Today());
  out = TVoraContents(Picture);
  return 0;
}

int TDatePicture::CompareValues(const TVoraContents& a, const TVoraContents& b) {
  const Parts first = Parse(a);
  const Parts second = Parse(b);
  const auto key = [](const Parts& p) { return std::tuple(p.year, p.month, p.day); };
  if (key(first) == key(second))
    return 0;
  return key(first) < key(second) ? -1 : 1;
}

void TDatePicture::ClampToValidDay() {
  Month = std::clamp(Month, 1, 12);
  Day = std::clamp(Day, 1, 31);
  while (Day > 1 && !IsValidDate(Day, Month, Year))
    --Day;
}

void TDatePicture::AddMonths(std::int64_t months) {
  const std::int64_t total = std::int64_t(Year) * 12 + (Month - 1) + months;
  const std::int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
  Year = ClampToInt(year);
  Month = static_cast<std::int32_t>(total - year * 12) + 1;
}

int TDatePicture::Increment(TVoraContents& value, const TIncStep& step, int incType) {
  if (!bValueParsed)
    GetInternalValue(value);
  const int direction = IncrementDirection(incType);
  if (step.StepYear > 0)
    Year = ClampToInt(std::int64_t(Year) + std::int64_t(direction) * step.StepYear);
  ClampToValidDay();
  if (step.StepMon > 0) {
    AddMonths(std::int64_t(direction) * step.StepMon);
    ClampToValidDay();
  }
  if (step.StepDay > 0 && IsValidDate(Day, Month, Year)) {
    const QDate moved = QDate(Year, Month, Day).addDays(std::int64_t(direction) * step.StepDay);
    if (moved.isValid()) {
      Day = moved.day();
      Month = moved.month();
      Year = moved.year();
    }
  }
  value = Render(Day, Month, Year);
  return 0;
}

int TDatePicture::MakeValue(TVoraContents& out, const PictureValue& value) {
  const QDate* date = std::get_if<QDate>(&value);
  if (!date)
    return kNotHandled;
  Day = date->day();
  Month = date->month();
  Year = date->year();
  out = Render(Day, Month, Year);
  return 0;
}

int TDatePicture::FormatValue(TVoraContents value, TVoraContents& out) {
  GetInternalValue(value);
  out = Render(Day, Month, Year);
  return 0;
}

int TDatePicture::SetOutputValue(const TVoraContents& in, TVoraContents& out, TPicture* inputPicture) {
  auto* input = dynamic_cast<TDatePicture*>(inputPicture);
  if (!input)
    input = this;
  if (!bValueParsed)
    input->GetInternalValue(in);
  Day = input->Day;
  Month = input->Month;
  Year = input->Year;
  out = Render(Day, Month, Year);
  return 0;
}
