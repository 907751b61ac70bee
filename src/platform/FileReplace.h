#pragma once
// Writing a whole file so that a failed or interrupted write never damages the old one: the bytes
// go to a temporary file in the same folder, which is renamed into place once all are written.

#include <QByteArray>
#include <QString>

namespace FileReplace {

// False with the reason in error when the file could not be written whole; the old file is kept.
bool write(const QString& path, const QByteArray& bytes, QString* error);

// False with the reason in error when no file can be created at path (nothing is left behind).
bool canCreate(const QString& path, QString* error);

}  // namespace FileReplace
