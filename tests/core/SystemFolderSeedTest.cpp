/*
 * Checks how the shipped system files are copied into a user's system folder and kept up to date
 * there. A first seeding copies the files and leaves a record; later ones compare the shipped
 * files, the copies and that record to tell unchanged copies from the user's own work. The tests
 * build both folders in a temporary place or seed from the real shipped files, call
 * SeedSystemFolder again after changes, and compare names and contents.
 */
#include "core/SystemFolderSeed.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The build supplies the source folder as a string literal, which the compiler joins with the rest
// of the path.
const QString kShipped = QStringLiteral(TANDREL_SOURCE_DIR "/data/system");

// An unreadable file gives a marker instead of empty bytes, so a missing copy cannot pass for an
// empty file.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Write(const QString& path, const QByteArray& bytes) {
  // Makes the parent folders first, so a test can write "printers/a.ini" into a tree that does not
  // exist yet.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Every file below the folder, by its path below it.
QStringList FilesBelow(const QString& folder) {
  QStringList files;
  // Names that begin with a dot are hidden files, which this filter leaves out; a test that cares
  // about them has to look for them directly.
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
    files << QDir(folder).relativeFilePath(it.next());
  // The iterator promises no order, and the lists are compared as a whole.
  files.sort();
  return files;
}

TEST(SystemFolderSeed, MissingOrEmptyFolderGetsEveryShippedFileAndFolder) {
  QTemporaryDir home;
  const QStringList shipped = FilesBelow(kShipped);
  // Guards the comparisons below: an empty list would match a folder that received nothing, and
  // this name also proves that subfolders are covered.
  ASSERT_TRUE(shipped.contains("printers/thermal-203.ini"));
  // The first folder lacks its parent as well, so seeding has to make both levels; the second
  // exists but is empty.
  for (const QString& folder : {home.filePath("new/system"), home.filePath("empty")}) {
    QDir().mkpath(home.filePath("empty"));
    ASSERT_TRUE(SeedSystemFolder(folder, kShipped));
    EXPECT_EQ(FilesBelow(folder), shipped);
    for (const QString& name : shipped)
      EXPECT_EQ(Contents(QDir(folder).filePath(name)), Contents(QDir(kShipped).filePath(name))) << name.toStdString();
  }
}

// An installation whose shipped files change between two starts of the program.
class SeedUpdates : public ::testing::Test {
protected:
  void SetUp() override {
    Write(shipped("PICTURES.DEF"), "[Default pictures]\n");
    Write(shipped("FORMATS.DEF"), "[FORMAT0]\n");
    Write(shipped("printers/a.ini"), "[Printer]\nName=A\n");
    // This first seeding leaves copies with a record. Without it the later calls could not tell a
    // changed copy from an unchanged one.
    ASSERT_TRUE(SeedSystemFolder(home.filePath("system"), home.filePath("shipped")));
  }
  QString shipped(const char* name) const { return home.filePath(QString("shipped/") + name); }
  QString copy(const char* name) const { return home.filePath(QString("system/") + name); }
  QTemporaryDir home;
};

TEST_F(SeedUpdates, ANewerShippedFileReplacesOnlyCopiesTheUserHasNotChanged) {
  // This copy now differs from what was seeded, so the new shipped version must not overwrite it,
  // while the untouched copies of PICTURES.DEF and a.ini follow theirs.
  Write(copy("FORMATS.DEF"), "[FORMAT0]\nID=mine\n");  // the user's own change
  Write(shipped("PICTURES.DEF"), "[Default pictures]\nNumber of pictures=1\n");
  Write(shipped("FORMATS.DEF"), "[FORMAT0]\nID=1\n");
  Write(shipped("printers/a.ini"), "[Printer]\nName=A2\n");
  Write(shipped("printers/b.ini"), "[Printer]\nName=B\n");
  ASSERT_TRUE(SeedSystemFolder(home.filePath("system"), home.filePath("shipped")));
  EXPECT_EQ(Contents(copy("PICTURES.DEF")), "[Default pictures]\nNumber of pictures=1\n");
  EXPECT_EQ(Contents(copy("printers/a.ini")), "[Printer]\nName=A2\n");
  EXPECT_EQ(Contents(copy("printers/b.ini")), "[Printer]\nName=B\n") << "a file new to the installation arrives";
  EXPECT_EQ(Contents(copy("FORMATS.DEF")), "[FORMAT0]\nID=mine\n");

  // The replaced copies are the unchanged ones of the new version: the next version replaces them too.
  Write(shipped("printers/a.ini"), "[Printer]\nName=A3\n");
  ASSERT_TRUE(SeedSystemFolder(home.filePath("system"), home.filePath("shipped")));
  EXPECT_EQ(Contents(copy("printers/a.ini")), "[Printer]\nName=A3\n");
  // The user's version has to survive the second update too, not just the first one after the
  // edit.
  EXPECT_EQ(Contents(copy("FORMATS.DEF")), "[FORMAT0]\nID=mine\n");
}

