#pragma once
// The dialog of the quick-print server: the job text and the prompted variables, each value
// editable. Accepting writes the edits back into the request.

#include "outside/servers/QuickPrintDialogServer.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

class QuickPrintDialogForm : public QDialog {
public:
  QuickPrintDialogForm(QuickPrintRequest& request, QWidget* parent = nullptr);

  QLineEdit* JobEdit() const { return jobEdit_; }
  QTableWidget* VariableTable() const { return variables_; }

  void accept() override;

private:
  QuickPrintRequest& request_;
  QLineEdit* jobEdit_;
  QTableWidget* variables_;
};
