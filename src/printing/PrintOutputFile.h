#pragma once
// The files a print writes into on request of a job file, a macro line or an automation client:
// the port of a print to file and the file a port text's "APPEND" appends to. A print first goes
// into a temporary file of its own; the target then takes it whole, opened without following a
// link and without passing the descriptor to child processes. Only regular files (or a name not
// yet taken) are targets: a link, a device, a pipe or a folder is refused.
//
// A delivery that fails leaves the target as it was: a replaced target is written beside itself
// and renamed into place once complete (FileReplace), an append that fails cuts the target back
// to its old length (and removes a target it created). A PDF holds one document: appending to a
// PDF, or a PDF to a file that already holds something, is refused, as the result would show only
// one of the documents.

#include <QString>

namespace PrintOutputFile {

// Each copy moves this many bytes at a time.
inline constexpr int kCopyChunk = 1024;

// The path may be written by a print: it names a regular file or nothing yet.
bool IsAcceptable(const QString& path);
// The file at the path holds a PDF document.
bool IsPdf(const QString& path);
// A new empty temporary file for a print's output to the target: a hidden file beside it, so that
// a large output takes the room of the target's disk and none of the temporary folder's, or in
// the temporary folder where none can be made there (or without a target); empty when none can be
// made at all.
QString MakeTemporary(const QString& target = QString());
// Writes the temporary file into the target (appending or replacing its contents) and removes the
// temporary file in any case; false with the reason when the target is refused or cannot be
// written, the target then being as it was.
bool Deliver(const QString& temporary, const QString& target, bool append, QString* reason = nullptr);
// Why a second document cannot go into the target: a PDF holds one.
QString PdfAppendRefused(const QString& target);

} // namespace PrintOutputFile
