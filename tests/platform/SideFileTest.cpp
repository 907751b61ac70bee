// Files the program names beside the user's (a counter file, its lock, an export's variable file):
// what another account could have put at the name is refused with the reason, read, written or
// removed, without following a link or waiting on a pipe; the file a link names stays as it was.
// The lock beside such a file knows QLockFile's locks and is known by them.

#include "platform/LockFile.h"
#include "platform/SideFile.h"
#include "support/AnotherAccount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool setMode(const QString& path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }

mode_t modeOf(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// What stands at the side file's name, and the reason every use of it gives (none: it is used).
struct Standing {
  const char* name;
  const char* reason;
};

class SideFileNames : public ::testing::TestWithParam<Standing> {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeFile(elsewhere, "the user's own file"));
  }
  // Puts what the row names at the side file's name.
  void plant() {
    const std::string kind = GetParam().name;
    if (kind == "OwnFile") {
      ASSERT_TRUE(writeFile(path, "kept"));
      ASSERT_TRUE(setMode(path, 0644));
    } else if (kind == "LinkToAFile") {
      ASSERT_TRUE(QFile::link(elsewhere, path));
    } else if (kind == "LinkToNothing") {
      ASSERT_TRUE(QFile::link(folder.filePath("missing"), path));
    } else if (kind == "Pipe") {
      ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
    } else if (kind == "Folder") {
      ASSERT_TRUE(QDir(folder.path()).mkdir("serial.dvv"));
    } else if (kind == "AnotherAccountsFile") {
      ASSERT_TRUE(writeFile(path, "theirs"));
      GIVE_TO_ANOTHER_ACCOUNT(path);
    }
  }
  bool refused() const { return *GetParam().reason != '\0'; }

  QTemporaryDir folder;
  const QString path = folder.filePath("serial.dvv");
  const QString elsewhere = folder.filePath("bashrc");
};

TEST_P(SideFileNames, AreReadOnlyWhenTheyAreTheUsersOwnFiles) {
  ASSERT_NO_FATAL_FAILURE(plant());
  if (IsSkipped())
    return;
  std::optional<QByteArray> bytes;
  QString error;
  EXPECT_EQ(SideFile::read(path, 1024, bytes, &error), !refused());
  EXPECT_EQ(error, QLatin1String(GetParam().reason));
  EXPECT_EQ(bytes.has_value(), std::string(GetParam().name) == "OwnFile");
  EXPECT_EQ(SideFile::refusal(path), QLatin1String(GetParam().reason));
}

TEST_P(SideFileNames, AreWrittenOnlyInTheirOwnPlace) {
  ASSERT_NO_FATAL_FAILURE(plant());
  if (IsSkipped())
    return;
  QString error;
  EXPECT_EQ(SideFile::write(path, "Serial\t0042\t0\n", &error), !refused());
  EXPECT_EQ(error, QLatin1String(GetParam().reason));
  EXPECT_EQ(contents(elsewhere), "the user's own file");
  EXPECT_FALSE(QFile::exists(folder.filePath("missing")));
  if (!refused())
    EXPECT_EQ(contents(path), "Serial\t0042\t0\n");
  EXPECT_EQ(SideFile::remove(path, &error), !refused());
  EXPECT_EQ(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), refused());
  EXPECT_EQ(contents(elsewhere), "the user's own file");
}

