#pragma once
// The papers a printer's driver lists (DeviceCapabilities DC_PAPERS, DC_PAPERNAMES, DC_PAPERSIZE):
// as many as it gives both codes and names for.

#include <QByteArray>
#include <QString>

#include <vector>

class DevMode;

struct DriverPaper {
  int id = 0;  // the paper code
  bool hasSize = false;
  int width = 0, length = 0;  // 0.1 mm
  QByteArray name;
};

std::vector<DriverPaper> DriverPapers(const QString& printer, const DevMode* devMode);
