#pragma once
// The window of the database field dialog (TDatabaseFieldDialog): the fields the label's lookups
// read in a list ("Fields"), the object's own chosen, OK and Cancel. Its texts come from the
// language module.

#include <QDialog>

class QComboBox;
class TDatabaseFieldDialog;

class TDatabaseFieldDialogWindow : public QDialog {
  Q_OBJECT
public:
  TDatabaseFieldDialogWindow(QWidget* parent, TDatabaseFieldDialog& dialog);

  QComboBox* FieldList() const { return pFields; }

  void done(int result) override;

private:
  TDatabaseFieldDialog& Dialog;
  QComboBox* pFields;
};

// The database field dialog runs this window from now on.
void InstallDatabaseFieldDialog();
