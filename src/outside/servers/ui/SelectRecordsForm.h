#pragma once
// The database session's record selection: the records of the data set with a check each, All and
// None, and a quantity column when each record asks for its own quantity. Accepting gives the
// selection text (docs/database.md): the checked records' numbers in order, each with "*" and its
// quantity when quantities are asked for.

#include "outside/servers/DatabaseDialogs.h"

#include <QDialog>

class QTableWidget;

class SelectRecordsForm : public QDialog {
  Q_OBJECT
public:
  // all: every record starts checked when the selection text names none.
  SelectRecordsForm(const RecordSelectionView& view, bool eachRecord, bool all, const QString& selection,
                    QWidget* parent = nullptr);

  QString Selection() const;
  QTableWidget* RecordTable() const { return records_; }
  void CheckAll(bool checked);

private:
  QTableWidget* records_;
  bool eachRecord_;
};
