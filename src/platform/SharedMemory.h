#pragma once
// Named shared memory that another program of the user can open by name (POSIX shm_open). A block
// lives until it is unlinked, also after the process that made it has ended.

#include <QByteArray>
#include <QString>

#include <optional>

namespace SharedMemory {

// Creates a block of that name holding the bytes, readable and writable by this user only. False
// (reason in error) when a block of that name exists already or cannot be made.
bool Create(const QString& name, const QByteArray& bytes, QString* error = nullptr);
// A copy of the block's bytes, none when there is no such block or it is larger than maxSize.
std::optional<QByteArray> Read(const QString& name, qsizetype maxSize);
bool Exists(const QString& name);
// Removes the name; false when there was no such block.
bool Unlink(const QString& name);

}  // namespace SharedMemory
