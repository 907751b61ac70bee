/*
 * Checks and converts typed numbers: validate and valueFromText both strip prefix and suffix
 * through typedNumber, then parse under the widget's locale.
 */
#include "outside/common/ui/SizeSpinBox.h"

#include "outside/common/StrictNumber.h"

SizeSpinBox::SizeSpinBox(QWidget* parent, int decimals, double minimum, double maximum) : QDoubleSpinBox(parent) {
  setDecimals(decimals);
  setRange(minimum, maximum);
}

QString SizeSpinBox::typedNumber(const QString& text) const {
  QString number = text;
  if (number.startsWith(prefix()))
    number.remove(0, prefix().size());
  if (number.endsWith(suffix()))
    number.chop(suffix().size());
  return number.trimmed();
}

QValidator::State SizeSpinBox::validate(QString& text, int& /*position*/) const {
  const QString typed = typedNumber(text);
  const std::optional<double> number = ReadTypedNumber(typed, locale());
  if (!number) {
    // A number on its way: nothing yet, a sign, or a separator that digits will follow.
    const bool begun = typed.isEmpty() || typed == u'-' || ReadTypedNumber(typed + u'0', locale());
    return begun ? QValidator::Intermediate : QValidator::Invalid;
  }
  // Out of range is only Intermediate: with a minimum of 10, a typed 1 may still become 15.
  return *number >= minimum() && *number <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

double SizeSpinBox::valueFromText(const QString& text) const {
  // Text that does not parse keeps the current value.
  return ReadTypedNumber(typedNumber(text), locale()).value_or(value());
}
