// Two runs of "tandrel -x" on one label, as two cron jobs or a script and an operator start them:
// the counter the label keeps beside it (serial.dvv) gives out every value once, the second run
// waiting for the first; a run that cannot get the label within its wait prints nothing and says
// that the label is printing elsewhere. Two starts in one fresh profile both find its system files.
#include "shell/JobFilePrint.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLockFile>
#include <QSysInfo>

#include <set>

namespace {

class SharedLabelRuns : public JobFilePrint {
protected:
  // The environment of a run in the fresh profile below home (its configuration, data and state
  // folders), printing into its own state folder's printer output.
  QProcessEnvironment freshProfile(const QString& state) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      environment.insert(QLatin1String(folder), home.filePath(QStringLiteral("profile/") + QLatin1String(folder)));
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
    return environment;
  }
  QString lockPath() const { return home.filePath("serial.dvv.lock"); }
};

TEST_F(SharedLabelRuns, TwoRunsStartedTogetherGiveOutEveryValueOnce) {
  REQUIRE_TOOL("zbarimg");
  saveSerialLabel();
  constexpr int kEach = 12;
  const QString job = writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT %1").arg(kEach)},
                               QStringLiteral("serial.lbl"));
  const QStringList states{home.filePath("first"), home.filePath("second")};
  QProcess first, second;
  StartJobProgram(first, job, freshProfile(states[0]));
  StartJobProgram(second, job, freshProfile(states[1]));
  for (QProcess* run : {&first, &second}) {
    ASSERT_TRUE(run->waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(run->readAllStandardError());
    EXPECT_EQ(run->exitCode(), 0) << err.toStdString();
    // Neither start took the other's half-made system folder for a broken installation.
    EXPECT_FALSE(err.contains(QStringLiteral("FORMATS.DEF")) || err.contains(QStringLiteral("cannot be opened")))
        << err.toStdString();
  }

  // Every page read back: the two runs printed the values 0001 to 0024 between them, each once,
  // and the counter stands after them.
  std::set<QString> given;
  for (const QString& state : states) {
    const QStringList values = printedValues(state);
    EXPECT_EQ(values.size(), kEach) << values.join(' ').toStdString();
    for (const QString& value : values)
      EXPECT_TRUE(given.insert(value).second) << value.toStdString() << " was printed twice";
  }
  std::set<QString> expected;
  for (int value = 1; value <= 2 * kEach; ++value)
    expected.insert(QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0')));
  EXPECT_EQ(given, expected);
  EXPECT_EQ(serialValue(), "0025") << serialValues().constData();
  EXPECT_FALSE(QFileInfo::exists(lockPath()));
}

TEST_F(SharedLabelRuns, ARunThatCannotGetTheLabelPrintsNothingAndSaysWhy) {
  saveSerialLabel();
  // One run prints, and so the counter is kept beside the label.
  const QString job = writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT 2")},
                               QStringLiteral("serial.lbl"));
  const QString state = home.filePath("state");
  ASSERT_EQ(RunJobProgram(job, state).status, 0);
  const QByteArray kept = serialValues();
  ASSERT_EQ(serialValue(), "0003");

  // Another program is printing the label: it holds the lock beside it for longer than the run waits.
  QDir(state).removeRecursively();
  QLockFile elsewhere(lockPath());
  ASSERT_TRUE(elsewhere.tryLock(0));
  const ProgramRun refused = runWaitingASecond(job, state);
  EXPECT_EQ(refused.status, JobFileOutcome::kExitLineFailed) << refused.err.toStdString();
  EXPECT_TRUE(refused.err.contains(QStringLiteral("%1:3: ").arg(job))) << refused.err.toStdString();
  EXPECT_TRUE(refused.err.contains(QStringLiteral("is printing elsewhere"))) << refused.err.toStdString();
  EXPECT_TRUE(refused.err.contains(home.filePath("serial.lbl"))) << refused.err.toStdString();
  // The lock file and its holder: this test's process on this computer.
  EXPECT_TRUE(refused.err.contains(QStringLiteral("%1 is held by").arg(lockPath()))) << refused.err.toStdString();
  EXPECT_TRUE(refused.err.contains(QStringLiteral("process %1 on").arg(QCoreApplication::applicationPid())))
      << refused.err.toStdString();
  EXPECT_TRUE(printedValues(state).isEmpty());
  EXPECT_EQ(serialValues(), kept);

  // Once the other run ends, the label prints on from where the counter stood.
  elsewhere.unlock();
  const ProgramRun printed = RunJobProgram(job, state);
  EXPECT_EQ(printed.status, 0) << printed.err.toStdString();
  EXPECT_EQ(printedValues(state), (QStringList{QStringLiteral("0003"), QStringLiteral("0004")}));
  EXPECT_EQ(serialValue(), "0005") << serialValues().constData();
}

