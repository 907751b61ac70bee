#pragma once
// The window of the dimensions dialog: a small modeless panel, a child window of the label window
// that places it, with one line of text for each of the label's dimensions (TDimensionsDialog).
// Its texts come from the language module.

#include "dialogs/TDimensionsDialog.h"

#include <QFrame>

#include <array>

class QLabel;
class TLabel;

class TDimensionsDialogWindow : public QFrame {
  Q_OBJECT
public:
  explicit TDimensionsDialogWindow(QWidget* parent, TLabel* label = nullptr);

  void SetLabel(TLabel* label) { Dialog.SetLabel(label); }
  TLabel* GetLabel() const { return Dialog.GetLabel(); }
  // Reads the label's dimensions again and shows them.
  void UpdateDimensions();
  const TDimensionsDialog& Model() const { return Dialog; }
  // The value shown on a row (TDimensionsDialog::Row).
  QString ShownValue(int row) const;

private:
  TDimensionsDialog Dialog;
  std::array<QLabel*, TDimensionsDialog::kRowCount> ValueLabels{};
};
