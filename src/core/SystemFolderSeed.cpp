#include "core/SystemFolderSeed.h"

#include "core/RunLog.h"
#include "platform/ShippedData.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

bool CopyFile(const QString& from, const QString& to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly))
    return false;
  QSaveFile target(to);
  return target.open(QIODevice::WriteOnly) && target.write(source.readAll()) == source.size() && target.commit();
}

}  // namespace

bool SeedSystemFolder(const QString& systemFolder, const QString& shippedFolder) {
  QDir target(systemFolder);
  if (target.exists() && !target.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
    return true;
  if (!QDir().mkpath(systemFolder)) {
    WriteLog(".Seed: cannot create %s\r\n", systemFolder.toUtf8().constData());
    return false;
  }
  bool complete = true;
  const QDir source(shippedFolder);
  for (const QString& name : source.entryList(QDir::Files)) {
    if (!CopyFile(source.filePath(name), target.filePath(name))) {
      WriteLog(".Seed: cannot copy %s\r\n", name.toUtf8().constData());
      complete = false;
    }
  }
  WriteLog(".Seed: system folder %s filled from %s\r\n", systemFolder.toUtf8().constData(),
           shippedFolder.toUtf8().constData());
  return complete;
}

bool SeedSystemFolder(const QString& systemFolder) {
  return SeedSystemFolder(systemFolder, ShippedData::systemFolder());
}