// A program that died between making the lock file and writing it leaves it empty: once it is a
// few seconds old, the next run takes it over and prints.
TEST_F(SharedLabelRuns, AnEmptyLockLeftByACrashIsTakenOver) {
  REQUIRE_TOOL("zbarimg");
  saveSerialLabel();
  const QString job = writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT 2")},
                               QStringLiteral("serial.lbl"));
  {
    QFile empty(lockPath());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    ASSERT_TRUE(empty.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
  }
  const QString state = home.filePath("state");
  const ProgramRun printed = RunJobProgram(job, state);
  EXPECT_EQ(printed.status, 0) << printed.err.toStdString();
  EXPECT_EQ(printedValues(state), (QStringList{QStringLiteral("0001"), QStringLiteral("0002")}));
  EXPECT_EQ(serialValue(), "0003") << serialValues().constData();
  EXPECT_FALSE(QFileInfo::exists(lockPath()));
}

// A lock written by hand as the program writes it: process, program, host name, and the machine
// and boot ids when given.
void WriteLock(const QString& path, qint64 pid, const QString& program, const QString& host,
               const QByteArray& machineAndBoot = {}) {
  QFile lock(path);
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.write(QStringLiteral("%1\n%2\n%3\n").arg(pid).arg(program, host).toUtf8() + machineAndBoot);
}

// A lock taken on another computer (a label on a shared folder) cannot be checked from here, also
// when that computer was cloned from this one and so shares its machine id, and even its host name
// (then only its boot id, and a lock made since this computer started, tell it apart): the run
// prints nothing and says whose it is and how to clear it. A lock of this computer's name whose
// machine or boot id is another's is said to be another computer's of the same name.
struct OtherComputer {
  const char* name;
  const char* ids;  // the machine and boot ids the lock names, "" for none, "clone" for this machine's
  bool thisHostName;
};

class OtherComputers : public SharedLabelRuns, public ::testing::WithParamInterface<OtherComputer> {};

TEST_P(OtherComputers, ItsLockIsNamedWithHowToClearIt) {
  const OtherComputer& row = GetParam();
  saveSerialLabel();
  const QString job = writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT 2")},
                               QStringLiteral("serial.lbl"));
  const QString host = row.thisHostName ? QSysInfo::machineHostName() : QStringLiteral("print-server-7");
  const QByteArray ids = qstrcmp(row.ids, "clone") == 0 ? QSysInfo::machineUniqueId() + "\nanother-boot\n" : QByteArray(row.ids);
  WriteLock(lockPath(), 4242, QStringLiteral("tandrel"), host, ids);
  const QByteArray kept = serialValues();
  const QString state = home.filePath("state");
  const ProgramRun refused = runWaitingASecond(job, state);
  EXPECT_EQ(refused.status, JobFileOutcome::kExitLineFailed) << refused.err.toStdString();
  const QString sameName = QStringLiteral("that is another computer with the same name as this one");
  const QString clear = row.thisHostName
                            ? QStringLiteral("when no program on the other computer named %1 prints the label, delete the lock file")
                            : QStringLiteral("when no program on %1 prints the label, delete the lock file");
  for (const QString& part : {QStringLiteral("is printing elsewhere"),
                              QStringLiteral("%1 is held by tandrel, process 4242 on %2").arg(lockPath(), host), clear.arg(host)})
    EXPECT_TRUE(refused.err.contains(part)) << part.toStdString() << " is not in " << refused.err.toStdString();
  EXPECT_EQ(refused.err.contains(sameName), row.thisHostName) << refused.err.toStdString();
  EXPECT_TRUE(printedValues(state).isEmpty());
  EXPECT_EQ(serialValues(), kept);
  EXPECT_TRUE(QFileInfo::exists(lockPath()));
}

