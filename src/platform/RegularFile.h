#pragma once
// Reading a file whose name may hold anything (a file another account could put in a shared
// folder, a page a link of a document names): only a regular file is read, without following a
// symbolic link at the name or waiting on what stands there (a pipe without a writer, a device),
// and only up to a bound, so that no name makes the program hang or grow.

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <optional>

namespace RegularFile {

// A file's bytes with what fstat says of it (its owner, its time, its identity).
struct Contents {
  QByteArray bytes;
  struct stat info {};
};

// The file at path, at most limit bytes of it. True with file unset when the name holds nothing;
// false with the reason in error ("it is a symbolic link", "it is not a regular file", "it is too
// large (more than N bytes)", the system's reason) otherwise.
bool read(const QString& path, qint64 limit, std::optional<Contents>& file, QString* error);

// Why a name that lstat describes so is no regular file to read; empty for a regular file.
QString kindRefusal(const struct stat& info);

}  // namespace RegularFile
