// The regional settings of TKonv. On Windows they come from the section "Intl" of the Windows
// profile; here from the user's locale. A value the locale cannot give keeps the Windows default.

#include "core/TKonv.h"

#include "platform/CodePages.h"

#include <QString>

#include <array>
#include <cstring>

namespace {

// The text in the ANSI code page, cut to fit a field of size bytes with its terminator.
template <size_t N>
void SetField(char (&field)[N], const QString& text, const char* fallback) {
  bool lossless = true;
  QByteArray narrow = CodePages::toNarrow(text, CodePages::kAnsi, &lossless);
  if (narrow.isEmpty() || !lossless)
    narrow = fallback;
  narrow.truncate(N - 1);
  std::memcpy(field, narrow.constData(), static_cast<size_t>(narrow.size()));
  field[narrow.size()] = '\0';
}

// The format without its quoted literals, for looking at its letters.
QString FormatLetters(QString format) {
  QString letters;
  bool quoted = false;
  for (const QChar c : format) {
    if (c == u'\'')
      quoted = !quoted;
    else if (!quoted)
      letters += c;
  }
  return letters;
}

// The currency pattern of the locale with the number as "n" and the symbol as "s".
QString CurrencyPattern(const QLocale& locale, double amount) {
  const QString symbol = locale.currencySymbol();
  QString text = locale.toCurrencyString(amount, symbol);
  text.replace(locale.toString(std::abs(amount), 'f', 2), QStringLiteral("n"));
  if (!symbol.isEmpty())
    text.replace(symbol, QStringLiteral("s"));
  // Blanks of any kind, and the locale's own minus sign.
  text.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ').replace(locale.negativeSign(), QStringLiteral("-"));
  return text;
}

constexpr std::array<const char*, 4> kPositivePatterns = {"sn", "ns", "s n", "n s"};
constexpr std::array<const char*, 11> kNegativePatterns = {"(sn)", "-sn", "s-n", "sn-",  "(ns)", "-ns",
                                                           "n-s",  "ns-", "-n s", "-s n", "n s-"};

template <size_t N>
int PatternIndex(const std::array<const char*, N>& patterns, const QString& pattern) {
  for (size_t i = 0; i < N; ++i)
    if (pattern == QLatin1StringView(patterns[i]))
      return static_cast<int>(i);
  return 0;
}

}  // namespace

void TKonv::SetCurrWin(const QLocale& locale) {
  iCurrency = PatternIndex(kPositivePatterns, CurrencyPattern(locale, 1.0));
  iNegCurr = PatternIndex(kNegativePatterns, CurrencyPattern(locale, -1.0));
  // A symbol the ANSI code page cannot hold is written as the currency's ISO code.
  SetField(sCurrency, locale.currencySymbol(), locale.currencySymbol(QLocale::CurrencyIsoCode).toLatin1());
  iCurrDigits = 2;
}

void TKonv::SetNumberWin(const QLocale& locale) {
  // A grouping blank the code page cannot hold becomes an ordinary blank.
  SetField(sThousand, locale.groupSeparator(), " ");
  SetField(sDecimal, locale.decimalPoint(), ".");
  iDigits = 2;
  iLzero = 1;  // the locale writes values below 1 with their zero
}

void TKonv::SetDateWin(const QLocale& locale) {
  SetField(sDatePicture, locale.dateFormat(QLocale::ShortFormat), "DD.MM.YY");
  SetDatePicture(sDatePicture);
}

void TKonv::SetTimeWin(const QLocale& locale) {
  const QString format = FormatLetters(locale.timeFormat(QLocale::ShortFormat));
  iTime = format.contains(u'a', Qt::CaseInsensitive) ? 0 : 1;
  iTLZero = format.contains(QStringLiteral("hh"), Qt::CaseInsensitive) ? 1 : 0;
  const qsizetype afterHour = format.lastIndexOf(QChar(iTime == 1 ? u'H' : u'h'), -1, Qt::CaseInsensitive) + 1;
  const QString separator = afterHour > 0 && afterHour < format.size() ? format.mid(afterHour, 1) : QString();
  SetField(sTime, separator, ":");
  // On the 24-hour clock the afternoon designator is the suffix of every time; a locale that does not
  // use the designators has none.
  SetField(s1159, iTime == 1 ? QString() : locale.amText(), iTime == 1 ? "" : "AM");
  SetField(s2359, iTime == 1 ? QString() : locale.pmText(), iTime == 1 ? "" : "PM");
  bSeconds = bMinutes = bHours = 1;
}
