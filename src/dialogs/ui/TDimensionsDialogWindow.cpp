/*
 * Makes one text label per row of the model and copies the model's values into them on
 * UpdateDimensions. Setting a label does not touch the shown texts; they change with the next
 * UpdateDimensions call.
 */
#include "dialogs/ui/TDimensionsDialogWindow.h"

#include "core/ResourceModule.h"

#include <QFormLayout>
#include <QLabel>

TDimensionsDialogWindow::TDimensionsDialogWindow(QWidget* parent, TLabel* label) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
  setWindowTitle(ResourceText(TDimensionsDialog::kCaptionText));
  auto* layout = new QFormLayout(this);
  for (int row = 0; row < TDimensionsDialog::kRowCount; ++row) {
    ValueLabels[row] = new QLabel(this);
    // The captions have consecutive string ids, so their order must match the rows of
    // Dialog.Value.
    layout->addRow(ResourceText(TDimensionsDialog::kFirstRowText + row), ValueLabels[row]);
  }
  Dialog.SetLabel(label);
  adjustSize();
}

void TDimensionsDialogWindow::UpdateDimensions() {
  Dialog.UpdateDimensions();
  for (int row = 0; row < TDimensionsDialog::kRowCount; ++row)
    ValueLabels[row]->setText(Dialog.Value(row));
  adjustSize();
}

// A row outside the array makes at throw std::out_of_range.
QString TDimensionsDialogWindow::ShownValue(int row) const { return ValueLabels.at(row)->text(); }
