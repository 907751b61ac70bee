#include "core/TKonv.h"

#include "core/AsciiChars.h"
#include "core/TextEncoding.h"
#include "platform/Clock.h"
#include "platform/CodePages.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace {


constexpr int kMaxDecimals = 50;

// Copies at most N - 1 bytes and always terminates.
template <size_t N>
void CopyField(char (&field)[N], const char* text) {
  const size_t length = text ? std::min(std::strlen(text), N - 1) : 0;
  std::memcpy(field, text ? text : "", length);
  field[length] = '\0';
}

void CopyOut(char* out, const char* field) {
  if (out)
    std::strcpy(out, field);
}

// The value in decimal, zero-padded to width digits.
std::string Digits(int value, int width = 1) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}

// A run of digits: its value (missing when too long for an int) and the count of its digits.
struct DigitRun {
  std::optional<int> value;
  size_t digits;
};

// The numbers of the text: runs of digits separated by anything else, at most count of them.
std::vector<DigitRun> ReadNumbers(const std::string& text, size_t count) {
  std::vector<DigitRun> numbers;
  for (size_t i = 0; i < text.size() && numbers.size() < count;) {
    if (!IsAsciiDigit(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && IsAsciiDigit(text[end]))
      ++end;
    int value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + end, value);
    numbers.push_back({result.ec == std::errc() ? std::optional<int>(value) : std::nullopt, end - i});
    i = end;
  }
  return numbers;
}

// Whether a separator follows another one (blanks aside) or starts the text, with a date part after
// it: that part was left empty. Letters make a part, as in month names.
bool HasEmptyDatePart(const std::string& typed) {
  bool partEmpty = true;
  bool emptyPartSeen = false;
  for (const char c : typed) {
    if (c == ' ')
      continue;
    if (IsAsciiDigit(c) || IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80) {
      if (emptyPartSeen)
        return true;
      partEmpty = false;
      continue;
    }
    emptyPartSeen = emptyPartSeen || partEmpty;
    partEmpty = true;
  }
  return false;
}

// A year written with one or two digits falls in 1980-2079; one written with more stands as it
// is ("0001" is the year 1).
int FullYear(int year, size_t digits) { return digits <= 2 ? year + (year > 79 ? 1900 : 2000) : year; }

// ASCII only: in a Turkish locale the C library leaves "i" as it is.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The length of the run of one letter, in either case, that starts at the position of the picture.
size_t RunAt(std::string_view picture, size_t at) {
  size_t run = 1;
  while (at + run < picture.size() && Upper(picture[at + run]) == Upper(picture[at]))
    ++run;
  return run;
}

}  // namespace

TKonv::TKonv(int mode) {
  if (mode == 0)
    SetFixedDefaults();
  else if (mode == 1)
    SetAllWin();
}

void TKonv::SetFixedDefaults() {
  CopyField(sDatePicture, "MM/DD/YY");
  iTime = 1;
  CopyField(sTime, ":");
  CopyField(s1159, "AM");
  CopyField(s2359, "PM");
  iTLZero = 1;
  CopyField(sThousand, ",");
  CopyField(sDecimal, ".");
  iDigits = 2;
  iLzero = 1;
  iCurrency = 0;
  iNegCurr = 0;
  CopyField(sCurrency, "$");
  iCurrDigits = 2;
  nCenturyBase = Today().year() / 100 * 100;
  bSeconds = bMinutes = bHours = 1;
}

QDate TKonv::Today() { return Clock::Today(); }

void TKonv::SetAllWin(const QLocale& locale) {
  SetCurrWin(locale);
  SetNumberWin(locale);
  SetDateWin(locale);
  SetTimeWin(locale);
}

// ---- pictures

void TKonv::SetCurrPicture(int placement, const char* symbol, int digits, int negativeFormat) {
  iCurrency = placement;
  CopyField(sCurrency, symbol);
  iCurrDigits = digits;
  iNegCurr = negativeFormat;
}

void TKonv::GetCurrPicture(int& placement, char* symbol, int& digits, int& negativeFormat) const {
  placement = iCurrency;
  CopyOut(symbol, sCurrency);
  digits = iCurrDigits;
  negativeFormat = iNegCurr;
}

void TKonv::SetNumberPicture(const char* thousands, const char* decimal, int digits, int leadingZero) {
  CopyField(sThousand, thousands);
  CopyField(sDecimal, decimal);
  iDigits = digits;
  iLzero = leadingZero;
}

