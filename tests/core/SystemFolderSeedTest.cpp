#include "core/SystemFolderSeed.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kShipped = QStringLiteral(TANDREL_SOURCE_DIR "/data/system");

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(SystemFolderSeed, MissingOrEmptyFolderGetsEveryShippedFile) {
  QTemporaryDir home;
  for (const QString& folder : {home.filePath("new/system"), home.filePath("empty")}) {
    QDir().mkpath(home.filePath("empty"));
    ASSERT_TRUE(SeedSystemFolder(folder, kShipped));
    const QStringList shipped = QDir(kShipped).entryList(QDir::Files);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), shipped);
    for (const QString& name : shipped)
      EXPECT_EQ(Contents(QDir(folder).filePath(name)), Contents(QDir(kShipped).filePath(name))) << name.toStdString();
  }
}

TEST(SystemFolderSeed, FolderWithContentIsLeftAlone) {
  QTemporaryDir system;
  QFile own(system.filePath("PICTURES.DEF"));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  own.write("[Default pictures]\n");
  own.close();
  ASSERT_TRUE(SeedSystemFolder(system.path(), kShipped));
  EXPECT_EQ(Contents(system.filePath("PICTURES.DEF")), QByteArray("[Default pictures]\n"));
  EXPECT_FALSE(QFile::exists(system.filePath("FORMATS.DEF")));
}

TEST(SystemFolderSeed, FolderThatCannotBeMadeIsReported) {
  QTemporaryDir home;
  QFile blocker(home.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_FALSE(SeedSystemFolder(home.filePath("file/system"), kShipped));
}

}  // namespace
