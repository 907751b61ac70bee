/*
 * Stores and fetches whole byte blocks through POSIX shared memory, each call opening the object
 * by name anew. Create makes, sizes and fills a block; Read measures it before copying it out, and
 * one mapping helper serves both directions.
 */
#include "platform/SharedMemory.h"

#include "platform/FileDescriptor.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace SharedMemory {

namespace {

// POSIX names of shared memory begin with one slash.
QByteArray PosixName(const QString& name) { return '/' + name.toUtf8(); }

// Copies between the block and a buffer of exactly the block's size.
bool Transfer(int fd, qsizetype size, void* into, const void* from, int protection) {
  // mmap refuses a length of zero, so an empty block counts as copied without a mapping.
  if (size == 0)
    return true;
  void* mapped = ::mmap(nullptr, static_cast<size_t>(size), protection, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED)
    return false;
  // The null pointer picks the direction: Create passes no into, Read no from.
  std::memcpy(into ? into : mapped, from ? from : mapped, static_cast<size_t>(size));
  ::munmap(mapped, static_cast<size_t>(size));
  return true;
}

qsizetype SizeOf(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? static_cast<qsizetype>(info.st_size) : -1;
}

}  // namespace

bool Create(const QString& name, const QByteArray& bytes, QString* error) {
  const QByteArray posix = PosixName(name);
  FileDescriptor fd(::shm_open(posix.constData(), O_CREAT | O_EXCL | O_RDWR, 0600));
  bool done = fd.get() >= 0 && ::ftruncate(fd.get(), bytes.size()) == 0 &&
              Transfer(fd.get(), bytes.size(), nullptr, bytes.constData(), PROT_READ | PROT_WRITE);
  if (!done) {
    // errno is taken before shm_unlink, which could overwrite it. A valid descriptor means that
    // O_EXCL made the block here, so the unlink does not hit one that existed before.
    if (error)
      *error = QString::fromLocal8Bit(std::strerror(errno));
    if (fd.get() >= 0)
      ::shm_unlink(posix.constData());
  }
  return done;
}

std::optional<QByteArray> Read(const QString& name, qsizetype maxSize) {
  FileDescriptor fd(::shm_open(PosixName(name).constData(), O_RDONLY, 0));
  if (fd.get() < 0)
    return std::nullopt;
  const qsizetype size = SizeOf(fd.get());
  // Checked before the buffer is allocated, so maxSize bounds the memory too.
  if (size < 0 || size > maxSize)
    return std::nullopt;
  QByteArray bytes(size, '\0');
  if (!Transfer(fd.get(), size, bytes.data(), nullptr, PROT_READ))
    return std::nullopt;
  return bytes;
}

bool Exists(const QString& name) {
  FileDescriptor fd(::shm_open(PosixName(name).constData(), O_RDONLY, 0));
  return fd.get() >= 0;
}

bool Unlink(const QString& name) { return ::shm_unlink(PosixName(name).constData()) == 0; }

}  // namespace SharedMemory
