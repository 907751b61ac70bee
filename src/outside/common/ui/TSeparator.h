#pragma once
// The common library's separator: a horizontal line between groups of controls, with an optional
// heading at its left.

#include <QWidget>

class TSeparator : public QWidget {
  Q_OBJECT
public:
  TSeparator(QWidget* parent, int id, const QString& heading = QString());
};
