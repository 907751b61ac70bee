/*
 * Checks a typed number piece by piece and converts it only when every character has been
 * accounted for. ReadNumberStrictly splits off sign, exponent and fraction, has WholeDigits check
 * the grouping, and rebuilds a plain form with "." for std::from_chars. The ReadTypedNumber
 * overloads build on it, adding a locale's separators and a second attempt with the point as
 * decimal separator.
 */
#include "outside/common/StrictNumber.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <string>

namespace {

// ASCII digits only: QChar::isDigit would also accept digits of other scripts, which the narrowing
// to char in WholeDigits would garble.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The digits of the whole part, without their grouping separators, or nothing when the groups
// are not of three digits after a first one of one to three that does not begin with "0". An
// empty part gives no digits.
std::optional<std::string> WholeDigits(QStringView part, QChar grouping) {
  std::string digits;
  // Digits since the last separator. In "1,234,567" the first comma finds 1, the second 3 and the
  // end 3, so it passes; "1,23,456" fails at its second comma, which finds 2.
  qsizetype group = 0;
  bool grouped = false;
  for (const QChar c : part) {
    if (IsDigit(c)) {
      digits += char(c.unicode());
      ++group;
    } else if (!grouping.isNull() && c == grouping && group > 0 && group <= 3 && (!grouped || group == 3)) {
      grouped = true;
      group = 0;
    } else {
      return std::nullopt;
    }
  }
  // The last group has no separator after it, so it is checked here. A separator needs a digit
  // before it, so digits is not empty when grouped is set.
  if (grouped && (group != 3 || digits.front() == '0'))
    return std::nullopt;
  return digits;
}

bool AllDigits(QStringView text) {
  for (const QChar c : text)
    if (!IsDigit(c))
      return false;
  return !text.isEmpty();
}

// The text after a leading "-" or "+"; a "-" goes into sign.
QStringView WithoutSign(QStringView text, std::string& sign) {
  if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
    if (text.front() == u'-')
      sign = "-";
    return text.mid(1);
  }
  return text;
}

}  // namespace

bool GroupedAsWritten(QStringView whole, QChar grouping) { return WholeDigits(whole, grouping).has_value(); }

std::optional<double> ReadTypedNumber(QStringView text, QChar decimal, QChar grouping) {
  if (const std::optional<double> number = ReadNumberStrictly(text, decimal, grouping))
    return number;
  // With "." as the decimal separator a second attempt could accept nothing new, and a text
  // holding the locale's own separator has already been judged by it.
  if (decimal == u'.' || text.contains(decimal))
    return std::nullopt;
  // Under German "1.234" was already read as 1234 above; "1.2" fails there, its last group being
  // one digit, and becomes 1.2 here.
  return ReadNumberStrictly(text, u'.');
}

std::optional<double> ReadTypedNumber(QStringView text, const QLocale& locale) {
  const QString decimal = locale.decimalPoint();
  const QString grouping = locale.groupSeparator();
  // A null grouping character switches grouping off in WholeDigits.
  return ReadTypedNumber(text.trimmed(), decimal.isEmpty() ? QChar(u'.') : decimal.front(),
                         grouping.isEmpty() ? QChar() : grouping.front());
}

std::optional<double> ReadNumberStrictly(QStringView text, QChar decimal, QChar grouping) {
  std::string number;
  QStringView mantissa = WithoutSign(text.trimmed(), number);
  const qsizetype e = mantissa.indexOf(u'e', 0, Qt::CaseInsensitive);
  const QStringView exponent = e < 0 ? QStringView() : mantissa.mid(e + 1);
  if (e >= 0)
    mantissa = mantissa.left(e);
  const qsizetype point = mantissa.indexOf(decimal);
  const std::optional<std::string> whole = WholeDigits(point < 0 ? mantissa : mantissa.left(point), grouping);
  const QStringView fraction = point < 0 ? QStringView() : mantissa.mid(point + 1);
  // ".5" passes, with an empty whole part; "5.", a lone sign and an empty text do not.
  if (!whole || (point >= 0 && !AllDigits(fraction)) || (whole->empty() && point < 0))
    return std::nullopt;
  // A "+" has been dropped by now, because from_chars does not accept it in front of a number. "
  // -1,234.5e+3 " with "," grouping becomes "-1234.5e3".
  number += (whole->empty() ? "0" : *whole) + (point < 0 ? "" : "." + fraction.toString().toStdString());
  if (e >= 0) {
    std::string exponentSign;
    const QStringView power = WithoutSign(exponent, exponentSign);
    if (!AllDigits(power))
      return std::nullopt;
    number += 'e' + exponentSign + power.toString().toStdString();
  }
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // A value too large for a double, such as "1e999", comes back as an error and gives no number.
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}