void TKonv::GetNumberPicture(char* thousands, char* decimal, int& digits, int& leadingZero) const {
  CopyOut(thousands, sThousand);
  CopyOut(decimal, sDecimal);
  digits = iDigits;
  leadingZero = iLzero;
}

bool TKonv::IsDateFormatChar(char c) { return c != '\0' && std::strchr("DJMNWYdjmnwy", c) != nullptr; }

void TKonv::SetDatePicture(const std::string& picture) {
  CopyField(sDatePicture, picture.c_str());
  for (char& c : sDatePicture)
    if (IsDateFormatChar(c))
      c = Upper(c);
}

void TKonv::SetTimePicture(int clock24, const char* separator, const char* morning, const char* afternoon,
                           int leadingZero, int seconds, int minutes, int hours) {
  iTime = clock24;
  CopyField(sTime, separator);
  CopyField(s1159, morning);
  CopyField(s2359, afternoon);
  iTLZero = leadingZero;
  bSeconds = seconds;
  bMinutes = minutes;
  bHours = hours;
}

void TKonv::GetTimePicture(int& clock24, char* separator, char* morning, char* afternoon, int& leadingZero,
                           int& seconds, int& minutes, int& hours) const {
  GetTimePicture(clock24, separator, morning, afternoon, leadingZero);
  seconds = bSeconds;
  minutes = bMinutes;
  hours = bHours;
}

void TKonv::GetTimePicture(int& clock24, char* separator, char* morning, char* afternoon,
                           int& leadingZero) const {
  clock24 = iTime;
  CopyOut(separator, sTime);
  CopyOut(morning, s1159);
  CopyOut(afternoon, s2359);
  leadingZero = iTLZero;
}

void TKonv::GetTimePicture(std::string& pattern, bool withSeconds) const {
  const char* hour = iTime == 1 ? (iTLZero == 1 ? "HH" : "H") : (iTLZero == 1 ? "hh" : "h");
  pattern = std::string(hour) + sTime + "mm";
  if (withSeconds)
    pattern += std::string(sTime) + "ss";
  if (s1159[0] != '\0' && s2359[0] != '\0')
    pattern += std::string("{") + s1159 + "," + s2359 + "}";
}

// ---- numbers and amounts

int TKonv::NumberToString(std::string& out, double value, int decimals, bool withSign) const {
  out.clear();
  if (!std::isfinite(value))
    return 0;
  if (decimals == -1)
    decimals = iDigits;
  // Negative as in "%.*f"; more decimals than the result can hold are of no use.
  decimals = decimals < 0 ? 6 : std::min(decimals, kMaxDecimals);
  // Formatted with a point whatever the process locale.
  std::string formatted(std::numeric_limits<double>::max_exponent10 + kMaxDecimals + 4, '\0');
  const auto [end, error] = std::to_chars(formatted.data(), formatted.data() + formatted.size(),
                                          std::fabs(value), std::chars_format::fixed, decimals);
  if (error != std::errc())
    return 0;
  formatted.resize(static_cast<size_t>(end - formatted.data()));

  // Without a leading zero a zero integer part before decimals is dropped. It is judged on the
  // text, not on the value: a value below 1 that rounds up to 1 keeps its digit, and so does a
  // number without decimals, which would otherwise show nothing at all.
  if (iLzero == 0 && formatted.starts_with("0."))
    formatted.erase(0, 1);

  const size_t point = formatted.find('.');
  const std::string integer = formatted.substr(0, point);
  for (size_t i = 0; i < integer.size(); ++i) {
    if (i > 0 && (integer.size() - i) % 3 == 0)
      out += sThousand;
    out += integer[i];
  }
  if (point != std::string::npos)
    out += sDecimal + formatted.substr(point + 1);
  // A negative value that rounds to zero shows as zero, without a sign.
  const bool negative = value < 0 && formatted.find_first_of("123456789") != std::string::npos;
  if (withSign && negative)
    out.insert(0, "-");
  return negative ? -1 : 1;
}

