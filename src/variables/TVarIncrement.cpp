// Counters: a variable's value stepping label by label, by its picture (dates, times, numbers) or
// by its characters, and rolling over at its limits or when the clock enters a new period.

#include "core/AsciiChars.h"
#include "core/RunLog.h"
#include "label/TLabel.h"
#include "platform/Clock.h"
#include "platform/StandardError.h"
#include "variables/TDatePicture.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The alphabet a character steps through in the alphanumeric mode; empty for other characters.
std::string_view AlphabetOf(char c) {
  if (c >= '0' && c <= '9')
    return kDigits;
  if (c >= 'a' && c <= 'z')
    return kLower;
  if (c >= 'A' && c <= 'Z')
    return kUpper;
  return {};
}

// Division rounding down, so that steps back wrap the way steps forward do.
std::int64_t FloorDiv(std::int64_t a, std::int64_t n) { return a / n - ((a % n != 0 && a < 0) ? 1 : 0); }

// The character moved steps places within its alphabet, which is cyclic; carry takes the wraps,
// negative when stepping back.
char StepInAlphabet(char c, int steps, int& carry) {
  const std::string_view alphabet = AlphabetOf(c);
  const auto n = static_cast<std::int64_t>(alphabet.size());
  const std::int64_t total = static_cast<std::int64_t>(alphabet.find(c)) + steps;
  const std::int64_t wraps = FloorDiv(total, n);
  carry = static_cast<int>(wraps);
  return alphabet[static_cast<std::size_t>(total - wraps * n)];
}

// The character put in front of a value for a carry, in the alphanumeric mode; carry takes what
// goes on to the next position. Digits count as the positions of a number (9 and 1 more is 10).
// Letters have no zero: a carry r is the r-th letter, so z and 1 more is aa, and 26 is z. A borrow
// takes its character from the end (9 for -1), and the caller fills the rest with the highest
// character, as in the complement of a number: a borrow beyond the alphabet goes on to the next
// position until only that filling is left.
char FrontCharacter(std::string_view alphabet, int& carry) {
  const auto n = static_cast<std::int64_t>(alphabet.size());
  const bool countsFromOne = carry > 0 && alphabet != kDigits;
  const std::int64_t value = countsFromOne ? std::int64_t(carry) - 1 : carry;
  const std::int64_t next = FloorDiv(value, n);
  carry = next == -1 ? 0 : static_cast<int>(next);
  return alphabet[static_cast<std::size_t>(value - next * n)];
}

// A format with nothing to step through (no characters, an empty custom sequence).
bool StepsThroughNothing(const TFormat& format) {
  return format.IsCustom() ? format.Sequence.isEmpty() : format.CharSet.IsEmpty();
}

TVoraContents OneCharacter(char c) { return c == 0 ? TVoraContents() : TVoraContents(QByteArray(1, c)); }

// The number at the start of a text; an empty or non-numeric text reads as 0.
double LeadingNumber(const TVoraContents& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?"));
  const QRegularExpressionMatch match = number.match(text.GetWide());
  return match.hasMatch() ? match.captured().trimmed().toDouble() : 0.0;
}

int SecondOfDay(const QTime& time) { return time.hour() * 3600 + time.minute() * 60 + time.second(); }

constexpr qint64 kSecondsPerDay = 86400;

// A moment as the clock shows it, in seconds from a fixed day: the periods are those of the clock a
// label prints, so the hour a daylight-saving change repeats is one period and the skipped one none.
qint64 WallSecond(const QDate& date, const QTime& time) { return date.toJulianDay() * kSecondsPerDay + SecondOfDay(time); }

// The kept moment as the clock of now shows it, in now's zone.
QDateTime InZoneOf(const QDateTime& kept, const QDateTime& now) {
  switch (now.timeSpec()) {
    case Qt::TimeZone: return kept.toTimeZone(now.timeZone());
    case Qt::OffsetFromUTC: return kept.toOffsetFromUtc(now.offsetFromUtc());
    default: return kept.toTimeSpec(now.timeSpec());
  }
}

QString Shown(const QDateTime& moment) { return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

}  // namespace

int TVar::Increment(int labels, int copies) {
  if ((IncrementType != 1 && IncrementType != 2) || !Format || !Format->bCanIncrement)
    return 0;
  const std::int64_t counted = std::int64_t(CurrentCount) + labels;
  if (counted < std::int64_t(copies) * Count) {
    CurrentCount = static_cast<int>(std::min<std::int64_t>(counted, INT_MAX));
    return 0;
  }
  CurrentCount = 0;
  stepValue();
  if (bRollOver) {
    if (MinMax) {
      rollOverAtLimits();
    } else if (DataChange) {
      const QDateTime now = Clock::Now();
      if (needPeriodRollover(now)) {
        TakeStartValue();
        renewRolloverField(now);
      }
    }
  }
  bChanged = true;
  return 0;
}

