/*
 * Splits checking in two: a validator built from the locale's decimal point limits what can be
 * typed, and GetValue tests the range when the number is read. A half-typed or out-of-range number
 * can therefore stand in the edit.
 */
#include "outside/common/ui/TNumEdit.h"

#include <QLocale>
#include <QRegularExpressionValidator>

#include <cmath>

TNumEdit::TNumEdit(QWidget* parent, int id, double min, double max) : TNumEdit(parent, id, min, max, 0) {}

TNumEdit::TNumEdit(QWidget* parent, int id, double min, double max, int decimals)
    : QLineEdit(parent), dMin(min), dMax(max), nDecimals(decimals) {
  setObjectName(QString::number(id));
  const QString point = QRegularExpression::escape(QLocale().decimalPoint());
  // With two decimals and a point this gives -?\d*(\.\d{0,2})?, which lets "", "-" and "3." stand
  // while typing.
  const QString pattern = decimals > 0 ? QStringLiteral("-?\\d*(%1\\d{0,%2})?").arg(point).arg(decimals)
                                       : QStringLiteral("-?\\d*");
  setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
  connect(this, &QLineEdit::textChanged, this, [this] { emit Changed(kChangeNotification); });
}

void TNumEdit::SetValue(double value) { setText(QLocale().toString(value, 'f', nDecimals)); }

bool TNumEdit::GetValue(double& value) const {
  bool ok = false;
  const double typed = QLocale().toDouble(text(), &ok);
  // Both limits are inclusive. NaN compares false with either limit, so it would pass the range
  // test without isfinite.
  if (!ok || !std::isfinite(typed) || (dMin != kNoLimit && typed < dMin) || (dMax != kNoLimit && typed > dMax))
    return false;
  value = typed;
  return true;
}

TExNumEdit::TExNumEdit(QWidget* parent, int id, double min, double max, int decimals)
    : TNumEdit(parent, id, min, max, decimals) {}