int TKonv::StringToNumber(const std::string& text, double& out) const {
  constexpr size_t kMaxKept = 49;
  const bool negative = text.find_first_of("-(") != std::string::npos;
  const size_t separatorLength = std::strlen(sDecimal);
  std::string kept;
  for (size_t i = 0; i < text.size() && kept.size() < kMaxKept;) {
    if (IsAsciiDigit(text[i])) {
      kept += text[i++];
    } else if (separatorLength > 0 && text.compare(i, separatorLength, sDecimal) == 0) {
      kept += '.';
      i += separatorLength;
    } else {
      ++i;
    }
  }
  double value = 0.0;
  std::from_chars(kept.data(), kept.data() + kept.size(), value, std::chars_format::fixed);
  out = negative ? -value : value;
  return 0;
}

int TKonv::CurrToString(std::string& out, double amount) const {
  std::string n;
  const int result = NumberToString(n, amount, iCurrDigits, false);
  if (result == 0) {
    out.clear();
    return 0;
  }
  const std::string s = sCurrency;
  if (amount >= 0) {
    switch (iCurrency) {
      case 1: out = n + s; break;
      case 2: out = s + " " + n; break;
      case 3: out = n + " " + s; break;
      default: out = s + n; break;
    }
    return result;
  }
  switch (iNegCurr) {
    case 1: out = "-" + s + n; break;
    case 2: out = s + "-" + n; break;
    case 3: out = s + n + "-"; break;
    case 4: out = "(" + n + s + ")"; break;
    case 5: out = "-" + n + s; break;
    case 6: out = n + "-" + s; break;
    case 7: out = n + s + "-"; break;
    case 8: out = "-" + n + " " + s; break;
    case 9: out = "-" + s + " " + n; break;
    case 10: out = n + " " + s + "-"; break;
    default: out = "(" + s + n + ")"; break;
  }
  return result;
}

// ---- dates

