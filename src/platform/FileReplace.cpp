#include "platform/FileReplace.h"

#include "platform/FileDescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace FileReplace {

namespace {

constexpr int kNameAttempts = 100;

QString systemReason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

bool failWith(int code, QString* error) {
  if (error != nullptr)
    *error = systemReason(code);
  return false;
}

// The temporary files of a target "name" are ".name.<8 hex digits>.tmp" in the target's folder.
QString temporaryName(const QString& target) {
  const QString tag = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
  return QLatin1Char('.') + target + QLatin1Char('.') + tag + QStringLiteral(".tmp");
}

const QRegularExpression& temporarySuffix() {
  static const QRegularExpression suffix(QStringLiteral("\\.[0-9a-f]{8}\\.tmp$"));
  return suffix;
}

bool isTemporaryOf(const QString& name, const QString& target) {
  const QString stem = QLatin1Char('.') + target;
  return name.startsWith(stem) && name.size() == stem.size() + 13 && temporarySuffix().match(name).hasMatch();
}

// The file a symbolic link names is written, not the link replaced by a file.
QString resolvedTarget(const QString& path) {
  const QFileInfo info(path);
  return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

// A temporary file being written is locked by its writer; one that can be locked was left by a
// writer that ended before its rename. The folder's names are read as they come, unsorted and
// without a look at each entry: a save into a folder of many files looks at the few that match.
void removeStaleTemporaries(const QDir& folder, const QString& target) {
  const QByteArray folderPath = QFile::encodeName(folder.absolutePath());
  DIR* entries = ::opendir(folderPath.constData());
  if (entries == nullptr)
    return;
  while (const dirent* entry = ::readdir(entries)) {
    if (!isTemporaryOf(QFile::decodeName(entry->d_name), target))
      continue;
    const QByteArray path = folderPath + '/' + entry->d_name;
    // A pipe planted under such a name is opened without waiting for a writer, and left alone.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
      continue;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(path.constData());
    ::close(fd);
  }
  ::closedir(entries);
}

// A new temporary file beside the target, locked, or -1 with errno set. Created with mode so
// that the umask applies to a new file and an old file's restricted mode holds from the start.
int createTemporary(const QDir& folder, const QString& target, mode_t mode, QByteArray& path) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    path = QFile::encodeName(folder.filePath(temporaryName(target)));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0 && errno == EEXIST)
      continue;
    if (fd < 0)
      return -1;
    // A cleaner may have taken the fresh file for a stale one between its creation and the lock.
    struct stat opened {};
    struct stat named {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
      return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

// The rename reaches the disk with the folder's own entries.
void syncFolder(const QDir& folder) {
  const int fd = ::open(QFile::encodeName(folder.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return;
  ::fsync(fd);
  ::close(fd);
}

// The old file's mode, or none for a new file. A file this user may not write is not replaced.
// A link that is replaced counts as no file: the new one gets the mode new files get.
bool oldMode(const QByteArray& target, Links links, mode_t& mode, bool& exists) {
  struct stat old {};
  exists = (links == Links::Follow ? ::stat(target.constData(), &old) : ::lstat(target.constData(), &old)) == 0;
  if (!exists)
    return errno == ENOENT;
  if (S_ISLNK(old.st_mode)) {
    exists = false;
    return true;
  }
  mode = old.st_mode & 07777;
  return ::access(target.constData(), W_OK) == 0;
}

}  // namespace

bool Writer::open(const QString& path, QString* error) {
  cancel();
  const QFileInfo target(links_ == Links::Follow ? resolvedTarget(path) : QFileInfo(path).absoluteFilePath());
  const QDir folder = target.absoluteDir();
  target_ = QFile::encodeName(target.absoluteFilePath());
  folder_ = folder.absolutePath();
  mode_t mode = 0;
  bool exists = false;
  if (!oldMode(target_, links_, mode, exists))
    return failWith(errno, error);
  if (kind_ == Kind::Document)
    removeStaleTemporaries(folder, target.fileName());
  // The mode is set whatever the umask where the file keeps the old one's or has its own.
  if (mode_ == Mode::OwnerWrites)
    mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
  const bool setMode = exists || mode_ == Mode::OwnerWrites;
  fd_ = createTemporary(folder, target.fileName(), setMode ? S_IRUSR | S_IWUSR : 0666, temporary_);
  if (fd_ < 0)
    return failWith(errno, error);
  if ((setMode && ::fchmod(fd_, mode) != 0) || !file_.open(fd_, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
    const int reason = errno;
    cancel();
    return failWith(reason, error);
  }
  return true;
}

bool Writer::write(QByteArrayView bytes) {
  return fd_ >= 0 && file_.flush() && WriteAll(fd_, bytes.data(), bytes.size());
}

bool Writer::commit(QString* error) {
  if (fd_ < 0)
    return failWith(EBADF, error);
  // The rename happens while the file is locked, so that no cleaner takes it for a stale one.
  errno = EIO;
  const bool written = file_.flush() && (kind_ == Kind::Artefact || ::fsync(fd_) == 0) &&
                       ::rename(temporary_.constData(), target_.constData()) == 0;
  const int reason = errno;
  if (!written) {
    cancel();
    return failWith(reason, error);
  }
  file_.close();
  ::close(fd_);
  fd_ = -1;
  if (kind_ == Kind::Document)
    syncFolder(QDir(folder_));
  return true;
}

void Writer::cancel() {
  if (fd_ < 0)
    return;
  file_.close();
  ::unlink(temporary_.constData());
  ::close(fd_);
  fd_ = -1;
}

bool write(const QString& path, QByteArrayView bytes, QString* error, Kind kind, Links links, Mode mode) {
  Writer writer(kind, links, mode);
  if (!writer.open(path, error))
    return false;
  if (!writer.write(bytes)) {
    const int reason = errno;
    writer.cancel();
    return failWith(reason, error);
  }
  return writer.commit(error);
}

Creation writeNew(const QString& path, const QByteArray& bytes, QString* error) {
  const QByteArray target = QFile::encodeName(path);
  const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0 && errno == EEXIST)
    return Creation::Exists;
  if (fd < 0)
    return failWith(errno, error), Creation::Failed;
  if (WriteAll(fd, bytes.constData(), bytes.size()) && ::close(fd) == 0)
    return Creation::Written;
  const int reason = errno;
  ::close(fd);
  ::unlink(target.constData());
  return failWith(reason, error), Creation::Failed;
}

bool canCreate(const QString& path, QString* error) {
  const QFileInfo target(resolvedTarget(path));
  mode_t mode = 0;
  bool exists = false;
  if (!oldMode(QFile::encodeName(target.absoluteFilePath()), Links::Follow, mode, exists))
    return failWith(errno, error);
  QByteArray temporary;
  const int fd = createTemporary(target.absoluteDir(), target.fileName(), S_IRUSR | S_IWUSR, temporary);
  if (fd < 0)
    return failWith(errno, error);
  ::unlink(temporary.constData());
  ::close(fd);
  return true;
}

bool isTemporaryName(const QString& name) {
  return name.startsWith(QLatin1Char('.')) && name.size() > 14 && temporarySuffix().match(name).hasMatch();
}

}  // namespace FileReplace
