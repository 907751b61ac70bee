/*
 * Converts automation values between types and reads them back. ConvertedTo takes numbers through
 * a double on their way to another numeric type, and ConvertedAsArgument adds text output on top
 * of it. Both leave the source value unchanged and answer a refused conversion with nullopt. The
 * readers do not convert: asking a Long for its double gives 0.0.
 */
#include "platform/AutoVariant.h"

#include <QLocale>

#include <cmath>
#include <limits>

QString AutoTypeName(AutoType type) {
  switch (type) {
  case AutoType::Empty: return QStringLiteral("empty");
  case AutoType::Long: return QStringLiteral("long");
  case AutoType::Bool: return QStringLiteral("bool");
  case AutoType::Double: return QStringLiteral("double");
  case AutoType::String: return QStringLiteral("string");
  case AutoType::Date: return QStringLiteral("date");
  case AutoType::Object: return QStringLiteral("object");
  }
  return QString();
}

namespace {

// Rounds before the range check, so 2147483647.4 still fits while 2147483648.0 does not. Under the
// default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. NaN and
// infinities give nothing.
std::optional<qint32> DoubleToLong(double value) {
  const double rounded = std::nearbyint(value);
  if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint32>::min() ||
      rounded > std::numeric_limits<qint32>::max())
    return std::nullopt;
  return static_cast<qint32>(rounded);
}

bool IsNumber(AutoType type) {
  return type == AutoType::Long || type == AutoType::Bool || type == AutoType::Double;
}

double NumberOf(const AutoVariant& v) {
  switch (v.Type()) {
  case AutoType::Long: return v.ToLong();
  case AutoType::Bool: return v.ToBool() ? 1.0 : 0.0;
  default: return v.ToDouble();
  }
}

} // namespace

std::optional<AutoVariant> AutoVariant::ConvertedTo(AutoType type) const {
  if (Type() == type)
    return *this;
  if (type == AutoType::Object && IsEmpty())
    return AutoVariant(AutoObjectPtr());
  if (!IsNumber(Type()) || !IsNumber(type))
    return std::nullopt;
  // A double holds each 32-bit long exactly, so the detour loses nothing.
  const double number = NumberOf(*this);
  switch (type) {
  // Compared unrounded: 0.4 becomes true here, though it becomes 0 as a long.
  case AutoType::Bool: return AutoVariant(number != 0.0);
  case AutoType::Double: return AutoVariant(number);
  default:
    if (const auto asLong = DoubleToLong(number))
      return AutoVariant(*asLong);
    return std::nullopt;
  }
}

std::optional<AutoVariant> AutoVariant::ConvertedAsArgument(AutoType type) const {
  if (type != AutoType::String || Type() == AutoType::String)
    return ConvertedTo(type);
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  switch (Type()) {
  case AutoType::Long: return AutoVariant(locale.toString(ToLong()));
  // Fifteen significant digits drop binary noise: 0.1 + 0.2 is written as 0.3, with the locale's
  // decimal sign.
  case AutoType::Double: return AutoVariant(locale.toString(ToDouble(), 'g', 15));
  case AutoType::Bool: return AutoVariant(ToBool() ? QStringLiteral("True") : QStringLiteral("False"));
  case AutoType::Date: return AutoVariant(locale.toString(ToDate(), QLocale::ShortFormat));
  // Empty and object values have no text form.
  default: return std::nullopt;
  }
}

qint32 AutoVariant::ToLong() const {
  const auto* v = std::get_if<qint32>(&value_);
  return v ? *v : 0;
}

bool AutoVariant::ToBool() const {
  const auto* v = std::get_if<bool>(&value_);
  return v ? *v : false;
}

double AutoVariant::ToDouble() const {
  const auto* v = std::get_if<double>(&value_);
  return v ? *v : 0.0;
}

QString AutoVariant::ToString() const {
  const auto* v = std::get_if<QString>(&value_);
  return v ? *v : QString();
}

QDateTime AutoVariant::ToDate() const {
  const auto* v = std::get_if<QDateTime>(&value_);
  return v ? *v : QDateTime();
}

AutoObjectPtr AutoVariant::ToObject() const {
  const auto* v = std::get_if<AutoObjectPtr>(&value_);
  return v ? *v : AutoObjectPtr();
}
