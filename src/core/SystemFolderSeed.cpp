#include "core/SystemFolderSeed.h"

#include "core/RunLog.h"
#include "platform/FileReplace.h"
#include "platform/ShippedData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>

#include <optional>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// How long a start waits for another one that is seeding the same folder.
constexpr int kSeedWaitMs = 60000;

// The shipped data files are small; a larger file in their place is not taken.
constexpr qint64 kMaxShippedFileSize = 16 * 1024 * 1024;

using SeedList = QMap<QString, QByteArray>;  // path below the folder -> hex SHA-256 of the copy

std::optional<QByteArray> ReadWhole(const QString& path) {
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxShippedFileSize)
    return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    return std::nullopt;
  return bytes;
}

QByteArray Sum(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

SeedList ReadSeedList(const QString& path) {
  SeedList list;
  const QByteArray text = ReadWhole(path).value_or(QByteArray());
  for (const QByteArray& line : text.split('\n')) {
    const qsizetype gap = line.indexOf("  ");
    if (gap > 0)
      list.insert(QString::fromUtf8(line.mid(gap + 2)), line.left(gap));
  }
  return list;
}

QByteArray SeedListText(const SeedList& list) {
  QByteArray text;
  for (auto it = list.cbegin(); it != list.cend(); ++it)
    text += it.value() + "  " + it.key().toUtf8() + '\n';
  return text;
}

// Copies one shipped file when the user's copy is missing or is the unchanged copy of another
// version; records what the user's copy now is. False when a needed copy failed.
bool SeedFile(const QDir& target, const QString& relative, const QByteArray& shipped, SeedList& list) {
  const QString path = target.filePath(relative);
  const QByteArray shippedSum = Sum(shipped);
  const bool exists = QFileInfo::exists(path);
  if (!exists && list.contains(relative))
    return true;  // copied before and removed by the user
  if (exists) {
    const std::optional<QByteArray> copy = ReadWhole(path);
    const QByteArray copySum = copy ? Sum(*copy) : QByteArray();
    if (copySum == shippedSum) {
      list.insert(relative, shippedSum);
      return true;
    }
    // Changed by the user, or of unknown origin: it stays.
    if (copySum.isEmpty() || list.value(relative) != copySum)
      return true;
  }
  QString error;
  if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !FileReplace::write(path, shipped, &error)) {
    WriteLog(".Seed: cannot copy %s: %s\r\n", relative.toUtf8().constData(), error.toUtf8().constData());
    return false;
  }
  list.insert(relative, shippedSum);
  WriteLog(".Seed: %s %s\r\n", relative.toUtf8().constData(), exists ? "replaced by the shipped version" : "copied");
  return true;
}

// Makes the folder and those above it; false with the first folder that cannot be made and the
// system's reason in problem.
bool MakeFolder(const QString& path, QString* problem) {
  if (QDir().mkpath(path))
    return true;
  QString missing = QDir::cleanPath(path);
  while (!QFileInfo::exists(QFileInfo(missing).absolutePath()) && QFileInfo(missing).absolutePath() != missing)
    missing = QFileInfo(missing).absolutePath();
  const int reason = ::mkdir(QFile::encodeName(missing).constData(), 0777) == 0 ? 0 : errno;
  if (problem)
    *problem = QStringLiteral("the folder %1 cannot be made: %2").arg(missing, QString::fromLocal8Bit(std::strerror(reason)));
  return false;
}

// A folder without a record whose every file is an unchanged shipped copy (or the temporary file a
// stopped copy left) is one a first start began to seed and did not finish; a folder made by hand
// holds something else.
bool IsUnfinishedSeed(const QString& systemFolder, const QDir& source) {
  const QDir target(systemFolder);
  QDirIterator files(systemFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString relative = target.relativeFilePath(files.next());
    if (FileReplace::isTemporaryName(files.fileName()))
      continue;
    const std::optional<QByteArray> copy = ReadWhole(files.filePath());
    const std::optional<QByteArray> shipped = ReadWhole(source.filePath(relative));
    if (!copy || !shipped || *copy != *shipped)
      return false;
  }
  return true;
}

}  // namespace

bool SeedSystemFolder(const QString& systemFolder, const QString& shippedFolder, QString* problem) {
  // Two programs starting together on a fresh profile: the second waits until the first has
  // copied everything, rather than taking a half-made folder for one made by hand.
  const QString lockPath = QDir::cleanPath(systemFolder) + QStringLiteral(".seeding");
  QDir().mkpath(QFileInfo(lockPath).absolutePath());
  QLockFile lock(lockPath);
  if (!lock.tryLock(kSeedWaitMs))
    WriteLog(".Seed: %s cannot be locked; seeding without the lock\r\n", lockPath.toUtf8().constData());
  const QDir existing(systemFolder);
  const QDir source(shippedFolder);
  const bool fresh =
      !existing.exists() || existing.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  const bool recorded = QFileInfo::exists(existing.filePath(kSeedList));
  if (!fresh && !recorded && !IsUnfinishedSeed(systemFolder, source)) {
    WriteLog(".Seed: %s holds files of its own and no record of shipped copies: left alone\r\n",
             systemFolder.toUtf8().constData());
    return true;
  }
  if (!MakeFolder(systemFolder, problem)) {
    WriteLog(".Seed: cannot create %s\r\n", systemFolder.toUtf8().constData());
    return false;
  }
  const QDir target(systemFolder);
  const QString listPath = target.filePath(kSeedList);
  QString error;
  // The record comes before the first copy: a start stopped while it copies leaves a folder that
  // the next start finishes.
  if (!recorded && !FileReplace::write(listPath, QByteArray(), &error)) {
    WriteLog(".Seed: cannot write %s: %s\r\n", listPath.toUtf8().constData(), error.toUtf8().constData());
    if (problem)
      *problem = QStringLiteral("the folder %1 cannot be written: %2").arg(systemFolder, error);
    return false;
  }
  SeedList list = ReadSeedList(listPath);
  const SeedList before = list;
  bool complete = true;
  QDirIterator files(shippedFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString relative = source.relativeFilePath(files.next());
    const std::optional<QByteArray> shipped = ReadWhole(source.filePath(relative));
    if (!shipped) {
      WriteLog(".Seed: cannot read the shipped %s\r\n", relative.toUtf8().constData());
      complete = false;
      continue;
    }
    complete = SeedFile(target, relative, *shipped, list) && complete;
  }
  if (list != before && !FileReplace::write(listPath, SeedListText(list), &error))
    WriteLog(".Seed: cannot write %s: %s\r\n", listPath.toUtf8().constData(), error.toUtf8().constData());
  return complete;
}

bool SeedSystemFolder(const QString& systemFolder, QString* problem) {
  return SeedSystemFolder(systemFolder, ShippedData::systemFolder(), problem);
}
