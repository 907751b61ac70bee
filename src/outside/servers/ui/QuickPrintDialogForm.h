#pragma once
// The dialog of the quick-print server: the job's settings (what to print: a quantity, with or
// without whole pages, or until stopped; skip, copies, label sets, print to file and whether the
// values are cleared after the print) and the prompted variables, each row captioned with its
// prompt and its value editable. The job's other items (its print slot and flags) are kept as they
// came and never shown as text. A variable of a list of values offers its values to choose from
// in its row, and takes no other. A value is checked by its variable as its cell is left (a refused
// one is marked in red, the reason in its tip) and again by Print, Preview and Accept: while a value
// is refused they say why and the dialog stays open. Otherwise they write the edits back into the
// request and end the dialog with their answer (Accept: the values are taken and nothing is
// printed); Close keeps the request and answers closed. The button of the mode the dialog opens in
// is the default one.

#include "outside/servers/QuickPrintDialogServer.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

class QuickPrintDialogForm : public QDialog {
public:
  QuickPrintDialogForm(QuickPrintRequest& request, QWidget* parent = nullptr);

  // The job's kind: a fixed quantity (0), until stopped (1), or, when the job's setup flags say the
  // label's data gives the quantity, the quantity from the data (2); another kind of the job is
  // listed as it came.
  QComboBox* KindBox() const { return kind_; }
  QTableWidget* VariableTable() const { return variables_; }
  // The list a row of a variable of a list of values offers; null for any other row.
  QComboBox* ChoicesOf(int row) const;
  QSpinBox* QuantityBox() const { return quantity_; }
  QCheckBox* PagesBox() const { return pages_; }
  QSpinBox* SkipBox() const { return skip_; }
  QSpinBox* CopiesBox() const { return copies_; }
  QSpinBox* LabelSetsBox() const { return labelSets_; }
  QCheckBox* PrintToFileBox() const { return printToFile_; }
  QCheckBox* ClearValuesBox() const { return clearValues_; }
  QPushButton* PrintButton() const { return print_; }
  QPushButton* PreviewButton() const { return preview_; }
  QPushButton* AcceptButton() const { return accept_; }

  // Takes the edits and answers print.
  void accept() override;
  // Takes the edits and ends with the answer.
  void finish(int answer);

private:
  QSpinBox* numberBox(const QString& key, int minimum);
  QCheckBox* flagBox(const QString& text, const QString& key);
  // The row's value chosen from the list in place of typed.
  void offerChoices(int row, const QStringList& choices);
  // Why the row's value is refused, marked in its cell; empty when its variable takes it.
  QString checkRow(int row);

  QuickPrintRequest& request_;
  QComboBox* kind_;
  QTableWidget* variables_;
  QSpinBox* quantity_;
  QCheckBox* pages_;
  QSpinBox* skip_;
  QSpinBox* copies_;
  QSpinBox* labelSets_;
  QCheckBox* printToFile_;
  QCheckBox* clearValues_;
  QPushButton* print_;
  QPushButton* preview_;
  QPushButton* accept_;
};
