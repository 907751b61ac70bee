#include "platform/TrustedPlugin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsOwnedByUs(const struct stat& info) { return info.st_uid == 0 || info.st_uid == geteuid(); }

// A plug-in's file or folder may only be changed by root or by the user the program runs as.
bool IsTrusted(const QString& path, const struct stat& info, mode_t kind, QString& why) {
  if ((info.st_mode & S_IFMT) != kind) {
    why = QStringLiteral("%1 is a link or not of the expected kind").arg(path);
    return false;
  }
  if (!IsOwnedByUs(info)) {
    why = QStringLiteral("%1 belongs to another user").arg(path);
    return false;
  }
  if (info.st_mode & (S_IWGRP | S_IWOTH)) {
    why = QStringLiteral("%1 may be written by others").arg(path);
    return false;
  }
  return true;
}

// The plug-in folder's path with the folders above it resolved, when every one of them up to the
// root may be changed only by root or the user: whoever may change one of them may put another
// folder in the plug-in folder's place. A sticky folder (such as /tmp) that others may write
// passes when the folder below it belongs to root or the user, since only they may rename or
// remove that one. Empty, with the reason, when a folder fails.
QString TrustedFolderPath(const QString& folder, QString& why) {
  const QFileInfo given(QDir::cleanPath(QDir(folder).absolutePath()));
  const QString above = QFileInfo(given.path()).canonicalFilePath();
  if (above.isEmpty()) {
    why = QStringLiteral("the folder above %1 does not exist").arg(folder);
    return QString();
  }
  const QString placed = QDir(above).filePath(given.fileName());
  struct stat below {};
  if (lstat(QFile::encodeName(placed).constData(), &below) != 0) {
    why = QStringLiteral("%1 does not exist").arg(folder);
    return QString();
  }
  for (QString path = above;; path = QFileInfo(path).path()) {
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      why = QStringLiteral("%1 is not a folder").arg(path);
      return QString();
    }
    const bool stickyOverOurs = (info.st_mode & S_ISVTX) && IsOwnedByUs(below);
    if (!IsOwnedByUs(info) || (!stickyOverOurs && (info.st_mode & (S_IWGRP | S_IWOTH)))) {
      why = QStringLiteral("the folder %1 above the plug-in folder may be changed by others").arg(path);
      return QString();
    }
    if (path == QLatin1String("/"))
      return placed;
    below = info;
  }
}

}  // namespace

// Checked on what was opened, so that no link or swapped file comes between the check and the load.
FileDescriptor OpenTrustedPlugin(const QString& folder, const QString& libraryFile, QString& why) {
  const QString placed = TrustedFolderPath(folder, why);
  if (placed.isEmpty())
    return FileDescriptor();
  const FileDescriptor folderDescriptor(
      open(QFile::encodeName(placed).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!folderDescriptor.isOpen() || fstat(folderDescriptor.get(), &info) != 0) {
    why = QStringLiteral("%1 is a link or cannot be opened").arg(folder);
    return FileDescriptor();
  }
  if (!IsTrusted(folder, info, S_IFDIR, why))
    return FileDescriptor();
  const QString path = QDir(folder).absoluteFilePath(libraryFile);
  FileDescriptor library(
      openat(folderDescriptor.get(), QFile::encodeName(libraryFile).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!library.isOpen() || fstat(library.get(), &info) != 0) {
    why = QStringLiteral("%1 does not exist or is a link").arg(path);
    return FileDescriptor();
  }
  return IsTrusted(path, info, S_IFREG, why) ? std::move(library) : FileDescriptor();
}
