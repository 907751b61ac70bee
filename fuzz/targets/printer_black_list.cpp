// The printer black list and the marker file a crashed printer test left behind, as the next build of
// the installed-printer list reads them: the input is written as both files and read back.
#include "printer/PrinterBlackList.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QDir().mkpath(QFileInfo(PrinterBlackList::ListPath()).absolutePath());
  for (const QString& path : {PrinterBlackList::ListPath(), PrinterBlackList::MarkerPath()}) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write(bytes);
  }
  PrinterBlackList list;
  list.ReadBlackPrinters(true);
  for (const BlackListedPrinter& entry : list.Entries())
    list.Contains(entry.name, entry.driver, entry.devModeSize.toInt());
  list.DropUnseen();
  return 0;
}
