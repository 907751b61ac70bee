// "tandrel -x" on a label whose counter keeps its last value beside it (serial.dvv): where the
// folder or the file cannot keep the counter, the print is refused before anything is printed and
// says which label, which folder and why, also for two runs at once; a run killed in the middle of
// its pages leaves a gap in the counter and never a value that the next run prints again.
#include "shell/JobFilePrint.h"

#include "support/ReadOnlyPath.h"

#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

class KeptCounters : public JobFilePrint {
protected:
  // Starts "tandrel -x job" printing into the state folder.
  static void start(QProcess& run, const QString& job, const QString& state) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
    StartJobProgram(run, job, environment);
  }
  // A job printing labels of serial.lbl.
  QString serialJob(int labels) {
    return writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT %1").arg(labels)},
                    QStringLiteral("serial.lbl"));
  }

  // Output goes outside the label's folder, which a test may make read-only.
  QTemporaryDir states;
};

// What cannot keep the counter, made read-only also for the superuser: the label's folder (no lock
// and no file can be made there), or the .dvv itself (as another user's file in a sticky shared
// folder, which this user can read but not replace).
struct Unkept {
  const char* name;
  bool folder;
  const char* file;
  int reason;  // the system's error, in the words of the user's locale
};

class UnkeptCounters : public KeptCounters, public ::testing::WithParamInterface<Unkept> {};

TEST_P(UnkeptCounters, TwoRunsAtOnceAreRefusedBeforeAnythingPrints) {
  const Unkept& row = GetParam();
  saveSerialLabel();
  const QString job = serialJob(5);
  // A first run keeps the counter beside the label.
  ASSERT_EQ(RunJobProgram(job, states.filePath("first")).status, 0);
  const QByteArray kept = serialValues();
  ASSERT_EQ(serialValue(), "0006");

  const ReadOnlyPath readOnly(row.folder ? home.path() : home.filePath("serial.dvv"));
  QProcess one, two;
  start(one, job, states.filePath("one"));
  start(two, job, states.filePath("two"));
  for (const auto& [run, state] : {std::pair{&one, states.filePath("one")}, {&two, states.filePath("two")}}) {
    ASSERT_TRUE(run->waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(run->readAllStandardError());
    EXPECT_EQ(run->exitCode(), JobFileOutcome::kExitLineFailed) << err.toStdString();
    // The label, the folder and the system's reason.
    EXPECT_TRUE(err.contains(QStringLiteral("cannot be kept"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("%1 (folder %2, %3: %4)")
                                 .arg(home.filePath("serial.lbl"), home.path(), QLatin1String(row.file),
                                      QString::fromLocal8Bit(std::strerror(row.reason)))))
        << err.toStdString();
    EXPECT_TRUE(pageFiles(state + QStringLiteral("/printer-output")).isEmpty()) << "a refused run printed";
    EXPECT_TRUE(escapeLog(state + QStringLiteral("/printer-output")).filter(QStringLiteral("StartDoc")).isEmpty())
        << "a refused run began a document";
  }
  EXPECT_EQ(serialValues(), kept);
}

INSTANTIATE_TEST_SUITE_P(Places, UnkeptCounters,
                         ::testing::Values(Unkept{"ReadOnlyFolder", true, "serial.dvv.lock", EPERM},
                                           Unkept{"AFileItCannotReplace", false, "serial.dvv", EPERM}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run killed (kill -9) while its pages go to the printer: the next run goes on after every value
// the killed run may have printed, leaving a gap, and the counter stands after both. The killed
// run's pages carry its serials in order: its first and its last logged page are read back (a page
// written after the last log line may stand beyond it), the next run's pages all.
TEST_F(KeptCounters, ARunKilledMidPrintLeavesAGapAndNoRepeat) {
  REQUIRE_TOOL("zbarimg");
  saveSerialLabel();
  const QString killedState = states.filePath("killed");
  const QString killedPages = killedState + QStringLiteral("/printer-output");
  QProcess killed;
  start(killed, serialJob(2000), killedState);
  ASSERT_TRUE(killed.waitForStarted());
  // Killed once its log names some pages: an image may be out before its log line.
  while (pageFiles(killedPages).size() < 8 && killed.state() == QProcess::Running)
    QThread::msleep(5);
  ASSERT_EQ(killed.state(), QProcess::Running) << "the run ended before it was killed";
  ::kill(static_cast<pid_t>(killed.processId()), SIGKILL);
  ASSERT_TRUE(killed.waitForFinished(30000));
  const QStringList logged = pageFiles(killedPages);
  ASSERT_GE(logged.size(), 8);
  ASSERT_LT(logged.size(), 2000);
  EXPECT_EQ(Symbols(logged.first()), "0001");
  const QString last = Symbols(logged.last());
  EXPECT_EQ(last.toInt(), logged.size());
  // The lock the killed run left names a process that has ended: the next run takes it over.
  EXPECT_TRUE(QFileInfo::exists(home.filePath("serial.dvv.lock")));

  const QString nextState = states.filePath("next");
  const ProgramRun next = RunJobProgram(serialJob(3), nextState);
  ASSERT_EQ(next.status, 0) << next.err.toStdString();
  const QStringList after = printedValues(nextState);
  ASSERT_EQ(after.size(), 3);
  const int first = after.first().toInt();
  EXPECT_GT(first, last.toInt() + 1) << "the next run printed a value the killed run may have printed";
  EXPECT_EQ(after, (QStringList{QStringLiteral("%1").arg(first, 4, 10, QLatin1Char('0')),
                                QStringLiteral("%1").arg(first + 1, 4, 10, QLatin1Char('0')),
                                QStringLiteral("%1").arg(first + 2, 4, 10, QLatin1Char('0'))}));
  EXPECT_EQ(serialValue(), QStringLiteral("%1").arg(first + 3, 4, 10, QLatin1Char('0')).toLatin1());
}

}  // namespace
