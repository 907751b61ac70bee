#include "platform/ui/WidgetMessageBox.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

void InstallWidgetMessageBox() {
  SetMessageBoxHandler([](HWND, const QString& text, const QString& caption, unsigned style) {
    const QMessageBox::Icon icon = (style & MB_ICONSTOP) ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.exec();
    return IDOK;
  });
  SetMessageBeepHandler([](unsigned) { QApplication::beep(); });
}
