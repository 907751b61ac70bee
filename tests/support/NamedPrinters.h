#pragma once
// Installed printers of the names given, without the maker's driver (office printers): each with a
// plain DEVMODE of its name and a port of its own.

#include "platform/PrinterSource.h"

#include <QStringList>

class NamedPrinters : public PrinterSource {
public:
  explicit NamedPrinters(QStringList names) : names_(std::move(names)) {}
  QList<PrinterInfo> printers() override {
    QList<PrinterInfo> list;
    for (const QString& name : names_) {
      PrinterInfo info;
      info.name = name;
      info.port = QStringLiteral("ipp://localhost/printers/") + QString::number(list.size());
      info.driver = QStringLiteral("Laser PS");
      info.devMode = DevMode(name);
      list << info;
    }
    return list;
  }
  QList<PaperSize> papers(const QString&) override { return {}; }
  int maxCopies(const QString&) override { return 1; }
  QList<QPair<int, int>> resolutions(const QString&) override { return {}; }

private:
  QStringList names_;
};
