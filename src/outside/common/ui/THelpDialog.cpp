/*
 * Runs SetupWindow once, before the first showing or CloseWindow's question to CanClose, and
 * raises the closing flag in done before QDialog ends the dialog.
 */
#include "outside/common/ui/THelpDialog.h"

#include "outside/common/DialogHelp.h"

#include <QKeyEvent>

THelpDialog::THelpDialog(QWidget* parent, int helpTopic) : QDialog(parent), nHelpTopic(helpTopic) {}

void THelpDialog::Setup() {
  if (bSetUp)
    return;
  // Set before SetupWindow, so that a nested Setup call returns at once.
  bSetUp = true;
  bClosingDown = false;
  SetupWindow();
}

void THelpDialog::showEvent(QShowEvent* event) {
  Setup();
  QDialog::showEvent(event);
}

void THelpDialog::CloseWindow(int result) {
  // CanClose may look at controls, which a dialog never shown has not filled yet.
  Setup();
  if (CanClose())
    done(result);
}

void THelpDialog::done(int result) {
  bClosingDown = true;
  QDialog::done(result);
}

void THelpDialog::Help() {
  if (nHelpTopic)
    RequestDialogHelp(quintptr(winId()), nHelpTopic);
}

void THelpDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    Help();
    return;
  }
  QDialog::keyPressEvent(event);
}