INSTANTIATE_TEST_SUITE_P(
    Planted, SideFileNames,
    ::testing::Values(Standing{"Nothing", ""}, Standing{"OwnFile", ""},
                      Standing{"LinkToAFile", "it is a symbolic link"},
                      Standing{"LinkToNothing", "it is a symbolic link"},
                      Standing{"Pipe", "it is not a regular file"}, Standing{"Folder", "it is not a regular file"},
                      Standing{"AnotherAccountsFile", "it belongs to another account (nobody)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A side file and its lock written under a umask that lets the group (or everyone) write, as in a
// folder a group shares, new or over an older file the group could write: only the owner may write
// them afterwards.
struct Umasked {
  const char* name;
  mode_t umask;
  bool rewritten;  // over a file of mode 0664
};

class SideFileModes : public ::testing::TestWithParam<Umasked> {};

TEST_P(SideFileModes, AreTheOwnersAloneToWrite) {
  QTemporaryDir folder;
  const QString path = folder.filePath("serial.dvv");
  const QString lockPath = path + QStringLiteral(".lock");
  if (GetParam().rewritten) {
    ASSERT_TRUE(writeFile(path, "Serial\t0001\t0\n"));
    ASSERT_TRUE(setMode(path, 0664));
  }
  QString error;
  LockFile lock(lockPath);
  {
    const mode_t kept = ::umask(GetParam().umask);
    const auto restore = qScopeGuard([kept] { ::umask(kept); });
    ASSERT_TRUE(SideFile::write(path, "Serial\t0042\t0\n", &error)) << error.toStdString();
    ASSERT_EQ(lock.tryLock(&error), LockFile::Attempt::Taken) << error.toStdString();
  }
  EXPECT_EQ(modeOf(path), mode_t(0644));
  EXPECT_EQ(modeOf(lockPath), mode_t(0600));
  EXPECT_EQ(contents(path), "Serial\t0042\t0\n");
}

INSTANTIATE_TEST_SUITE_P(
    GroupShared, SideFileModes,
    ::testing::Values(Umasked{"NewUnderUmask002", 002, false}, Umasked{"RewrittenUnderUmask002", 002, true},
                      Umasked{"NewUnderUmask000", 000, false}, Umasked{"RewrittenUnderUmask000", 000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A side file that its group or others may write could have been changed in place by another
// account: it is not read, and the reason says what makes it the owner's alone.
TEST(SideFile, AFileOthersMayWriteIsNotRead) {
  QTemporaryDir folder;
  const QString path = folder.filePath("serial.dvv");
  ASSERT_TRUE(writeFile(path, "Serial\t0001\t0\n"));
  for (const mode_t mode : {mode_t(0664), mode_t(0646), mode_t(0620)}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(setMode(path, mode));
    std::optional<QByteArray> bytes;
    QString error;
    EXPECT_FALSE(SideFile::read(path, 1024, bytes, &error));
    EXPECT_EQ(error, QStringLiteral("its group or others may write it; let only its owner write it (chmod go-w serial.dvv)"));
    EXPECT_FALSE(bytes);
  }
}

TEST(SideFile, AFileLargerThanItsBoundIsRefused) {
  QTemporaryDir folder;
  const QString path = folder.filePath("serial.dvv");
  ASSERT_TRUE(writeFile(path, QByteArray(2048, 'x')));
  std::optional<QByteArray> bytes;
  QString error;
  EXPECT_FALSE(SideFile::read(path, 1024, bytes, &error));
  EXPECT_EQ(error, QStringLiteral("it is too large (more than 1024 bytes)"));
}

// Two programs, one with QLockFile, one with LockFile, never hold the lock at once, and each names
// the other as the holder.
TEST(LockFile, KnowsQLockFilesLocksAndIsKnownByThem) {
  QTemporaryDir folder;
  const QString path = folder.filePath("serial.dvv.lock");
  {
    QLockFile theirs(path);
    ASSERT_TRUE(theirs.tryLock(0));
    LockFile mine(path);
    QString error;
    EXPECT_EQ(mine.tryLock(&error), LockFile::Attempt::Held);
    std::optional<LockFile::Holder> holder;
    ASSERT_TRUE(LockFile::readHolder(path, holder, &error)) << error.toStdString();
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->named);
    EXPECT_EQ(holder->pid, QCoreApplication::applicationPid());
    EXPECT_FALSE(LockFile::hasEnded(*holder));
    EXPECT_FALSE(LockFile::removeStale(path, *holder)) << "the holder keeps its flock";
  }
  LockFile mine(path);
  QString error;
  ASSERT_EQ(mine.tryLock(&error), LockFile::Attempt::Taken) << error.toStdString();
  QLockFile theirs(path);
  EXPECT_FALSE(theirs.tryLock(0));
  qint64 pid = 0;
  QString host, program;
  ASSERT_TRUE(theirs.getLockInfo(&pid, &host, &program));
  EXPECT_EQ(pid, QCoreApplication::applicationPid());
  mine.unlock();
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(theirs.tryLock(0));
}

// A lock named by a process that has ended is stale, and only the file that was read is removed.
TEST(LockFile, AStaleLockIsRemovedOnlyWhileItIsTheOneThatWasRead) {
  QTemporaryDir folder;
  const QString path = folder.filePath("serial.dvv.lock");
  const QByteArray ended = "2147483000\n" + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + "\n\n";
  ASSERT_TRUE(writeFile(path, ended));
  std::optional<LockFile::Holder> holder;
  QString error;
  ASSERT_TRUE(LockFile::readHolder(path, holder, &error));
  ASSERT_TRUE(holder);
  EXPECT_TRUE(LockFile::hasEnded(*holder));
  // Another program removed it and took the lock meanwhile.
  ASSERT_TRUE(QFile::remove(path));
  LockFile newer(path);
  ASSERT_EQ(newer.tryLock(&error), LockFile::Attempt::Taken);
  EXPECT_FALSE(LockFile::removeStale(path, *holder));
  EXPECT_TRUE(QFileInfo::exists(path));
  newer.unlock();
  ASSERT_TRUE(writeFile(path, ended));
  ASSERT_TRUE(LockFile::readHolder(path, holder, &error));
  EXPECT_TRUE(LockFile::removeStale(path, *holder));
  EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
