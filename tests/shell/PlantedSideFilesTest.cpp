// "tandrel -x" on a label whose counter keeps its last value beside it (serial.dvv), in a folder
// that other accounts may write (sticky, as /tmp): what another account put at the names of the
// label's side files is refused before anything prints, naming the file and why, and the run
// neither writes through a link nor waits on a pipe. A lock another account left that cannot be
// removed is waited for up to the bound, which then names the lock file and its account. In a
// folder a group shares, the counter file is its owner's alone to write whatever the umask, and one
// that the group may write is refused.
#include "shell/JobFilePrint.h"

#include "support/AnotherAccount.h"
#include "support/ReadOnlyPath.h"

#include <QDateTime>
#include <QScopeGuard>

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

// The label's folder, which other accounts may write, and a file of the user's elsewhere.
class SharedFolder : public JobFilePrint {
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

class PlantedSideFiles : public SharedFolder, public ::testing::WithParamInterface<Planted> {};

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


mode_t ModeOf(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The label's folder as a group shares it: each member's umask lets the group write what it makes.
class GroupSharedSideFiles : public JobFilePrint {
protected:
  ProgramRun printTwo(const QString& state) {
    return runWaitingASecond(
        writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT 2")}, QStringLiteral("serial.lbl")),
        state);
  }
  QString counterFile() const { return home.filePath("serial.dvv"); }
};

// A print made under a umask of the group's, as a new counter file and over the one it wrote: the
// counter file is the owner's alone to write, and the next print goes on from it.
TEST_F(GroupSharedSideFiles, ACounterFileIsTheOwnersAloneWhateverTheUmask) {
  for (const mode_t umask : {mode_t(002), mode_t(000)}) {
    SCOPED_TRACE(umask);
    const mode_t kept = ::umask(umask);
    const auto restore = qScopeGuard([kept] { ::umask(kept); });
    saveSerialLabel();
    ASSERT_TRUE(QFile::remove(counterFile()));
    for (const char* file : {"new", "rewritten"}) {
      SCOPED_TRACE(file);
      const QString state = home.filePath(QStringLiteral("state-%1-%2").arg(umask).arg(QLatin1String(file)));
      const ProgramRun run = printTwo(state);
      EXPECT_EQ(run.status, JobFileOutcome::kExitCompleted) << run.err.toStdString();
      EXPECT_EQ(printedValues(state).size(), 2) << run.err.toStdString();
      EXPECT_EQ(ModeOf(counterFile()), mode_t(0644));
    }
  }
}

// A counter file that the group may write could have been wound back by another member: the print
// refuses it, naming it and what makes it the owner's alone, and prints nothing.
TEST_F(GroupSharedSideFiles, ACounterFileTheGroupMayWriteIsRefused) {
  saveSerialLabel();
  ASSERT_EQ(::chmod(QFile::encodeName(counterFile()).constData(), 0664), 0);
  const QByteArray before = serialValues();
  const QString state = home.filePath("state");
  const ProgramRun run = printTwo(state);
  EXPECT_EQ(run.status, JobFileOutcome::kExitLineFailed) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(
      QLatin1String("serial.dvv: its group or others may write it; let only its owner write it (chmod go-w serial.dvv)")))
      << run.err.toStdString();
  EXPECT_TRUE(printedValues(state).isEmpty()) << "a refused run printed";
  EXPECT_EQ(serialValues(), before);
}


enum class ExportPlant { AnotherAccountsFile, LinkToTheUsersFile };

struct PlantedExport {
  const char* name;
  ExportPlant plant;
  const char* says;
};

// "EXPORTLABEL ...,TRUE" in the shared folder where another account put a file or a link at the
// name of the export's variable file: the export fails naming the file and why, leaves the
// account's file as it stands and writes nothing through the link.
class PlantedExportFiles : public SharedFolder, public ::testing::WithParamInterface<PlantedExport> {};

TEST_P(PlantedExportFiles, FailTheExportWithTheirReason) {
  const PlantedExport& row = GetParam();
  saveSerialLabel();
  const QString at = home.filePath("serial.lvr");
  if (row.plant == ExportPlant::LinkToTheUsersFile) {
    ASSERT_TRUE(QFile::link(usersFile(), at));
  } else {
    QFile file(at);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[GENERAL]\nnPromptVariables=0\n");
  }
  GIVE_TO_ANOTHER_ACCOUNT(at);
  const QString state = home.filePath("state");
  const ProgramRun run = runWaitingASecond(
      writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 300\""), QStringLiteral("EXPORTLABEL \"form\",0,TRUE")},
               QStringLiteral("serial.lbl")),
      state);
  EXPECT_EQ(run.status, JobFileOutcome::kExitLineFailed) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("%1: %2").arg(at, QLatin1String(row.says)))) << run.err.toStdString();
  EXPECT_EQ(usersLines(), kUsersLines);
  if (row.plant == ExportPlant::AnotherAccountsFile) {
    QFile file(at);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[GENERAL]\nnPromptVariables=0\n");
  }
  EXPECT_FALSE(QFile::exists(home.filePath("serial.exp"))) << "the form was printed";
}

INSTANTIATE_TEST_SUITE_P(
    AnotherAccounts, PlantedExportFiles,
    ::testing::Values(PlantedExport{"FileAsTheVariableFile", ExportPlant::AnotherAccountsFile,
                                    "it belongs to another account (nobody)"},
                      PlantedExport{"LinkAsTheVariableFile", ExportPlant::LinkToTheUsersFile, "it is a symbolic link"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
