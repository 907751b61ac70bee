/*
 * Exercises ReadAtMost on a ten-byte file, on a device without an end and on a pipe. The file
 * cases vary the start position and the limit and also look at the buffer's capacity. The other
 * two have no size to go by, so there the result depends on reading until the limit or the end is
 * reached.
 */
#include "platform/ReadAtMost.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

namespace {

// Far more than the inputs it is used with, so a buffer sized from the bound would fail the
// capacity check.
constexpr qint64 kLargeBound = 64 * 1024 * 1024;

struct BoundCase {
  const char* name;
  qint64 start;
  qint64 limit;
  QByteArray expected;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class ReadAtMostFile : public ::testing::TestWithParam<BoundCase> {};

TEST_P(ReadAtMostFile, GivesWhatReadWouldInABufferOfTheFilesSize) {
  const BoundCase& c = GetParam();
  QTemporaryDir folder;
  QFile file(folder.filePath(QStringLiteral("ten")));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_EQ(file.write("0123456789"), 10);
  // The write left the position at 10, where nothing remains to be read. From 7 the result is
  // "789".
  ASSERT_TRUE(file.seek(c.start));

  const QByteArray bytes = ReadAtMost(file, c.limit);
  EXPECT_EQ(bytes, c.expected);
  // The file's bytes and one more, which shows whether it grew: the buffer follows the file, not the
  // bound.
  EXPECT_LE(bytes.capacity(), 11);
}

INSTANTIATE_TEST_SUITE_P(Bounds, ReadAtMostFile,
                         ::testing::Values(BoundCase{"LargeBound", 0, kLargeBound, "0123456789"},
                                           BoundCase{"BoundBelowTheSize", 0, 4, "0123"},
                                           BoundCase{"BoundOfTheSize", 0, 10, "0123456789"},
                                           BoundCase{"FromThePosition", 7, kLargeBound, "789"},
                                           BoundCase{"AtTheEnd", 10, kLargeBound, ""},
                                           BoundCase{"NoBound", 0, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadAtMost, ADeviceThatNeverEndsIsReadToTheBound) {
  QFile zero(QStringLiteral("/dev/zero"));
  ASSERT_TRUE(zero.open(QIODevice::ReadOnly));
  EXPECT_EQ(ReadAtMost(zero, 300000), QByteArray(300000, '\0'));
}

TEST(ReadAtMost, APipeIsReadInPiecesToItsEnd) {
  QTemporaryDir folder;
  const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("fifo")));
  ASSERT_EQ(mkfifo(path.constData(), 0600), 0);
  const QByteArray sent = QByteArray(200000, 'x') + "end";
  // Opening a pipe for reading waits for a writer, and a pipe usually holds far less than these
  // 200003 bytes, so writing and reading have to run side by side.
  std::thread writer([&] {
    QFile out(QString::fromLocal8Bit(path));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
      return;
    for (qsizetype at = 0; at < sent.size(); at += 7000)
      out.write(sent.mid(at, 7000));
  });
  QFile in(QString::fromLocal8Bit(path));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
  const QByteArray bytes = ReadAtMost(in, kLargeBound);
  writer.join();
  EXPECT_EQ(bytes, sent);
}

}  // namespace
