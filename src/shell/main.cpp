// The designer's process entry.

#include "shell/StartUp.h"

#include "platform/ui/WidgetMessageBox.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Quendal");
  QApplication::setApplicationName("tandrel");
  StartUp(QApplication::arguments().mid(1));
  InstallWidgetMessageBox();
  return RunProgram();
}