INSTANTIATE_TEST_SUITE_P(Computers, OtherComputers,
                         ::testing::Values(OtherComputer{"AnotherOne", "", false},
                                           OtherComputer{"ACloneOfThisOne", "clone", false},
                                           OtherComputer{"ACloneWithThisHostName", "clone", true},
                                           OtherComputer{"AnotherMachineWithThisHostName", "0123456789abcdef\nanother-boot\n", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lock of this computer whose run has ended: its process is gone, or it was made before this
// computer last started. The next run takes it over and says whose it was, why, and where the
// counter goes on past the values that run set aside.
struct EndedRun {
  const char* name;
  bool beforeThisStart;
  const char* why;
};

class EndedRuns : public SharedLabelRuns, public ::testing::WithParamInterface<EndedRun> {};

TEST_P(EndedRuns, ItsLockIsTakenOverAndSaidSo) {
  REQUIRE_TOOL("zbarimg");
  const EndedRun& row = GetParam();
  saveSerialLabel();
  const QString job = writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT 2")},
                               QStringLiteral("serial.lbl"));
  ASSERT_EQ(RunJobProgram(job, home.filePath("first")).status, 0);
  ASSERT_EQ(serialValue(), "0003");

  // Made before this start: this very process, still running, but on an earlier boot. Ended: a
  // process that has ended, of this boot.
  qint64 pid = QCoreApplication::applicationPid();
  QString program = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName();
  QByteArray boot = QSysInfo::bootUniqueId();
  if (row.beforeThisStart) {
    boot = "an-earlier-boot";
  } else {
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    ASSERT_TRUE(ended.waitForStarted());
    pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(kOutsideWaitMs));
    program = QStringLiteral("tandrel");
  }
  WriteLock(lockPath(), pid, program, QSysInfo::machineHostName(), QSysInfo::machineUniqueId() + '\n' + boot + '\n');
  if (row.beforeThisStart) {
    QFile lock(lockPath());
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
  }

  const QString state = home.filePath("state");
  const ProgramRun printed = RunJobProgram(job, state);
  EXPECT_EQ(printed.status, 0) << printed.err.toStdString();
  EXPECT_EQ(printedValues(state), (QStringList{QStringLiteral("0003"), QStringLiteral("0004")}));
  EXPECT_EQ(serialValue(), "0005") << serialValues().constData();
  for (const QString& part :
       {QStringLiteral("the lock of a run that ended was taken over: %1 is held by %2, process %3 on %4")
            .arg(lockPath(), program, QString::number(pid), QSysInfo::machineHostName()),
        QString::fromLatin1(row.why).arg(pid), QStringLiteral("are skipped; "), QStringLiteral(" goes on at 0003")})
    EXPECT_TRUE(printed.err.contains(part)) << part.toStdString() << " is not in " << printed.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(lockPath()));
}

INSTANTIATE_TEST_SUITE_P(Runs, EndedRuns,
                         ::testing::Values(EndedRun{"ItsProcessEnded", false, "(process %1 has ended)"},
                                           EndedRun{"MadeBeforeThisComputerStarted", true,
                                                    "(process %1 ran before this computer started again)"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
