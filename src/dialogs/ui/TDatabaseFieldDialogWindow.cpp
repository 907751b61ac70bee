/*
 * Shows the model's field strings in a combo box and writes the chosen index back to the model on
 * OK only. The two buttons and a frame close all end in done, which turns them into the model's
 * own result codes. The runner set by InstallDatabaseFieldDialog returns that code from exec.
 */
#include "dialogs/ui/TDatabaseFieldDialogWindow.h"

#include "core/ResourceModule.h"
#include "dialogs/TDatabaseFieldDialog.h"
#include "outside/servers/ui/OutsideServerForms.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace {

constexpr int kCaption = 96540;
constexpr int kFieldCaption = 96541;

}  // namespace

TDatabaseFieldDialogWindow::TDatabaseFieldDialogWindow(QWidget* parent, TDatabaseFieldDialog& dialog)
    : QDialog(parent), Dialog(dialog), pFields(new QComboBox(this)) {
  setWindowTitle(ResourceText(kCaption));
  pFields->setObjectName(QStringLiteral("Fields"));
  for (const QString& field : Dialog.Fields.Strings)
    pFields->addItem(field);
  // The first item added to an empty box becomes current by itself, so the model's selection is
  // set once the list is filled.
  pFields->setCurrentIndex(Dialog.Fields.Selection);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(TDatabaseFieldDialog::kOk); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(TDatabaseFieldDialog::kCancel); });
  auto* form = new QFormLayout(this);
  form->addRow(ResourceText(kFieldCaption), pFields);
  form->addRow(buttons);
}

void TDatabaseFieldDialogWindow::done(int result) {
  // Closing the window by its frame or Escape is a cancel.
  if (result == QDialog::Rejected)
    result = TDatabaseFieldDialog::kCancel;
  // The index is stored before QDialog::done ends exec, so the caller finds the model up to date.
  if (result == TDatabaseFieldDialog::kOk)
    Dialog.Fields.Selection = pFields->currentIndex();
  QDialog::done(result);
}

void InstallDatabaseFieldDialog() {
  TDatabaseFieldDialog::SetRun([](TDatabaseFieldDialog& dialog) {
    TDatabaseFieldDialogWindow window(OwnerWidget(dialog.GetParent()), dialog);
    return window.exec();
  });
}
