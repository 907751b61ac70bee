#include "printing/PrintOutputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens the target for writing: never through a link, never a device or pipe (opening does not
// wait for a reader), not inherited by child processes. -1 when refused.
int OpenTarget(const QByteArray& path, bool append) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0)
    return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, append ? O_APPEND : 0) != 0 ||
      (!append && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const char* data, qint64 size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    data += written;
    size -= written;
  }
  return true;
}

} // namespace

namespace PrintOutputFile {

bool IsAcceptable(const QString& path) {
  if (path.isEmpty())
    return false;
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
    return errno == ENOENT;
  return S_ISREG(info.st_mode);
}

QString MakeTemporary() {
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/prnXXXXXX"));
  file.setAutoRemove(false);
  return file.open() ? file.fileName() : QString();
}

bool Deliver(const QString& temporary, const QString& target, bool append) {
  QFile source(temporary);
  bool delivered = false;
  if (source.open(QIODevice::ReadOnly)) {
    const int fd = OpenTarget(QFile::encodeName(target), append);
    delivered = fd >= 0;
    char chunk[kCopyChunk];
    for (qint64 read; delivered && (read = source.read(chunk, sizeof chunk)) > 0;)
      delivered = WriteAll(fd, chunk, read);
    if (fd >= 0 && ::close(fd) != 0)
      delivered = false;
    source.close();
  }
  QFile::remove(temporary);
  return delivered;
}

} // namespace PrintOutputFile
