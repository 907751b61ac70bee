// The designer's process entry.

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Quendal");
  QApplication::setApplicationName("tandrel");
  return 0;
}
