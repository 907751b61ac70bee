/*
 * Carries out the parsed macro lines that need neither a label nor a printer, choosing by the
 * line's code. The file commands decode the line's text to a path and work on a descriptor opened
 * without following links. Their results are dropped, so a handled line answers true whatever
 * happened on disk.
 */
#include "shell/FileAndMessageLines.h"

#include "outside/common/TVoraContents.h"
#include "platform/MessageBox.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kCreatedFileContents[] = "Corvane";

QString MacroLinePath(const QByteArray& text) { return TVoraContents(text).GetWide(); }

// Deletes path when it is a regular file itself (not a link to one).
void DeleteRegularFileOfLine(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // With O_PATH, O_NOFOLLOW does not fail on a link but opens the link itself, so fstat sees a
  // link and not its target.
  const int fd = ::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return;
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  if (regular)
    ::unlink(name.constData());
}

// Creates path as a new regular file with the product name; anything already there stays.
void CreateNewFileOfLine(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // O_EXCL makes the open fail when the name exists, even as a dangling link.
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0)
    return;
  // The terminating null is left out: the array has 8 bytes, 7 are written.
  const auto size = static_cast<ssize_t>(sizeof kCreatedFileContents - 1);
  const bool written = ::write(fd, kCreatedFileContents, sizeof kCreatedFileContents - 1) == size;
  ::close(fd);
  // A short write counts as a failure too, and the partial file is removed.
  if (!written)
    ::unlink(name.constData());
}

} // namespace

bool RunFileOrMessageLine(const TParseResult& line) {
  switch (line.Code) {
  case TParseResult::kMessageBox:
    MessageBox(0, TVoraContents(line.Text).GetWide(), TVoraContents(line.Text2).GetWide(), MB_OK);
    return true;
  case TParseResult::kDeleteFile:
    DeleteRegularFileOfLine(MacroLinePath(line.Text));
    return true;
  case TParseResult::kCreateFile:
    CreateNewFileOfLine(MacroLinePath(line.Text));
    return true;
  case TParseResult::kLogin:
    return true;
  default:
    return false;
  }
}
