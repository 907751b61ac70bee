/*
 * Follows a named memory block from creation to unlinking, then opens one with the system's own
 * calls to see its access mode. The blocks outlive the objects that made them, so the tests unlink
 * what they create.
 */
#include "platform/SharedMemory.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A new name for each call keeps a block left by an aborted run from making Create fail.
QString FreshName() { return "tandrel_test_" + QUuid::createUuid().toString(QUuid::WithoutBraces); }

TEST(SharedMemoryTest, ABlockIsReadByNameUntilUnlinked) {
  const QString name = FreshName();
  ASSERT_TRUE(SharedMemory::Create(name, "block bytes"));
  EXPECT_EQ(SharedMemory::Read(name, 100), QByteArray("block bytes"));
  EXPECT_FALSE(SharedMemory::Read(name, 5)) << "larger than the caller takes";
  EXPECT_FALSE(SharedMemory::Create(name, "other")) << "an existing block is never taken over";
  EXPECT_EQ(SharedMemory::Read(name, 100), QByteArray("block bytes"));
  EXPECT_TRUE(SharedMemory::Unlink(name));
  EXPECT_FALSE(SharedMemory::Exists(name));
  EXPECT_FALSE(SharedMemory::Read(name, 100));
  EXPECT_FALSE(SharedMemory::Unlink(name));
}

TEST(SharedMemoryTest, ABlockIsForThisUserOnly) {
  const QString name = FreshName();
  ASSERT_TRUE(SharedMemory::Create(name, "x"));
  // The system call takes the name with a leading slash, which the class's callers leave out.
  const int fd = shm_open(("/" + name).toUtf8().constData(), O_RDONLY, 0);
  struct stat info {};
  ASSERT_EQ(fstat(fd, &info), 0);
  close(fd);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  SharedMemory::Unlink(name);
}

}  // namespace
