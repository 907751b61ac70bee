#include "printing/PrintOutputFile.h"

#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPdfSignature[] = "%PDF-";

QString SystemReason(const QString& path) {
  return QStringLiteral("%1 cannot be written: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Opens the target for appending: never through a link, never a device or pipe (opening does not
// wait for a reader), not inherited by child processes. -1 when refused; created tells whether the
// open made the file.
int OpenForAppend(const QByteArray& path, bool& created) {
  int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  created = fd < 0 && errno == ENOENT;
  if (created)
    fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0)
    return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const char* data, qint64 size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0) {
      if (written == 0)
        errno = ENOSPC;
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool Append(QFile& source, const QString& target, QString* reason) {
  const QByteArray name = QFile::encodeName(target);
  bool created = false;
  const int fd = OpenForAppend(name, created);
  if (fd < 0) {
    *reason = SystemReason(target);
    return false;
  }
  const off_t oldLength = ::lseek(fd, 0, SEEK_END);
  bool written = oldLength >= 0;
  char chunk[PrintOutputFile::kCopyChunk];
  for (qint64 read; written && (read = source.read(chunk, sizeof chunk)) > 0;)
    written = WriteAll(fd, chunk, read);
  written = written && ::fsync(fd) == 0;
  if (!written) {
    *reason = SystemReason(target);
    // Back to what it was: the old length, or no file at all.
    if (created)
      ::unlink(name.constData());
    else if (oldLength >= 0)
      (void)::ftruncate(fd, oldLength);
  }
  if (::close(fd) != 0 && written) {
    written = false;
    *reason = SystemReason(target);
  }
  return written;
}

bool Replace(QFile& source, const QString& target, QString* reason) {
  FileReplace::Writer writer;
  if (!writer.open(target, reason)) {
    *reason = QStringLiteral("%1 cannot be written: %2").arg(target, *reason);
    return false;
  }
  char chunk[PrintOutputFile::kCopyChunk];
  for (qint64 read; (read = source.read(chunk, sizeof chunk)) > 0;)
    if (!writer.write(QByteArray::fromRawData(chunk, read))) {
      *reason = SystemReason(target);
      return false;
    }
  return writer.commit(reason);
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

bool IsPdf(const QString& path) {
  QFile file(path);
  return IsAcceptable(path) && file.open(QIODevice::ReadOnly) && file.read(sizeof kPdfSignature - 1) == kPdfSignature;
}

QString MakeTemporary(const QString& target) {
  if (!target.isEmpty()) {
    const QFileInfo info(target);
    QTemporaryFile beside(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    beside.setAutoRemove(false);
    if (beside.open())
      return beside.fileName();
  }
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/prnXXXXXX"));
  file.setAutoRemove(false);
  return file.open() ? file.fileName() : QString();
}

QString PdfAppendRefused(const QString& target) {
  return QStringLiteral("A PDF holds one document: the print cannot be added to %1, which was left as it was. "
                        "Print each document into a file of its own.")
      .arg(target);
}

bool Deliver(const QString& temporary, const QString& target, bool append, QString* reason) {
  QString why;
  QFile source(temporary);
  bool delivered = false;
  if (!IsAcceptable(target))
    why = QStringLiteral("%1 is not a file a print may write.").arg(target);
  else if (!source.open(QIODevice::ReadOnly))
    why = QStringLiteral("The print's output %1 cannot be read: %2").arg(temporary, source.errorString());
  else if (append && QFileInfo(target).size() > 0 && source.size() > 0 && (IsPdf(target) || IsPdf(temporary)))
    why = PdfAppendRefused(target);
  else
    delivered = append ? Append(source, target, &why) : Replace(source, target, &why);
  source.close();
  QFile::remove(temporary);
  if (!delivered && reason)
    *reason = why;
  return delivered;
}

} // namespace PrintOutputFile