void TVar::ApplyOffsetStep() {
  const int incrementType = IncrementType;
  const int count = Count;
  IncrementType = 1;
  Count = 1;
  Increment(1, 1);
  IncrementType = incrementType;
  Count = count;
}

void TVar::stepValue() {
  // The step starts from the value in hand, not from what the picture parsed last.
  InputPicture->Clear();
  TVoraContents value = CurrentValue;
  if (InputPicture->Increment(value, IncStep, IncrementType) == 0) {
    CurrentValue = value;
    return;
  }
  const QByteArray narrow = CurrentValue.GetNarrow();
  // Characters are stepped in the code page; a wide value it cannot hold keeps its characters.
  if (CurrentValue.IsWide() && TVoraContents(narrow).GetWide() != CurrentValue.GetWide())
    return;
  const TVoraContents stepped(stepCharacters(narrow));
  CurrentValue = CurrentValue.IsWide() ? TVoraContents(stepped.GetWide()) : stepped;
}

QByteArray TVar::stepCharacters(QByteArray value) const {
  if (value.isEmpty())
    return value;
  const bool alphanumeric = FormatID == 0 && std::all_of(value.begin(), value.end(), [](char c) {
                              return !AlphabetOf(c).empty();
                            });
  if (!alphanumeric && StepsThroughNothing(*Format))
    return value;
  const bool allDigits = alphanumeric && std::all_of(value.begin(), value.end(), IsAsciiDigit);
  // In the format mode too a digit steps through the digits when the format holds them all: a
  // counter's digits carry in decimal, not into the format's other characters.
  const bool decimalDigits = !alphanumeric && Format->CarriesDigitsInDecimal();
  const auto ownAlphabet = [&](char c) {
    return alphanumeric || (decimalDigits && IsAsciiDigit(c)) ? AlphabetOf(c) : std::string_view();
  };
  const bool down = IncrementType == 2;
  const std::int64_t step = (down ? -1 : 1) * std::int64_t(IncStep.StepInt);
  int pending = static_cast<int>(std::clamp<std::int64_t>(step, -INT_MAX, INT_MAX));

  // From the last character to the first, each position takes the carry of the one to its right.
  int carry = 0;
  for (qsizetype pos = value.size() - 1; pos >= 0; --pos) {
    value[pos] = ownAlphabet(value[pos]).empty() ? Format->NextChar(value[pos], pending, carry)
                                                 : StepInAlphabet(value[pos], pending, carry);
    if (carry == 0) {
      // A number counting down loses the zero its first digit became: 10 is followed by 9.
      const bool numeric = FormatID == 1 || allDigits;
      if (pos == 0 && down && value.size() > 1 && value[0] == '0' && !FixedLength && numeric)
        value.remove(0, 1);
      return value;
    }
    pending = carry;
  }

  // The carry of the first position puts characters in front, up to the variable's length; a
  // counter already that long wraps within it.
  const qsizetype longest = std::min<qsizetype>(Length, kLongestValue);
  const std::string_view alphabet = ownAlphabet(value[0]);
  bool borrowed = false;
  while (carry != 0 && value.size() < longest) {
    borrowed = carry < 0;
    if (!alphabet.empty()) {
      value.prepend(FrontCharacter(alphabet, carry));
    } else {
      int next = 0;
      value.prepend(Format->NextChar(Format->FirstChar(true), carry - 1, next));
      carry = next;
    }
  }
  // A borrow makes the counter wrap to its highest value of its full length: 0 down is 999.
  if (borrowed && value.size() < longest) {
    int ignored = 0;
    const char highest = !alphabet.empty() ? alphabet.back() : Format->NextChar(Format->FirstChar(true), -2, ignored);
    value.prepend(QByteArray(longest - value.size(), highest));
  }
  return value;
}

void TVar::rollOverAtLimits() {
  // The numeric format compares the numbers the texts begin with; every other one through itself.
  const bool numeric = FormatID == 1;
  const double number = LeadingNumber(CurrentValue);
  const bool aboveMax = numeric ? number > LeadingNumber(MaxValue) : compareThroughFormat(CurrentValue, MaxValue) > 0;
  const bool belowMin = numeric ? number < LeadingNumber(MinValue) : compareThroughFormat(CurrentValue, MinValue) < 0;
  if (IncrementType == 1) {
    if (aboveMax || (numeric && belowMin))
      CurrentValue = MinValue;
    if (CurrentValue.IsEmpty())
      CurrentValue = OneCharacter(Format->FirstChar(false));
  } else if (belowMin || (numeric && aboveMax)) {
    CurrentValue = MaxValue;
  }
}

void TVar::TakeStartValue() {
  const TVoraContents& limit = IncrementType == 1 ? MinValue : MaxValue;
  if (!limit.IsEmpty())
    CurrentValue = limit;
  else
    CurrentValue = Format ? OneCharacter(Format->FirstChar(true)) : TVoraContents();
}

