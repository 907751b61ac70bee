#pragma once
// The spin box of a size with decimals (a module width, a bar height): it shows the value with the
// locale's decimal separator and reads what a person types as they meant it (ReadTypedNumber):
// the locale's own form, or a point that cannot group digits where it stands as the decimal point.
// Qt's box drops a grouping point wherever it stands, so that under German "0.025" became 25 and
// "1.2" became 12. A text that is no number is refused as it is typed; a number outside the range
// waits for more typing, and is dropped when the box loses the focus.

#include <QDoubleSpinBox>

class SizeSpinBox : public QDoubleSpinBox {
  Q_OBJECT
public:
  SizeSpinBox(QWidget* parent, int decimals, double minimum, double maximum);

  QValidator::State validate(QString& text, int& position) const override;
  double valueFromText(const QString& text) const override;

private:
  QString typedNumber(const QString& text) const;
};