TEST_F(SeedUpdates, ACopyTheUserRemovedStaysRemovedAndAFileOfUnknownOriginStays) {
  // The record still knows this file, so its absence means that the user removed it, and a newer
  // shipped version does not bring it back.
  QFile::remove(copy("printers/a.ini"));
  Write(shipped("printers/a.ini"), "[Printer]\nName=A2\n");
  // The user's file is there before the installation ships one of the same name, so no seeding
  // ever recorded it.
  Write(copy("printers/c.ini"), "[Printer]\nName=mine\n");
  Write(shipped("printers/c.ini"), "[Printer]\nName=C\n");
  ASSERT_TRUE(SeedSystemFolder(home.filePath("system"), home.filePath("shipped")));
  EXPECT_FALSE(QFile::exists(copy("printers/a.ini")));
  EXPECT_EQ(Contents(copy("printers/c.ini")), "[Printer]\nName=mine\n") << "no record of a copy: it may be the user's";
}

TEST(SystemFolderSeed, AFolderOfItsOwnIsLeftAlone) {
  QTemporaryDir system;
  Write(system.filePath("PICTURES.DEF"), "[Default pictures]\n");
  ASSERT_TRUE(SeedSystemFolder(system.path(), kShipped));
  EXPECT_EQ(Contents(system.filePath("PICTURES.DEF")), QByteArray("[Default pictures]\n"));
  // The folder has a file but no record, so it counts as made by hand: nothing is added to it.
  EXPECT_FALSE(QFile::exists(system.filePath("FORMATS.DEF")));
}

// A first start stopped while it copied the shipped files (0.4 s in) left some of them, one cut
// short beside its name, and no record: the next start finishes the folder instead of taking it
// for one made by hand.
TEST(SystemFolderSeed, AFolderAStoppedFirstStartLeftIsFinished) {
  QTemporaryDir home;
  const QString system = home.filePath("system");
  const QStringList shipped = FilesBelow(kShipped);
  // The first half of the sorted list never includes the last name, so the file cut short below
  // has no finished copy.
  for (const QString& name : shipped.mid(0, shipped.size() / 2))
    Write(QDir(system).filePath(name), Contents(QDir(kShipped).filePath(name)));
  const QString cut = shipped.last();
  // For "printers/a.ini" this gives "printers/.a.ini.0123abcd.tmp", a hidden name in the same
  // folder as the file it was meant to become.
  const QString leftover = QDir(system).filePath(QFileInfo(cut).path() + "/." + QFileInfo(cut).fileName() + ".0123abcd.tmp");
  Write(leftover, "cut sh");
  ASSERT_FALSE(QFileInfo::exists(QDir(system).filePath(kSeedList)));

  ASSERT_TRUE(SeedSystemFolder(system, kShipped));
  EXPECT_EQ(FilesBelow(system), shipped);
  for (const QString& name : shipped)
    EXPECT_EQ(Contents(QDir(system).filePath(name)), Contents(QDir(kShipped).filePath(name))) << name.toStdString();
  // Checked by its own path because the leading dot keeps it out of FilesBelow.
  EXPECT_FALSE(QFileInfo::exists(leftover));
  // With the record in place, the next start treats the folder as an ordinary seeded one.
  EXPECT_TRUE(QFileInfo::exists(QDir(system).filePath(kSeedList)));
}

TEST(SystemFolderSeed, FolderThatCannotBeMadeIsReported) {
  QTemporaryDir home;
  // A regular file stands where the parent folder would have to be, so making the folder fails
  // even for the superuser.
  QFile blocker(home.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_FALSE(SeedSystemFolder(home.filePath("file/system"), kShipped));
}

}  // namespace
