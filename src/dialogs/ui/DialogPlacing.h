#pragma once
// What the small dialogs share: OK and Cancel below their controls, and the dialog centred on the
// screen.

class QDialog;
class QDialogButtonBox;
class QWidget;

// OK and Cancel wired to the dialog's accept and reject.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);
// Moves the window, at its laid-out size, to the centre of the primary screen.
void CentreOnScreen(QWidget& window);
