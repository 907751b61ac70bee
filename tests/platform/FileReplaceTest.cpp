// Whole files replaced through a temporary file, and what a failed write reports.

#include "platform/FileReplace.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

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

// A file written in parts: the old file stays whole until the commit, and a writer dropped or
// cancelled on the way leaves it so, with nothing beside it.
TEST(FileReplace, AFileWrittenInPartsReplacesTheOldOneOnlyAtItsCommit) {
  struct Case {
    const char* name;
    bool commits;
    bool cancels;
  };
  const Case cases[] = {{"committed", true, false}, {"cancelled", false, true}, {"dropped", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath("labels.pdf");
    ASSERT_TRUE(FileReplace::write(path, "old", nullptr));
    {
      FileReplace::Writer writer;
      ASSERT_TRUE(writer.open(path, nullptr));
      EXPECT_EQ(writer.device()->write("first part, "), 12);
      EXPECT_TRUE(writer.write("second part, "));
      EXPECT_EQ(writer.device()->write("third part"), 10);
      EXPECT_EQ(contents(path), "old") << "nothing replaced before the commit";
      if (c.commits) {
        EXPECT_TRUE(writer.commit(nullptr));
      }
      if (c.cancels) writer.cancel();
    }
    EXPECT_EQ(contents(path), c.commits ? QByteArray("first part, second part, third part") : QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"labels.pdf"}) << "no temporary file is left";
  }
}

// A write removes the temporary files that earlier writes of the same file left unlocked, and
// nothing else: not another file's, not one that is still being written, not a folder, a link or a
// pipe that only carries such a name, which the write does not wait on.
TEST(FileReplace, AWriteRemovesOnlyTheLeftTemporariesOfItsOwnFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("label[1].lbl");
  const QString left = dir.filePath(".label[1].lbl.0123abcd.tmp");
  ASSERT_TRUE(FileReplace::write(left, "left by a killed save", nullptr));
  const QStringList kept = {".label[1].lbl.0123abc.tmp", ".other.lbl.0123abcd.tmp", "label[1].lbl.0123abcd.tmp",
                            ".label[1].lbl.0123ABCD.tmp"};
  for (const QString& name : kept)
    ASSERT_TRUE(FileReplace::write(dir.filePath(name), "kept", nullptr));
  ASSERT_TRUE(QDir(dir.path()).mkdir(".label[1].lbl.00000000.tmp"));
  ASSERT_TRUE(QFile::link(dir.filePath(".other.lbl.0123abcd.tmp"), dir.filePath(".label[1].lbl.11111111.tmp")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(".label[1].lbl.22222222.tmp")).constData(), 0666), 0);
  FileReplace::Writer busy;
  ASSERT_TRUE(busy.open(path, nullptr)) << "a write still going on";
  const QString busyPath = busy.temporaryPath();

  ASSERT_TRUE(FileReplace::write(path, "new", nullptr));
  EXPECT_FALSE(QFile::exists(left));
  for (const QString& name : kept)
    EXPECT_EQ(contents(dir.filePath(name)), "kept") << name.toStdString();
  EXPECT_TRUE(QFileInfo(dir.filePath(".label[1].lbl.00000000.tmp")).isDir());
  EXPECT_TRUE(QFileInfo(dir.filePath(".label[1].lbl.11111111.tmp")).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(".label[1].lbl.22222222.tmp")));
  EXPECT_TRUE(QFile::exists(busyPath));
  EXPECT_EQ(contents(path), "new");
}

mode_t ModeOf(const QString& path) {
  struct stat info {};
  return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A replaced file keeps its mode (a record may hold a password); a new one gets the umask's.
TEST(FileReplace, TheOldFilesModeIsKept) {
  QTemporaryDir dir;
  const mode_t mask = umask(022);
  umask(mask);
  struct Case {
    const char* name;
    mode_t before;  // 0: no file yet
    mode_t after;
  };
  const Case cases[] = {
      {"OwnerOnly", 0600, 0600},
      {"GroupReadable", 0640, 0640},
      {"New", 0, 0666 & ~mask},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(c.name);
    if (c.before != 0) {
      ASSERT_TRUE(FileReplace::write(path, "old", nullptr));
      ASSERT_EQ(chmod(QFile::encodeName(path).constData(), c.before), 0);
    }
    ASSERT_TRUE(FileReplace::write(path, "new", nullptr)) << c.name;
    EXPECT_EQ(ModeOf(path), c.after) << c.name;
    EXPECT_EQ(contents(path), "new") << c.name;
  }
}

// A file reached through a symbolic link is written where the link points; the link stays.
TEST(FileReplace, ALinkedFileIsWrittenInItsPlace) {
  QTemporaryDir dir;
  const QString target = dir.filePath("real.ini");
  ASSERT_TRUE(FileReplace::write(target, "old", nullptr));
  ASSERT_TRUE(QFile::link(target, dir.filePath("link.ini")));
  ASSERT_TRUE(FileReplace::write(dir.filePath("link.ini"), "new", nullptr));
  EXPECT_TRUE(QFileInfo(dir.filePath("link.ini")).isSymLink());
  EXPECT_EQ(contents(target), "new");
}

}  // namespace

namespace {

// A new file is made only where none is, written whole or not left at all.
TEST(FileReplace, ANewFileNeverReplacesOneAndACutShortOneIsRemoved) {
  QTemporaryDir dir;
  const QString page = dir.filePath("page-0001.png");
  EXPECT_EQ(FileReplace::writeNew(page, "first", nullptr), FileReplace::Creation::Written);
  EXPECT_EQ(FileReplace::writeNew(page, "second", nullptr), FileReplace::Creation::Exists);
  EXPECT_EQ(contents(page), "first") << "a taken name keeps its file";

  const QString link = dir.filePath("linked.png");
  ASSERT_TRUE(QFile::link(dir.filePath("elsewhere.png"), link));
  EXPECT_EQ(FileReplace::writeNew(link, "through", nullptr), FileReplace::Creation::Exists)
      << "a link in the way is a taken name, never followed";
  EXPECT_FALSE(QFile::exists(dir.filePath("elsewhere.png")));

  QString error;
  const QString large = dir.filePath("page-0002.png");
  {
    FileSizeLimit limit(4096);
    EXPECT_EQ(FileReplace::writeNew(large, QByteArray(100000, 'x'), &error), FileReplace::Creation::Failed);
  }
  EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
  EXPECT_FALSE(QFile::exists(large)) << "a page cut short is not left";
  EXPECT_EQ(FileReplace::writeNew(dir.filePath("missing/page.png"), "x", &error), FileReplace::Creation::Failed);
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