namespace {

struct DateParts {
  int day, month, year, dayOfYear, week;
  QDate date;
};

// The text of one run of a format letter; runs the picture language does not know give nothing.
QString DateToken(char letter, size_t run, const DateParts& p) {
  const QLocale locale;  // the user's, for the names
  const int weekDay = p.date.dayOfWeek();  // 1 Monday ... 7 Sunday
  switch (letter) {
    case 'D':
      if (run <= 2)
        return QString::fromLatin1(Digits(p.day, static_cast<int>(run)));
      if (run <= 4)
        return locale.dayName(weekDay, run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
      return {};
    case 'M':
      if (run <= 2)
        return QString::fromLatin1(Digits(p.month, static_cast<int>(run)));
      if (run <= 4)
        return locale.monthName(p.month, run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
      return {};
    case 'Y':
      if (run == 2)
        return QString::fromLatin1(Digits(p.year % 100, 2));
      return run == 4 ? QString::fromLatin1(Digits(p.year, 4)) : QString();
    case 'J':
      return run <= 3 ? QString::fromLatin1(Digits(p.dayOfYear, static_cast<int>(run))) : QString();
    case 'W':
      return run <= 2 ? QString::fromLatin1(Digits(p.week, static_cast<int>(run))) : QString();
    default:  // 'N'
      return run == 1 ? QString::fromLatin1(Digits(weekDay)) : QString();
  }
}

}  // namespace

int TKonv::DateToString(std::string& out, int day, int month, int year, int dayOfYear, int week) const {
  out = NarrowString(DateToWide(day, month, year, dayOfYear, week));
  return 0;
}

QString TKonv::DateToWide(int day, int month, int year, int dayOfYear, int week) const {
  QString out;
  const DateParts parts{day, month, year, dayOfYear, week, QDate(year, month, day)};
  const size_t length = std::strlen(sDatePicture);
  std::string literal;
  for (size_t i = 0; i < length;) {
    const char c = sDatePicture[i];
    if (!IsDateFormatChar(c)) {
      literal += c;
      if (IsAnsiLeadByte(static_cast<unsigned char>(c)) && i + 1 < length)
        literal += sDatePicture[++i];
      ++i;
      continue;
    }
    out += CodePages::toWide(literal);
    literal.clear();
    const size_t run = RunAt(std::string_view(sDatePicture, length), i);
    i += run;
    out += DateToken(Upper(c), run, parts);
  }
  return out + CodePages::toWide(literal);
}

namespace {

bool IsDateFieldLetter(char c) { return c == 'D' || c == 'M' || c == 'Y' || c == 'W'; }

// Digits typed without separators, as long as the picture: cut where the picture's field changes.
std::string SplitLikeThePicture(const std::string& digits, const std::string& picture) {
  std::string split;
  for (size_t i = 0; i < digits.size(); ++i) {
    const char p = Upper(picture[i]);
    if (!IsDateFieldLetter(p)) {
      split += '/';
      continue;
    }
    split += digits[i];
    if (i + 1 < picture.size() && IsDateFieldLetter(Upper(picture[i + 1])) && Upper(picture[i + 1]) != p)
      split += '/';
  }
  return split;
}

// The order in which the letters D, M and Y first occur in the picture.
std::string FieldOrder(const std::string& picture) {
  std::string order;
  for (const char c : picture) {
    const char letter = Upper(c);
    if ((letter == 'D' || letter == 'M' || letter == 'Y') && order.find(letter) == std::string::npos)
      order += letter;
  }
  return order;
}

// Digits typed without separators, of another length: cut into the picture's fields by their widths.
std::string SplitByFieldWidths(const std::string& digits, const std::string& picture) {
  std::string upper = picture;
  std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
  const bool pictureShorter = upper.size() < digits.size();
  std::string split;
  size_t pos = 0;
  for (const char field : FieldOrder(upper)) {
    size_t width = pictureShorter ? 2 : 1;
    if (upper.find(std::string(2, field)) != std::string::npos)
      width = 2;
    if (field == 'Y' && upper.find("YYYY") != std::string::npos)
      width = 4;
    if (!split.empty())
      split += '/';
    split += digits.substr(std::min(pos, digits.size()), width);
    pos += width;
  }
  return split;
}

// A part of a typed date: a run of digits or a word (letters, also those of the code page above
// ASCII, as in month names); anything else separates.
struct TypedPart {
  bool number;
  std::string text;
};

bool IsWordByte(char c) { return IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80; }

std::vector<TypedPart> TypedParts(const std::string& typed) {
  std::vector<TypedPart> parts;
  for (size_t i = 0; i < typed.size();) {
    const bool number = IsAsciiDigit(typed[i]);
    if (!number && !IsWordByte(typed[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < typed.size() && (number ? IsAsciiDigit(typed[end]) : IsWordByte(typed[end])))
      ++end;
    parts.push_back({number, typed.substr(i, end - i)});
    i = end;
  }
  return parts;
}

// Whether the picture writes a weekday or month name (DDD, DDDD, MMM, MMMM).
bool PictureHasNames(const std::string& picture) {
  for (size_t i = 0; i < picture.size();) {
    const char letter = Upper(picture[i]);
    const size_t run = RunAt(picture, i);
    if ((letter == 'D' || letter == 'M') && (run == 3 || run == 4))
      return true;
    i += run;
  }
  return false;
}

// The month (1-12) whose full or abbreviated name the word is, in the user's locale (as dates are
// written) or in English; 0 for none.
int MonthNamed(const std::string& word) {
  const QString typed = CodePages::toWide(QByteArrayView(word.data(), static_cast<qsizetype>(word.size())));
  for (const QLocale& locale : {QLocale(), QLocale::c()})
    for (int month = 1; month <= 12; ++month)
      for (const QLocale::FormatType form : {QLocale::LongFormat, QLocale::ShortFormat}) {
        QString name = locale.monthName(month, form);
        if (name.endsWith(u'.'))
          name.chop(1);
        if (name.compare(typed, Qt::CaseInsensitive) == 0)
          return month;
      }
  return 0;
}

// Reads a date whose picture has names: the picture's runs take the typed parts in turn. A month
// name that is none refuses the date.
bool ReadNamedDate(const std::string& typed, const std::string& picture, int& day, int& month,
                   std::optional<DigitRun>& year) {
  const std::vector<TypedPart> parts = TypedParts(typed);
  size_t next = 0;
  for (size_t i = 0; i < picture.size();) {
    const char letter = Upper(picture[i]);
    const size_t run = RunAt(picture, i);
    i += run;
    if (!TKonv::IsDateFormatChar(letter) || next >= parts.size())
      continue;
    const TypedPart& part = parts[next];
    const bool weekday = letter == 'D' && run >= 3;
    // A month takes its name or its number; a weekday's name, which the date itself tells, is
    // passed over; every other run takes a number.
    const bool fits = weekday ? !part.number : part.number || letter == 'M';
    if (!fits)
      continue;
    ++next;
    if (weekday)
      continue;
    if (!part.number) {
      month = MonthNamed(part.text);
      if (month == 0)
        return false;
      continue;
    }
    const std::vector<DigitRun> read = ReadNumbers(part.text, 1);
    if (read.empty() || !read[0].value)
      continue;
    if (letter == 'D')
      day = *read[0].value;
    else if (letter == 'M')
      month = *read[0].value;
    else if (letter == 'Y')
      year = read[0];
  }
  return true;
}

}  // namespace

int TKonv::StringToDate(const std::string& text, int& day, int& month, int& year) const {
  // Names make a date longer than numbers do: "Wednesday, 30. September 2026".
  constexpr size_t kMaxTyped = 19;
  constexpr size_t kMaxNamed = 64;
  const std::string picture = sDatePicture;
  const bool named = PictureHasNames(picture);
  const std::string typed = text.substr(0, named ? kMaxNamed : kMaxTyped);
  const bool digitsOnly = !typed.empty() && std::all_of(typed.begin(), typed.end(), IsAsciiDigit);
  const QDate today = Today();
  const std::string order = FieldOrder(picture);
  day = order.find('D') == std::string::npos ? 1 : 0;
  month = order.find('M') == std::string::npos ? 1 : 0;
  year = today.year();
  bool complete = true;
  if (!digitsOnly && named) {
    std::optional<DigitRun> typedYear;
    complete = ReadNamedDate(typed, picture, day, month, typedYear);
    if (typedYear && typedYear->value)
      year = FullYear(*typedYear->value, typedYear->digits);
  } else {
    std::string numbers = typed;
    if (digitsOnly)
      numbers = typed.size() == picture.size() ? SplitLikeThePicture(typed, picture)
                                               : SplitByFieldWidths(typed, picture);
    const std::vector<DigitRun> read = ReadNumbers(numbers, 3);
    for (size_t i = 0; i < order.size(); ++i) {
      const std::optional<int> value = i < read.size() ? read[i].value : std::nullopt;
      switch (order[i]) {
        case 'D': day = value.value_or(today.day()); break;
        case 'M': month = value.value_or(today.month()); break;
        default: year = value ? FullYear(*value, read[i].digits) : today.year(); break;
      }
    }
    complete = digitsOnly || !HasEmptyDatePart(typed);
  }
  if (day == 0)
    day = today.day();
  if (month == 0)
    month = today.month();
  return complete ? 0 : -1;
}

// ---- times

std::string TKonv::DisplayHour(int hour) const {
  int shown = hour;
  if (iTime != 1)
    shown = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
  return Digits(shown, iTLZero == 1 ? 2 : 1);
}

int TKonv::TimeToString(std::string& out, int hour, int minute, int second, bool designatorFirst) const {
  const std::string designator = iTime == 1 ? s2359 : DesignatorOf(hour);
  std::string body;
  if (bHours && bMinutes && bSeconds)
    body = DisplayHour(hour) + sTime + Digits(minute, 2) + sTime + Digits(second, 2);
  else if (bHours && bMinutes)
    body = DisplayHour(hour) + sTime + Digits(minute, 2);
  else if (bHours && !bSeconds)
    body = DisplayHour(hour);
  else if (bMinutes && !bHours && !bSeconds)
    out = Digits(minute, 2);
  else if (bSeconds && !bHours && !bMinutes)
    out = Digits(second, 2);
  else
    out = DesignatorOf(hour);
  if (body.empty())
    return 0;

  if (designator.empty())
    out = body;
  else if (designatorFirst)
    out = designator + (bSeconds ? " " : "") + body + " ";
  else
    out = body + " " + designator;
  return 0;
}

int TKonv::TimeToString(std::string& out, int hour, int minute) const {
  out = DisplayHour(hour) + sTime + Digits(minute, 2) + (iTime == 1 ? s2359 : DesignatorOf(hour));
  return 0;
}

int TKonv::StringToTime(const std::string& text, int& hour, int& minute, int& second) const {
  const size_t lastDigit = text.find_last_of("0123456789");
  if (lastDigit == std::string::npos)
    return 0;
  const bool morning = text.find_first_of("Aa", lastDigit) != std::string::npos;
  const std::vector<DigitRun> read = ReadNumbers(text.substr(0, lastDigit + 1), 3);
  int* parts[] = {&hour, &minute, &second};
  for (size_t i = 0; i < read.size(); ++i)
    if (read[i].value)
      *parts[i] = *read[i].value;
  if (iTime == 0 && !read.empty() && read[0].value) {
    if (morning && hour == 12)
      hour = 0;
    else if (!morning && hour >= 1 && hour <= 11)
      hour += 12;
  }
  return 0;
}
