#pragma once
// The window of the zoom dialog (TZoomDialog): the percent edit, OK and Cancel, and the buttons of
// the fixed zooms, each of which ends the dialog with its own id. Its texts come from the language
// module.

#include <QDialog>

class QPushButton;
class QSpinBox;
class TZoomDialog;

class TZoomDialogWindow : public QDialog {
  Q_OBJECT
public:
  TZoomDialogWindow(QWidget* parent, TZoomDialog& dialog);

  QSpinBox* PercentEdit() const { return pPercent; }
  // The button that ends the dialog with the id (kOk, kCancel or one of the fixed zooms).
  QPushButton* Button(int id) const;

  // OK takes the percent into the dialog's transfer buffer.
  void done(int result) override;

private:
  QPushButton* addButton(int id, const QString& text);

  TZoomDialog& Dialog;
  QSpinBox* pPercent;
  QList<QPushButton*> Buttons;
};

// The zoom dialog runs this window from now on.
void InstallZoomDialog();
