/*
 * Shows a length and reads the text back in the same unit: SetUnit keeps the length it was given,
 * and parse takes the unit and resolution from it. IsValid and GetUnit both rely on parse, so they
 * agree on what is acceptable.
 */
#include "outside/common/ui/TUnitEdit.h"

#include "outside/common/StrictNumber.h"

#include <QLocale>

TUnitEdit::TUnitEdit(QWidget* parent, int id, bool unitText, double minCm, double maxCm, int decimals)
    : QLineEdit(parent), bUnitText(unitText), dMinCm(minCm), dMaxCm(maxCm), nDecimals(decimals) {
  setObjectName(QString::number(id));
  connect(this, &QLineEdit::textChanged, this, [this] { emit Changed(kChangeNotification); });
}

QString TUnitEdit::UnitName(int32_t unit) {
  switch (unit) {
    case TUnit::Cm:
      return QStringLiteral("cm");
    case TUnit::Inch:
      return QStringLiteral("in");
    case TUnit::Dot:
      return QStringLiteral("dots");
    case TUnit::Mm:
      return QStringLiteral("mm");
    default:
      return QString();
  }
}

int TUnitEdit::decimalsOf(int32_t unit) const {
  // Zero or a negative count falls through to the unit's own places.
  if (nDecimals > 0)
    return nDecimals;
  switch (unit) {
    case TUnit::Cm:
      return 2;
    case TUnit::Inch:
      return 3;
    case TUnit::Mm:
      return 1;
    default:
      return 0;
  }
}

void TUnitEdit::SetUnit(const TUnit& value) {
  // Stored before setText, whose Changed signal may lead a listener to call GetUnit; that must
  // already read in the new unit.
  shown = value;
  QString text = QLocale().toString(value.GetValue(), 'f', decimalsOf(value.GetUnit()));
  if (bUnitText)
    text += QLatin1Char(' ') + UnitName(value.GetUnit());
  setText(text);
}

bool TUnitEdit::parse(double& value) const {
  QString text = this->text().trimmed();
  const QString name = UnitName(shown.GetUnit());
  // Only the shown unit's name is taken off, in any case: in a centimetre edit "2.5 CM" becomes
  // "2.5", while "2.5 in" goes on unaltered.
  if (!name.isEmpty() && text.endsWith(name, Qt::CaseInsensitive))
    text = text.chopped(name.size()).trimmed();
  const std::optional<double> typed = ReadTypedNumber(text, QLocale());
  if (!typed)
    return false;
  value = *typed;
  // The range test works on a converted copy: 1 inch is tested as 2.54 cm, so a maximum of 2.5
  // refuses it.
  TUnit inCm(shown.GetUnit(), value, shown.GetRes());
  inCm.ConvertTo(TUnit::Cm);
  return (dMinCm == kNoLimit || inCm.GetValue() >= dMinCm) && (dMaxCm == kNoLimit || inCm.GetValue() <= dMaxCm);
}

bool TUnitEdit::IsValid() const {
  double value = 0.0;
  return parse(value);
}

bool TUnitEdit::GetUnit(TUnit& value) const {
  // A local, because parse writes its result before testing the range; the caller's value must
  // stay untouched on failure.
  double typed = 0.0;
  if (!parse(typed))
    return false;
  value = TUnit(shown.GetUnit(), typed, shown.GetRes());
  return true;
}
