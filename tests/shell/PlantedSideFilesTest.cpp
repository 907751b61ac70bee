// "tandrel -x" on a label whose counter keeps its last value beside it (serial.dvv), in a folder
// that other accounts may write (sticky, as /tmp): what another account put at the names of the
// label's side files is refused before anything prints, naming the file and why, and the run
// neither writes through a link nor waits on a pipe. A lock another account left that cannot be
// removed is waited for up to the bound, which then names the lock file and its account.
#include "shell/JobFilePrint.h"

#include "support/AnotherAccount.h"
#include "support/ReadOnlyPath.h"

#include <QDateTime>

#include <sys/stat.h>

#include <memory>
#include <vector>

namespace {

enum class Plant { LinkToTheUsersFile, CounterLine, Pipe, Folder, OldEmptyLockThatStays };

struct Planted {
  const char* name;
  const char* file;
  Plant plant;
  // What the run says: the file and why it cannot keep the counter, or who holds the lock.
  std::vector<const char*> says;
};

class PlantedSideFiles : public JobFilePrint, public ::testing::WithParamInterface<Planted> {
protected:
  void SetUp() override {
    JobFilePrint::SetUp();
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 01777), 0);
    QFile file(usersFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kUsersLines);
  }
  // A file of the user's that a link may lead to, outside the shared folder.
  QString usersFile() const { return users.filePath(".bashrc"); }
  QByteArray usersLines() const {
    QFile file(usersFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
  }

  static constexpr char kUsersLines[] = "alias ll='ls -l'\n";
  QTemporaryDir users;
};

TEST_P(PlantedSideFiles, AreRefusedOrWaitedForAndNeverWrittenThrough) {
  const Planted& row = GetParam();
  saveSerialLabel();
  const QString at = home.filePath(QLatin1String(row.file));
  // In place of the counter file the save wrote.
  QFile::remove(at);
  std::unique_ptr<ReadOnlyPath> staying;
  switch (row.plant) {
    case Plant::LinkToTheUsersFile: ASSERT_TRUE(QFile::link(usersFile(), at)); break;
    case Plant::CounterLine: {
      QFile file(at);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("Serial\t9000\t0\n");
      break;
    }
    case Plant::Pipe: ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0666), 0); break;
    case Plant::Folder: ASSERT_TRUE(QDir(home.path()).mkdir(QLatin1String(row.file))); break;
    case Plant::OldEmptyLockThatStays: {
      QFile file(at);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
      break;
    }
  }
  GIVE_TO_ANOTHER_ACCOUNT(at);
  // Not even the superuser may remove it, as another account's file in a sticky folder.
  if (row.plant == Plant::OldEmptyLockThatStays)
    staying = std::make_unique<ReadOnlyPath>(at);

  const QString state = home.filePath("state");
  const ProgramRun run = runWaitingASecond(
      writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT 2")}, QStringLiteral("serial.lbl")),
      state);
  EXPECT_EQ(run.status, JobFileOutcome::kExitLineFailed) << run.err.toStdString();
  for (const char* part : row.says)
    EXPECT_TRUE(run.err.contains(QLatin1String(part))) << part << " is not in " << run.err.toStdString();
  EXPECT_TRUE(printedValues(state).isEmpty()) << "a refused run printed";
  EXPECT_EQ(usersLines(), kUsersLines);
}

INSTANTIATE_TEST_SUITE_P(
    AnotherAccounts, PlantedSideFiles,
    ::testing::Values(
        Planted{"LinkAsTheCounterFile", "serial.dvv", Plant::LinkToTheUsersFile, {"serial.dvv: it is a symbolic link"}},
        Planted{"CounterFile", "serial.dvv", Plant::CounterLine, {"serial.dvv: it belongs to another account (nobody)"}},
        Planted{"PipeAsTheCounterFile", "serial.dvv", Plant::Pipe, {"serial.dvv: it is not a regular file"}},
        Planted{"LinkAsTheLock", "serial.dvv.lock", Plant::LinkToTheUsersFile, {"serial.dvv.lock: it is a symbolic link"}},
        Planted{"PipeAsTheLock", "serial.dvv.lock", Plant::Pipe, {"serial.dvv.lock: it is not a regular file"}},
        Planted{"FolderAsTheLock", "serial.dvv.lock", Plant::Folder, {"serial.dvv.lock: it is not a regular file"}},
        Planted{"LockThatCannotBeRemoved", "serial.dvv.lock", Plant::OldEmptyLockThatStays,
                {"is printing elsewhere", "serial.dvv.lock names no holder (made ", ", a file of the account nobody)"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
