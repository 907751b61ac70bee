/*
 * Lets the user choose a zoom in a modal window. Every way out goes through done(), whose result
 * is a TZoomDialog id that exec() returns to the caller. Only OK writes the percent back into the
 * transfer buffer; the fixed zooms just return their id. InstallZoomDialog() has to run before
 * TZoomDialog can use this window.
 */
#include "dialogs/ui/TZoomDialogWindow.h"

#include "core/ResourceModule.h"
#include "dialogs/TZoomDialog.h"
#include "outside/servers/ui/OutsideServerForms.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The property that keeps a button's result.
constexpr const char* kResultProperty = "result";

}  // namespace

TZoomDialogWindow::TZoomDialogWindow(QWidget* parent, TZoomDialog& dialog)
    : QDialog(parent), Dialog(dialog), pPercent(new QSpinBox(this)) {
  setWindowTitle(ResourceText(TZoomDialog::kCaptionText));
  // The range comes before the value: a new spin box allows 0 to 99 and would cut 150 to 99.
  pPercent->setRange(TZoomDialog::kMinPercent, TZoomDialog::kMaxPercent);
  pPercent->setValue(std::clamp(dialog.Transfer.Percent, TZoomDialog::kMinPercent, TZoomDialog::kMaxPercent));
  auto* form = new QFormLayout;
  form->addRow(ResourceText(TZoomDialog::kPercentText), pPercent);
  auto* buttons = new QDialogButtonBox(this);
  for (const auto& [id, text] : {std::pair{TZoomDialog::kActualSize, TZoomDialog::kActualSizeText},
                                 {TZoomDialog::kWholeLabel, TZoomDialog::kWholeLabelText},
                                 {TZoomDialog::kWholePage, TZoomDialog::kWholePageText},
                                 {TZoomDialog::kAllElements, TZoomDialog::kAllElementsText}})
    buttons->addButton(addButton(id, ResourceText(text)), QDialogButtonBox::ActionRole);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  ok->setProperty(kResultProperty, TZoomDialog::kOk);
  cancel->setProperty(kResultProperty, TZoomDialog::kCancel);
  Buttons << ok << cancel;
  connect(ok, &QPushButton::clicked, this, [this] { done(TZoomDialog::kOk); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(TZoomDialog::kCancel); });
  // Button() searches the Buttons list, so this has to follow the loop that fills it.
  Button(TZoomDialog::kAllElements)->setEnabled(dialog.HasElements());
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

QPushButton* TZoomDialogWindow::addButton(int id, const QString& text) {
  auto* button = new QPushButton(text, this);
  // Push buttons in a dialog are auto-default, so without this Enter could trigger a fixed zoom in
  // place of OK.
  button->setAutoDefault(false);
  button->setProperty(kResultProperty, id);
  connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
  Buttons << button;
  return button;
}

QPushButton* TZoomDialogWindow::Button(int id) const {
  for (QPushButton* button : Buttons)
    if (button->property(kResultProperty).toInt() == id)
      return button;
  return nullptr;
}

void TZoomDialogWindow::done(int result) {
  // Closing the window by its frame or Escape is a cancel.
  if (result == QDialog::Rejected)
    result = TZoomDialog::kCancel;
  if (result == TZoomDialog::kOk) {
    // Takes over digits that are typed but not yet committed, so value() does not return the
    // previous number.
    pPercent->interpretText();
    Dialog.Transfer.Percent = pPercent->value();
  }
  QDialog::done(result);
}

void InstallZoomDialog() {
  TZoomDialog::SetRun([](TZoomDialog& dialog) {
    // The window refers to dialog only while exec() runs and is destroyed before the result is
    // returned.
    TZoomDialogWindow window(OwnerWidget(dialog.GetParent()), dialog);
    return window.exec();
  });
}
