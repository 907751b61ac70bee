#pragma once
// Files the program names itself beside a file the user chose: a label's counter file and its
// lock, an export's variable files. The user never named them, so another account that may write
// the folder (a shared folder with the sticky bit) could have put something in their place. Such a
// file is used only when it is a regular file of this account: a symbolic link, a pipe, a device, a
// folder or another account's file is refused with the reason, and nothing waits on what stands at
// the name (RegularFile); a file its group or others may write is not read either, since in a
// folder a group shares another member could change it in place. A write never goes through a
// link: the new file takes the name's place (FileReplace's Links::Replace), so that a link made
// between the check and the rename is replaced, not followed, and it is made 0644 whatever the
// umask, only its owner writing it. A path the user chose goes through FileReplace as before.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <optional>

namespace SideFile {

// Why the file at path may not be used ("it is a symbolic link"), or an empty text when the name
// holds nothing or a regular file of this account.
QString refusal(const QString& path);

// The file's bytes, at most limit of them (a longer file is refused); bytes is unset when the name
// holds nothing. False with the reason in error when the file is refused (also when its group or
// others may write it, the reason then telling what to do) or cannot be read.
bool read(const QString& path, qint64 limit, std::optional<QByteArray>& bytes, QString* error);

// Writes the file whole in the name's place, with mode 0644; false with the reason in error when it is refused or
// cannot be written, the old file then being as it was.
bool write(const QString& path, const QByteArray& bytes, QString* error);

// Removes the file; true when the name holds nothing afterwards. A refused name is left alone.
bool remove(const QString& path, QString* error);

// The account that owns a file, by name when the system knows it ("nobody"), else its number.
QString accountName(uid_t uid);

}  // namespace SideFile
