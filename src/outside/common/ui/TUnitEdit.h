#pragma once
// The common library's unit edit: a length in its measuring unit (TUnit). It shows the value with
// the unit's decimals, and the unit's name after it when asked; it takes a number as a person types
// it in the user's locale (ReadTypedNumber: a point that cannot group digits where it stands is the
// decimal point), optionally followed by the unit's name. The range is given in centimetres (-1 for no limit at that end) and
// holds in every unit. Each change of the text is signalled as the notification 1538.

#include "outside/common/TUnit.h"

#include <QLineEdit>

class TUnitEdit : public QLineEdit {
  Q_OBJECT
public:
  static constexpr int kChangeNotification = 1538;
  static constexpr double kNoLimit = -1.0;

  // decimals: the places after the decimal point; 0 takes the unit's own (cm 2, in 3, dot 0, mm 1).
  TUnitEdit(QWidget* parent, int id, bool unitText, double minCm, double maxCm, int decimals);

  // Shows the length; its unit and resolution are kept for reading it back.
  void SetUnit(const TUnit& value);
  // The typed length in the unit shown; false (value untouched) when the text is not a number in
  // the range.
  bool GetUnit(TUnit& value) const;
  bool IsValid() const;
  // A new range, in centimetres (kNoLimit for none at that end).
  void SetRange(double minCm, double maxCm) {
    dMinCm = minCm;
    dMaxCm = maxCm;
  }

  // The unit's name as the edit shows it.
  static QString UnitName(int32_t unit);

signals:
  void Changed(int notification);

private:
  bool parse(double& value) const;
  int decimalsOf(int32_t unit) const;

  bool bUnitText;
  double dMinCm;
  double dMaxCm;
  int nDecimals;
  TUnit shown;
};
