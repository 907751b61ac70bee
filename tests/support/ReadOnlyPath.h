#pragma once
// While it lives, a file or folder cannot be written, also by the superuser: its write permissions
// are removed and, where the file system allows it, it is made immutable.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class ReadOnlyPath {
public:
  explicit ReadOnlyPath(QString path) : path_(std::move(path)), permissions_(QFile::permissions(path_)) {
    QFile::setPermissions(path_, permissions_ & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup |
                                                  QFile::WriteOther));
    immutable_ = setImmutable(true);
  }
  ~ReadOnlyPath() {
    if (immutable_)
      setImmutable(false);
    QFile::setPermissions(path_, permissions_);
  }
  ReadOnlyPath(const ReadOnlyPath&) = delete;
  ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

private:
  bool setImmutable(bool on) const {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
      return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }

  QString path_;
  QFile::Permissions permissions_;
  bool immutable_ = false;
};
