#pragma once
// The number edits of the common library: TNumEdit takes whole numbers, TExNumEdit numbers with
// decimals. A limit of -1 means none at that end. Keys that cannot start or continue a number are
// refused; a value outside the limits is not given back. Each change of the text is signalled as
// the notification 1538.

#include <QLineEdit>

class TNumEdit : public QLineEdit {
  Q_OBJECT
public:
  static constexpr int kChangeNotification = 1538;
  static constexpr double kNoLimit = -1.0;

  TNumEdit(QWidget* parent, int id, double min = kNoLimit, double max = kNoLimit);

  void SetValue(double value);
  // The number typed; false (value untouched) when it is none or outside the limits.
  bool GetValue(double& value) const;

signals:
  void Changed(int notification);

protected:
  TNumEdit(QWidget* parent, int id, double min, double max, int decimals);

private:
  double dMin, dMax;
  int nDecimals;
};

class TExNumEdit : public TNumEdit {
  Q_OBJECT
public:
  TExNumEdit(QWidget* parent, int id, double min = kNoLimit, double max = kNoLimit, int decimals = 2);
};
