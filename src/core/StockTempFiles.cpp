/*
 * Keeps two empty files in a folder of their own for the stock manager to fill, and gives back
 * their content by name. Make starts with Remove, so a repeated call drops the earlier pair first.
 * Read passes the given name through Own, which compares it with the stored paths, before it opens
 * the file.
 */
#include "core/StockTempFiles.h"

#include "platform/Folders.h"
#include "platform/ReadAtMost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An empty file made with mkstemp from the pattern; empty when it cannot be made.
QString MakeTempFile(const QString& folder, const char* prefix) {
  // mkstemp replaces the six X in place, so the buffer must be writable and is decoded only
  // afterwards.
  QByteArray pattern = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(prefix)) + "XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0)
    return {};
  close(fd);
  return QFile::decodeName(pattern);
}

// The path is a regular file itself, not a link to one.
bool IsPlainFile(const QString& path) {
  struct stat info {};
  // lstat looks at the last path element itself; stat would report the target of a link.
  return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void TStockTempFiles::Make() {
  Remove();
  QByteArray pattern = QFile::encodeName(Folders::temporaryFolder() + QStringLiteral("/tandrel-stock-")) + "XXXXXX";
  if (!mkdtemp(pattern.data()))
    return;
  Folder = QFile::decodeName(pattern);
  DevMode = MakeTempFile(Folder, "devmode");
  Picture = MakeTempFile(Folder, "bgpic");
}

void TStockTempFiles::Remove() {
  for (QString* file : {&DevMode, &Picture}) {
    if (!file->isEmpty() && IsPlainFile(*file))
      QFile::remove(*file);
    file->clear();
  }
  // Whatever else the folder holds now is not ours to delete; the folder stays then.
  if (!Folder.isEmpty())
    QDir().rmdir(Folder);
  Folder.clear();
}

QString TStockTempFiles::Own(const QByteArray& named) const {
  const QString path = QFile::decodeName(named);
  if (path.isEmpty() || !IsPlainFile(path))
    return {};
  const QString canonical = QFileInfo(path).canonicalFilePath();
  for (const QString* file : {&DevMode, &Picture})
    if (!file->isEmpty() && QFileInfo(*file).canonicalFilePath() == canonical)
      return canonical;
  return {};
}

std::optional<QByteArray> TStockTempFiles::Read(const QByteArray& named, qint64 limit) const {
  const QString canonical = Own(named);
  if (canonical.isEmpty())
    return std::nullopt;
  // O_NOFOLLOW makes the open fail if a link has taken the file's place since Own looked.
  const int fd = open(QFile::encodeName(canonical).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    // After a failed open the descriptor still belongs to this function; after a successful one
    // file closes it.
    close(fd);
    return std::nullopt;
  }
  // The limit goes to ReadAtMost as well, because the file can grow after this check.
  if (file.size() > limit)
    return std::nullopt;
  return ReadAtMost(file, limit);
}
