// Whole files replaced through a temporary file, and what a failed write reports.

#include "platform/FileReplace.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(FileReplace, AFullDiskKeepsTheOldFileAndGivesTheSystemsReason) {
  QTemporaryDir dir;
  const QString path = dir.filePath("settings.ini");
  ASSERT_TRUE(FileReplace::write(path, "[Old]\r\n", nullptr));
  QString error;
  {
    FileSizeLimit limit(4096);
    EXPECT_FALSE(FileReplace::write(path, QByteArray(100000, 'x'), &error));
  }
  EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
  EXPECT_EQ(contents(path), "[Old]\r\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.ini"}) << "no temporary file is left";
}

}  // namespace
