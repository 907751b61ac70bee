#include "platform/RegularFile.h"

#include "platform/FileDescriptor.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace RegularFile {

namespace {

bool fail(QString* error, const QString& reason) {
  if (error != nullptr)
    *error = reason;
  return false;
}

QString systemReason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QString tooLarge(qint64 limit) { return QStringLiteral("it is too large (more than %1 bytes)").arg(limit); }

// Reads to the end, failing with EFBIG past limit (a file that grows while it is read).
bool readToEnd(int fd, qint64 limit, QByteArray& bytes) {
  char piece[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, piece, sizeof piece);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return false;
    if (got == 0)
      return true;
    if (bytes.size() + got > limit) {
      errno = EFBIG;
      return false;
    }
    bytes.append(piece, got);
  }
}

}  // namespace

QString kindRefusal(const struct stat& info) {
  if (S_ISLNK(info.st_mode))
    return QStringLiteral("it is a symbolic link");
  if (!S_ISREG(info.st_mode))
    return QStringLiteral("it is not a regular file");
  return {};
}

bool read(const QString& path, qint64 limit, std::optional<Contents>& file, QString* error) {
  file.reset();
  const QByteArray name = QFile::encodeName(path);
  // Looked at first, so that nothing but a regular file is ever opened; then opened without
  // following a link or waiting for a writer, and looked at again, as the name may change between.
  struct stat named {};
  if (::lstat(name.constData(), &named) != 0)
    return errno == ENOENT || fail(error, systemReason(errno));
  if (const QString refused = kindRefusal(named); !refused.isEmpty())
    return fail(error, refused);
  const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.isOpen())
    return fail(error, errno == ELOOP ? QStringLiteral("it is a symbolic link") : systemReason(errno));
  Contents contents;
  if (::fstat(fd.get(), &contents.info) != 0)
    return fail(error, systemReason(errno));
  if (const QString refused = kindRefusal(contents.info); !refused.isEmpty())
    return fail(error, refused);
  if (contents.info.st_size > limit)
    return fail(error, tooLarge(limit));
  if (!readToEnd(fd.get(), limit, contents.bytes))
    return fail(error, errno == EFBIG ? tooLarge(limit) : systemReason(errno));
  file = std::move(contents);
  return true;
}

}  // namespace RegularFile
