// A plug-in provider's storage: a private temporary file whose bytes go through the label stream.
#include "functions/TExternalOpProviderStorage.h"
#include "support/RecordForms.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using recordforms::Form;
using recordforms::RoundTrip;

// Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this helper, not the
// calling test.
void Fill(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// "(none)" keeps a file that cannot be opened apart from one that is empty.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

TEST(ExternalOpProviderStorage, APrivateFileThatGoesWithTheStorage) {
  QString path;
  {
    // The inner block ends the storage's life, so the check after it sees what the destructor did
    // to the file.
    TExternalOpProviderStorage storage;
    path = storage.StoragePath;
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("cpstg"));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 0);
  }
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ExternalOpProviderStorage, BytesComeBack) {
  QByteArray bytes;
  // The pattern repeats every 251 bytes, which does not divide the usual power-of-two block sizes,
  // so a lost or swapped block would change the content.
  for (int i = 0; i < 150000; ++i)
    bytes += char(i % 251);
  for (const QByteArray& stored : {bytes, QByteArray()}) {
    TExternalOpProviderStorage from;
    Fill(from.StoragePath, stored);
    TExternalOpProviderStorage to;
    Fill(to.StoragePath, "old");
    RoundTrip(
        Form::Binary, [&](TIO& io) { EXPECT_TRUE(from.Save(io)); }, [&](TIO& io) { EXPECT_TRUE(to.Load(io)); });
    EXPECT_EQ(to.Size, stored.size());
    // With nothing stored, Load sets Size to 0 but leaves the target file alone, so "old" is still
    // in it.
    EXPECT_EQ(Contents(to.StoragePath), stored.isEmpty() ? QByteArray("old") : stored);
  }
}

// A size the stream cannot deliver fails at the missing bytes; a negative one is refused.
TEST(ExternalOpProviderStorage, SizesBeyondTheStreamAreRefused) {
  TExternalOpProviderStorage to;
  RoundTrip(
      Form::Binary,
      [](TIO& io) {
        // The record is a size followed by the bytes: 2147483647 is announced, but only three
        // bytes follow.
        io.Write(0x7fffffff, nullptr);
        io.Write(static_cast<const void*>("abc"), 3, nullptr);
      },
      [&](TIO& io) { EXPECT_THROW(to.Load(io), TIOError); });
  // A negative size makes Load return false without throwing, unlike the short stream above.
  RoundTrip(
      Form::Binary, [](TIO& io) { io.Write(-5, nullptr); }, [&](TIO& io) { EXPECT_FALSE(to.Load(io)); });
}

}  // namespace
