/*
 * Brings a print's output into its target file, by replacing the file or appending to it, and
 * words the reason when it cannot. Copy checks the target and the source and then goes through
 * Append or Replace; the free Deliver does the same and removes the source. Staged gives the print
 * a place to write first, beside the target if possible, else in the temporary folder, and its own
 * Deliver then commits that file or copies it.
 */
#include "printing/PrintOutputFile.h"

#include "platform/FileDescriptor.h"
#include "platform/Folders.h"
#include "platform/StopSignals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPdfSignature[] = "%PDF-";
// What a print stages in the temporary folder, which other accounts share, is a new file of a name
// nobody could have chosen, made for this account alone (mode 0600).
constexpr char kStagedInTemporaryFolder[] = "tandrel-print-XXXXXX";

// Reads errno, so it must run straight after the failing call, before any clean-up that could
// change it.
QString SystemReason(const QString& path) {
  return QStringLiteral("%1 cannot be written: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

QString StopReason(const QString& path) {
  return QStringLiteral("%1 was left as it was: the program was asked to stop (%2).").arg(path, StopSignals::SignalName());
}

// Opens the target for appending: never through a link, never a device or pipe (opening does not
// wait for a reader), not inherited by child processes. -1 when refused; created tells whether the
// open made the file.
int OpenForAppend(const QByteArray& path, bool& created) {
  int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  created = fd < 0 && errno == ENOENT;
  // The first open, without O_CREAT, shows whether the file was there. O_EXCL makes this second
  // one fail if somebody else created it in between, so created together with a valid descriptor
  // means this call made the file and may delete it.
  if (created)
    fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0)
    return -1;
  struct stat info {};
  // Checks the open descriptor, not the path, so it judges the very file that will be written.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    // Set after the close, which may itself change errno.
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// Reads the source chunk by chunk into write; false when a write fails or a stop is asked for
// (stopped then tells which).
template <typename Write>
bool CopyChunks(QFile& source, bool& stopped, Write write) {
  const std::unique_ptr<char[]> chunk(new char[PrintOutputFile::kCopyChunk]);
  for (qint64 read; (read = source.read(chunk.get(), PrintOutputFile::kCopyChunk)) > 0;) {
    if (!write(chunk.get(), read))
      return false;
    // Asked after each write, so a stop that arrives during the last chunk still fails the copy.
    if ((stopped = StopSignals::Requested()))
      return false;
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
  // The length a failure goes back to: a 1000-byte target that got 300 more bytes is cut to 1000
  // again.
  const off_t oldLength = ::lseek(fd, 0, SEEK_END);
  bool stopped = false;
  bool written = oldLength >= 0 &&
                 CopyChunks(source, stopped, [fd](const char* data, qint64 size) { return WriteAll(fd, data, size); }) &&
                 ::fsync(fd) == 0;
  if (!written) {
    *reason = stopped ? StopReason(target) : SystemReason(target);
    // Back to what it was: the old length, or no file at all.
    if (created)
      ::unlink(name.constData());
    else if (oldLength >= 0)
      (void)::ftruncate(fd, oldLength);
  }
  // Some file systems report a failed write only on close, so success is not settled before it.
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
  bool stopped = false;
  if (!CopyChunks(source, stopped, [&writer](const char* data, qint64 size) {
        // Wraps the chunk without copying it, so the bytes hold only until the next read refills
        // the buffer.
        return writer.write(QByteArray::fromRawData(data, size));
      })) {
    *reason = stopped ? StopReason(target) : SystemReason(target);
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
  // lstat looks at a link itself, so a link is refused even when it leads to a regular file. A
  // missing file is accepted, since the print can create it.
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
    return errno == ENOENT;
  return S_ISREG(info.st_mode);
}

bool IsPdf(const QString& path) {
  QFile file(path);
  // The type is checked before the open, which could wait on a pipe. A file shorter than five
  // bytes gives a shorter read and does not match.
  return IsAcceptable(path) && file.open(QIODevice::ReadOnly) && file.read(sizeof kPdfSignature - 1) == kPdfSignature;
}

QString PdfAppendRefused(const QString& target) {
  return QStringLiteral("A PDF holds one document: the print cannot be added to %1, which was left as it was. "
                        "Print each document into a file of its own.")
      .arg(target);
}

// The PDF refusal needs both files to hold something: a PDF may be appended to a missing or 0-byte
// target, but not to a 200-byte text file. reason may be null and is written only on failure.
bool Copy(const QString& from, const QString& target, bool append, QString* reason) {
  QString why;
  QFile source(from);
  bool copied = false;
  if (!IsAcceptable(target))
    why = QStringLiteral("%1 is not a file a print may write.").arg(target);
  else if (!source.open(QIODevice::ReadOnly))
    why = QStringLiteral("The print's output %1 cannot be read: %2").arg(from, source.errorString());
  else if (append && QFileInfo(target).size() > 0 && source.size() > 0 && (IsPdf(target) || IsPdf(from)))
    why = PdfAppendRefused(target);
  else
    copied = append ? Append(source, target, &why) : Replace(source, target, &why);
  if (!copied && reason)
    *reason = why;
  return copied;
}

bool Deliver(const QString& from, const QString& target, bool append, QString* reason) {
  const bool delivered = Copy(from, target, append, reason);
  // The source goes whether or not the copy succeeded, so a caller cannot retry with it.
  QFile::remove(from);
  return delivered;
}

Staged::Staged(const QString& target, FileReplace::Mode mode)
    : target_(target), writer_(FileReplace::Kind::Document, FileReplace::Links::Replace, mode) {
  QString error;
  beside_ = writer_.open(target_, &error);
  if (beside_) {
    path_ = writer_.temporaryPath();
    return;
  }
  // If this fails too, path_ stays empty, which Deliver takes as nothing staged.
  inTemporaryFolder_ =
      std::make_unique<QTemporaryFile>(QDir(Folders::temporaryFolder()).filePath(QLatin1String(kStagedInTemporaryFolder)));
  if (inTemporaryFolder_->open())
    path_ = inTemporaryFolder_->fileName();
}

Staged::~Staged() = default;

// Only a replacement staged beside the target is committed; an append, or a file from the
// temporary folder, has to be copied.
bool Staged::Deliver(bool append, QString* reason) {
  QString why;
  bool delivered = false;
  if (path_.isEmpty())
    why = QStringLiteral("No file could be staged for %1.").arg(target_);
  else if (append || !beside_)
    delivered = Copy(path_, target_, append, &why);
  else if (!IsAcceptable(target_))
    why = QStringLiteral("%1 is not a file a print may write.").arg(target_);
  else if (!(delivered = writer_.commit(&why)))
    why = QStringLiteral("%1 cannot be written: %2").arg(target_, why);
  // Clean-up waits until here because Copy reads the staged file. With path_ cleared, a second
  // call fails with a reason.
  writer_.cancel();
  inTemporaryFolder_.reset();
  path_.clear();
  if (!delivered && reason)
    *reason = why;
  return delivered;
}

} // namespace PrintOutputFile
