/*
 * Checks that a log grows by appending and that a symbolic link in its place is refused.
 */
#include "outside/servers/ServerFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ServerFilesTest, LogsAreAppendedButNeverThroughALink) {
  QTemporaryDir dir;
  // The folder "sub" does not exist yet, so the first append has to create it.
  const QString log = dir.filePath(QStringLiteral("sub/errors.log"));
  EXPECT_TRUE(ServerFiles::AppendToLog(log, QStringLiteral("one\n")));
  EXPECT_TRUE(ServerFiles::AppendToLog(log, QStringLiteral("two\n")));
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("one\ntwo\n"));

  const QString target = dir.filePath(QStringLiteral("target"));
  ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral("linked.log"))));
  EXPECT_FALSE(ServerFiles::AppendToLog(dir.filePath(QStringLiteral("linked.log")), QStringLiteral("x")));
  // The link's target was never created, so its absence shows nothing was written through.
  EXPECT_FALSE(QFile::exists(target));
}
