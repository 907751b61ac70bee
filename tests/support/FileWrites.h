#pragma once
// Counts how often a file is written while the counter lives, as the kernel reports it (inotify on
// the file's folder): a file replaced whole (renamed into place) or written and closed counts once. A
// replacement closed after its rename is reported twice, moved and then closed: once is counted.
// The folder must exist when the counter is made.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <climits>
#include <cstddef>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

class FileWrites {
public:
  explicit FileWrites(const QString& path)
      : name_(QFile::encodeName(QFileInfo(path).fileName())), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    watching_ = fd_ >= 0 && inotify_add_watch(fd_, folder.constData(), IN_MOVED_TO | IN_CLOSE_WRITE) >= 0;
    EXPECT_TRUE(watching_) << "cannot watch " << folder.constData();
  }
  ~FileWrites() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  FileWrites(const FileWrites&) = delete;
  FileWrites& operator=(const FileWrites&) = delete;

  // The writes of the file so far.
  int count() {
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (ssize_t length; watching_ && (length = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && name_ == event->name) {
          const bool closeOfTheMove = movedIn_ && (event->mask & IN_CLOSE_WRITE);
          if (!closeOfTheMove)
            ++writes_;
          movedIn_ = (event->mask & IN_MOVED_TO) != 0;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return writes_;
  }

private:
  QByteArray name_;
  int fd_;
  bool watching_ = false;
  int writes_ = 0;
  // The last event of the file was its replacement's rename.
  bool movedIn_ = false;
};