bool TVar::NeedPeriodRollover() { return needPeriodRollover(Clock::Now()); }

void TVar::RenewRolloverField() { renewRolloverField(Clock::Now()); }

// Every period includes the larger ones: the same hour of another day, or the same month of another
// year, is a new period. Only a clock past the kept period starts a new one: a clock set back (a
// time correction, a restored snapshot, a zone change) goes on counting in the kept period, so that
// no value of a period is printed twice.
bool TVar::needPeriodRollover(const QDateTime& now) {
  const QDateTime kept = keptRolloverMoment(now);
  const qint64 nowPeriod = periodOf(now.date(), now.time());
  const qint64 keptPeriod = periodOf(kept.date(), kept.time());
  if (nowPeriod < keptPeriod) {
    tellClockBehind(now, kept);
    return false;
  }
  bToldClockBehind = false;
  switch (DateRolloverType) {
  case 7:
    return NeedWeekDayRollover(now.date(), RolloverDate);
  case 8:
    return NeedTimeofDayRollover(RolloverDate, now.date(), RolloverTimeOfDay, now.time());
  default:
    return nowPeriod > keptPeriod;
  }
}

// The time kinds keep a moment; the date kinds a day, and the daily rollover at a time of day the
// time it last rolled over on that day.
QDateTime TVar::keptRolloverMoment(const QDateTime& now) const {
  switch (DateRolloverType) {
  case 0:
  case 2:
  case 3:
    return InZoneOf(RolloverTime, now);
  case 8:
    return QDateTime(RolloverDate, LastRolloverTime);
  default:
    return QDateTime(RolloverDate, QTime(0, 0));
  }
}

// The period a moment of the clock falls in, numbered so that later periods have larger numbers.
qint64 TVar::periodOf(const QDate& date, const QTime& time) const {
  switch (DateRolloverType) {
  case 0:
    return WallSecond(date, time);
  case 1:
  case 4:  // the day of the year, in its year: the date
    return date.toJulianDay();
  case 2:
    return WallSecond(date, time) / 3600;
  case 3:
    return WallSecond(date, time) / 60;
  case 5:
  case 6:  // stored by the dialog as its own choice, tested as the month
    return qint64(date.year()) * 12 + date.month();
  case 7:  // the week that starts on the rollover weekday
    return date.toJulianDay() - (date.dayOfWeek() - (WeekRoloverType + 1) + 7) % 7;
  case 8:  // the day that starts at the time of day
    return date.toJulianDay() - (SecondOfDay(time) < SecondOfDay(RolloverTimeOfDay) ? 1 : 0);
  default:
    return 0;
  }
}

// Said once while the clock stays behind: whoever runs the label learns why the counter did not
// start again, and when it will.
void TVar::tellClockBehind(const QDateTime& now, const QDateTime& kept) {
  if (bToldClockBehind)
    return;
  bToldClockBehind = true;
  const QString label = Label ? Label->GetDocPath() : QString();
  const QString text = QStringLiteral("the clock (%1) is behind the period in which the counter %2%3 last started "
                                      "again (%4): it goes on counting, and starts again once the clock has passed "
                                      "that period")
                           .arg(Shown(now), QString::fromUtf8(LongName),
                                label.isEmpty() ? QString() : QStringLiteral(" of %1").arg(label), Shown(kept));
  TellStandardError(text);
  WriteLog(".%s\r\n", text.toUtf8().constData());
}

void TVar::renewRolloverField(const QDateTime& now) {
  switch (DateRolloverType) {
  case 0:
  case 2:
  case 3:
    RolloverTime = now;
    return;
  case 8:
    LastRolloverTime = now.time();
    [[fallthrough]];
  default:
    RolloverDate = now.date();
  }
}

int TVar::WeekNumber(const QDate& date) { return date.isValid() ? TDatePicture::WeekNumber(date) : 0; }

// The counter rolls over on the rollover weekday, once a week: a week in which nothing was stepped on
// that weekday keeps its value to its end.
bool TVar::NeedWeekDayRollover(const QDate& today, const QDate& rolloverDate) {
  if (today.dayOfWeek() != WeekRoloverType + 1)
    return false;
  const bool sameWeek = today.year() == rolloverDate.year() && WeekNumber(today) == WeekNumber(rolloverDate);
  return !sameWeek || rolloverDate.dayOfWeek() < today.dayOfWeek();
}

// The counter rolls over at the time of day, once a day, on the first step at or after it.
bool TVar::NeedTimeofDayRollover(const QDate& rolloverDate, const QDate& today, const QTime& rolloverTimeOfDay,
                                 const QTime& now) {
  const int at = SecondOfDay(rolloverTimeOfDay);
  if (SecondOfDay(now) < at)
    return false;
  return rolloverDate < today || (rolloverDate == today && SecondOfDay(LastRolloverTime) < at);
}
