#include "platform/SideFile.h"

#include "platform/FileReplace.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace SideFile {

namespace {

bool fail(QString* error, const QString& reason) {
  if (error != nullptr)
    *error = reason;
  return false;
}

// Why a file of that kind and owner may not be used; empty for a regular file of this account.
QString kindOrOwnerRefusal(const struct stat& info) {
  if (const QString refused = RegularFile::kindRefusal(info); !refused.isEmpty())
    return refused;
  if (info.st_uid != ::geteuid())
    return QStringLiteral("it belongs to another account (%1)").arg(accountName(info.st_uid));
  return {};
}

// Why a file that its group or others may write may not be read as this account's own: another
// member of a group that shares the folder could have changed it in place.
QString writableByOthersRefusal(const QString& path, const struct stat& info) {
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
    return {};
  return QStringLiteral("its group or others may write it; let only its owner write it (chmod go-w %1)")
      .arg(QFileInfo(path).fileName());
}

}  // namespace

QString refusal(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
    return errno == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(errno));
  return kindOrOwnerRefusal(info);
}

bool read(const QString& path, qint64 limit, std::optional<QByteArray>& bytes, QString* error) {
  bytes.reset();
  std::optional<RegularFile::Contents> file;
  if (!RegularFile::read(path, limit, file, error))
    return false;
  if (!file)
    return true;
  if (const QString refused = kindOrOwnerRefusal(file->info); !refused.isEmpty())
    return fail(error, refused);
  if (const QString refused = writableByOthersRefusal(path, file->info); !refused.isEmpty())
    return fail(error, refused);
  bytes = std::move(file->bytes);
  return true;
}

bool write(const QString& path, const QByteArray& bytes, QString* error) {
  if (const QString refused = refusal(path); !refused.isEmpty())
    return fail(error, refused);
  return FileReplace::write(path, bytes, error, FileReplace::Kind::Document, FileReplace::Links::Replace,
                            FileReplace::Mode::OwnerWrites);
}

bool remove(const QString& path, QString* error) {
  if (const QString refused = refusal(path); !refused.isEmpty())
    return fail(error, refused);
  if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
    return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
  return true;
}

QString accountName(uid_t uid) {
  passwd entry {};
  passwd* found = nullptr;
  std::vector<char> buffer(16 * 1024);
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    return QString::fromLocal8Bit(found->pw_name);
  return QString::number(uid);
}

}  // namespace SideFile
