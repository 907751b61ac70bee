#pragma once
// Appending to a file that others name: the bytes go at the end of a regular file, created when
// missing and never truncated. A symbolic link, a FIFO, a device or a folder at the path is refused,
// so a name handed in from outside cannot make the program write elsewhere or wait on a reader.

#include <QByteArray>
#include <QString>

namespace FileAppend {

// False with the reason in error when the bytes could not all be appended.
bool append(const QString& path, const QByteArray& bytes, QString* error);

}  // namespace FileAppend
