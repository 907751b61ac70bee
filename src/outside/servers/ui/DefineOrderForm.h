#pragma once
// The database session's sort-order dialog: the fields of the table, each used or not and ascending
// or descending. Accepting gives the order: the used fields in list order joined by ",", each
// descending one followed by " DESC".

#include <QDialog>

class QTableWidget;

class DefineOrderForm : public QDialog {
  Q_OBJECT
public:
  DefineOrderForm(const QString& table, const QStringList& fields, const QString& order, QWidget* parent = nullptr);

  QString Order() const;
  QTableWidget* FieldTable() const { return fields_; }

private:
  QTableWidget* fields_;
};
