/*
 * Opens, checks and writes through one descriptor, so the file that was checked is the one
 * written.
 */
#include "platform/FileAppend.h"

#include "platform/FileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAppend {

namespace {
bool fail(QString* error, const QString& reason) {
  if (error)
    *error = reason;
  return false;
}
}  // namespace

bool append(const QString& path, const QByteArray& bytes, QString* error) {
  const QByteArray name = QFile::encodeName(path);
  // O_NONBLOCK: opening a FIFO without a reader fails at once instead of waiting for one.
  const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0)
    return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
  struct stat info {};
  // A FIFO that has a reader does open, and is refused here.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(error, QStringLiteral("not a regular file"));
  }
  if (!WriteAll(fd, bytes.constData(), bytes.size())) {
    // Taken before the close, which may change errno.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return fail(error, reason);
  }
  // A close can report a write error that came late, so success waits for its result.
  if (::close(fd) != 0)
    return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
  return true;
}

}  // namespace FileAppend
