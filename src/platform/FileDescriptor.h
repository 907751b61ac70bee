#pragma once
// An open file descriptor owned by one object and closed with it; -1 stands for none. It may be
// moved, never copied. And the one loop that writes bytes whole to a descriptor.

#include <QtGlobal>

#include <unistd.h>

#include <cerrno>

#include <utility>

class FileDescriptor {
public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }

private:
  int fd_;
};

// Writes every byte, going on after short and interrupted writes; false with errno set (ENOSPC for a
// write that takes nothing). done, when given, counts the bytes that went in.
inline bool WriteAll(int fd, const char* data, qint64 size, qint64* done = nullptr) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
    if (written < 0 && errno == EINTR)
      continue;
    if (written == 0)
      errno = ENOSPC;
    if (written <= 0)
      return false;
    data += written;
    size -= written;
    if (done)
      *done += written;
  }
  return true;
}
