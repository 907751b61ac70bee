/*
 * Gives small dialogs their OK and Cancel row and places a window mid-screen.
 */
#include "dialogs/ui/DialogPlacing.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QScreen>

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// The window's current size is used, so size it first: 420 by 240 on a 1920 by 1080 screen goes to
// (750, 420).
void CentreOnScreen(QWidget& window) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window.move((screen->size().width() - window.width()) / 2, (screen->size().height() - window.height()) / 2);
}
