#pragma once
// The files a print writes into on request of a job file, a macro line or an automation client:
// the port of a print to file and the file a port text's "APPEND" appends to. A print first goes
// into a staged file of its own (Staged); the target then takes it whole, opened without following
// a link and without passing the descriptor to child processes. Only regular files (or a name not
// yet taken) are targets: a link, a device, a pipe or a folder is refused.
//
// A delivery that fails leaves the target as it was: a replaced target is the staged file renamed
// into its place once complete (or a copy written beside it and renamed, FileReplace), an append
// that fails cuts the target back to its old length (and removes a target it created). A copy
// gives up when the program is asked to stop (StopSignals). A PDF holds one document: appending to
// a PDF, or a PDF to a file that already holds something, is refused, as the result would show only
// one of the documents.

#include "platform/FileReplace.h"

#include <QString>

#include <memory>

class QTemporaryFile;

namespace PrintOutputFile {

// Each copy moves this many bytes at a time, and looks at a stop request between them.
inline constexpr int kCopyChunk = 1024 * 1024;

// The path may be written by a print: it names a regular file or nothing yet.
bool IsAcceptable(const QString& path);
// The file at the path holds a PDF document.
bool IsPdf(const QString& path);
// Writes the file at from into the target (appending or replacing its contents); from stays. False
// with the reason when the target is refused or cannot be written, the target then being as it was.
bool Copy(const QString& from, const QString& target, bool append, QString* reason = nullptr);
// The same, removing the file at from in any case.
bool Deliver(const QString& from, const QString& target, bool append, QString* reason = nullptr);
// Why a second document cannot go into the target: a PDF holds one.
QString PdfAppendRefused(const QString& target);

// A print's output on its way to its target: a hidden file beside the target (FileReplace's
// temporary file of it), so that a large output takes the room of the target's disk and none of
// the temporary folder's, and replaces the target by a rename. Where the target's folder takes no
// new file, a new file in the temporary folder of a name nobody could have chosen, made
// exclusively and for this account alone. The file beside
// the target is locked while its program lives: staging beside a target removes what ended
// programs (killed mid-print) left staged there. Dropped before its delivery, it is removed. A
// target that the program names itself (an export's job file beside its side file) is given the
// mode of a side file (FileReplace::Mode::OwnerWrites).
class Staged {
public:
  explicit Staged(const QString& target, FileReplace::Mode mode = FileReplace::Mode::Kept);
  ~Staged();
  Staged(const Staged&) = delete;
  Staged& operator=(const Staged&) = delete;

  // Where the print writes; empty when no file could be made at all.
  QString Path() const { return path_; }
  const QString& Target() const { return target_; }
  // Puts the output in the target, appended or in its place, and removes the staged file in any
  // case; false with the reason, the target then being as it was.
  bool Deliver(bool append, QString* reason = nullptr);

private:
  QString target_;
  FileReplace::Writer writer_;
  std::unique_ptr<QTemporaryFile> inTemporaryFolder_;
  QString path_;
  bool beside_ = false;
};

} // namespace PrintOutputFile
