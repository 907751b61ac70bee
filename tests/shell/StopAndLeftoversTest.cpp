// "tandrel -x" asked to stop where it waits (for another run's lock, for the spooler), killed
// while it prints into a port, and printing into a port whose disk is full: a stop ends the job
// after the step it is in with exit status 2, saying what was handed over, unless the program was
// started with the signal ignored; what a killed run staged beside a port is removed by the next
// run; a port that cannot take the output takes the printer's pages back. In every case the
// counter kept beside the label (serial.dvv) moves on only by values that were handed over.
#include "shell/JobFilePrint.h"
#include "support/AnotherAccount.h"
#include "support/Prerequisites.h"
#include "support/SmallDisk.h"
#include "support/Waits.h"

#include <QDirIterator>
#include <QLockFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

class StopAndLeftovers : public JobFilePrint {
protected:
  // Starts "tandrel -x" on the job with its state folder in the home folder and the environment
  // of extra added.
  void start(const QString& job, const QProcessEnvironment& extra = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state());
    for (const QString& key : extra.keys())
      environment.insert(key, extra.value(key));
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(TANDREL_PROGRAM_PATH), {QStringLiteral("-x"), job});
    ASSERT_TRUE(run.waitForStarted());
  }
  // Waits until the run has reached the point, then sends it the signal; false when it ended first.
  bool signalAt(const std::function<bool()>& reached, int signal) {
    if (!WaitUntilOrEnded(run, reached, kOutsideWaitMs) || run.state() != QProcess::Running)
      return false;
    ::kill(static_cast<pid_t>(run.processId()), signal);
    return true;
  }
  // The run's end: its exit status (-1 when a signal ended it) and its standard error.
  int finish(QString& err) {
    EXPECT_TRUE(run.waitForFinished(60000));
    err = QString::fromLocal8Bit(run.readAllStandardError());
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
  }
  QString state() const { return home.filePath(QStringLiteral("state")); }
  QString printed() const { return state() + QStringLiteral("/printer-output"); }
  static QStringList pageImages(const QString& folder) {
    QStringList left;
    for (QDirIterator it(folder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
      left << it.next();
    return left;
  }
  // The hidden files beside a port named name.
  QStringList stagedBeside(const QString& name) const {
    return QDir(home.path()).entryList({QLatin1Char('.') + name + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
  }

  QProcess run;
};

// Another run holds the label's counters, of this account or (in a shared folder) of another: a
// stop asked for while this one waits for them ends it at once. Nothing is printed, the line names
// the lock and says that the program was asked to stop while it waited for it (not that the label
// is printing elsewhere, nor that the printer failed), and the lines after it do not run.
struct LockOwner {
  const char* name;
  bool anotherAccount;
};

// Tells whether any program has opened the file since the watch began (inotify).
class FileOpenings {
public:
  explicit FileOpenings(const QString& path) : watch_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    EXPECT_GE(inotify_add_watch(watch_, QFile::encodeName(path).constData(), IN_OPEN), 0) << std::strerror(errno);
  }
  ~FileOpenings() { ::close(watch_); }
  FileOpenings(const FileOpenings&) = delete;
  FileOpenings& operator=(const FileOpenings&) = delete;
  bool Seen() const {
    pollfd event{watch_, POLLIN, 0};
    return ::poll(&event, 1, 0) == 1;
  }

private:
  int watch_;
};

class StoppedWaiting : public StopAndLeftovers, public ::testing::WithParamInterface<LockOwner> {};

TEST_P(StoppedWaiting, AStopWhileWaitingForAnotherRunsLockEndsTheJob) {
  saveSerialLabel();
  const QByteArray saved = serialValues();
  const QString lock = home.filePath("serial.dvv.lock");
  QLockFile elsewhere(lock);
  ASSERT_TRUE(elsewhere.tryLock(0));
  if (GetParam().anotherAccount)
    GIVE_TO_ANOTHER_ACCOUNT(lock);
  // The run opens the lock file only to read who holds it, once it has found the lock held.
  const FileOpenings lockRead(lock);
  const QString after = home.filePath("after");
  start(writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT 2"),
                  QStringLiteral("CREATEFILE \"%1\"").arg(after)},
                 QStringLiteral("serial.lbl")));
  ASSERT_TRUE(signalAt([&] { return lockRead.Seen(); }, SIGTERM));
  QString err;
  EXPECT_EQ(finish(err), JobFileOutcome::kExitLineFailed) << err.toStdString();
  for (const QString& part : {QStringLiteral("SIGTERM"), QStringLiteral("%1 is held by").arg(lock),
                              QStringLiteral("the run was asked to stop while it waited for another run to let go of its counters")})
    EXPECT_TRUE(err.contains(part)) << part.toStdString() << " is not in " << err.toStdString();
  for (const QString& part : {QStringLiteral("printing elsewhere"), QStringLiteral("reported an error")})
    EXPECT_FALSE(err.contains(part)) << err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(after));
  EXPECT_EQ(pageImages(printed()), QStringList());
  EXPECT_EQ(serialValues(), saved);
}

INSTANTIATE_TEST_SUITE_P(Owners, StoppedWaiting,
                         ::testing::Values(LockOwner{"ThisAccount", false}, LockOwner{"AnotherAccount", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop signal the program was started with ignored stays ignored: "nohup tandrel -x" outlives
// the terminal it was started from (SIGHUP), a job a script starts in the background outlives a
// Ctrl+C (SIGINT). The signal comes while the run waits for another run's lock; once the lock is
// free the run prints, every line runs, the job ends with 0 and the counter moves on by the labels
// printed.
struct IgnoredSignalCase {
  const char* name;
  int signal;
};

class IgnoredAtStart : public StopAndLeftovers, public ::testing::WithParamInterface<IgnoredSignalCase> {};

TEST_P(IgnoredAtStart, StaysIgnoredAndTheJobRunsToItsEnd) {
  saveSerialLabel();
  QLockFile elsewhere(home.filePath("serial.dvv.lock"));
  ASSERT_TRUE(elsewhere.tryLock(0));
  const QString started = home.filePath("started"), after = home.filePath("after");
  const int ignored = GetParam().signal;
  run.setChildProcessModifier([ignored] { std::signal(ignored, SIG_IGN); });
  start(writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("CREATEFILE \"%1\"").arg(started),
                  QStringLiteral("PRINT 2"), QStringLiteral("CREATEFILE \"%1\"").arg(after)},
                 QStringLiteral("serial.lbl")));
  ASSERT_TRUE(signalAt([&] { return QFileInfo::exists(started); }, ignored));
  elsewhere.unlock();
  QString err;
  EXPECT_EQ(finish(err), 0) << err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(after));
  EXPECT_EQ(printedValues(state()), (QStringList{QStringLiteral("0001"), QStringLiteral("0002")}));
  EXPECT_EQ(serialValue(), "0003") << serialValues().constData();
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredAtStart,
                         ::testing::Values(IgnoredSignalCase{"HangUpUnderNohup", SIGHUP},
                                           IgnoredSignalCase{"InterruptInTheBackground", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

// A job held on a stopped CUPS queue: the stop asked for while the program waits for the spooler
// ends that wait. The spooler has the labels, so their values are given out and the run says so;
// the lines after the print do not run and the job ends with status 2.
TEST_F(StopAndLeftovers, AStopWhileTheSpoolerHoldsTheJobEndsTheJobAfterIt) {
  privatecups::Server cups;
  if (const QString reason = cups.Start(); !reason.isEmpty())
    NOT_AVAILABLE(reason);
  QString error;
  ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
  ASSERT_TRUE(CupsCommand(QStringLiteral("/usr/sbin/cupsdisable"), {privatecups::kPrinter}, cups, &error))
      << error.toStdString();
  saveSerialLabel();
  const QString after = home.filePath("after");
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("CUPS_SERVER"), cups.socket());
  start(writeJob({QStringLiteral("PRINTER \"%1\"").arg(privatecups::kPrinter), QStringLiteral("PRINT 2"),
                  QStringLiteral("CREATEFILE \"%1\"").arg(after)},
                 QStringLiteral("serial.lbl")),
        environment);
  ASSERT_TRUE(signalAt([] { return privatecups::ActiveJobs() > 0; }, SIGTERM));
  QString err;
  EXPECT_EQ(finish(err), JobFileOutcome::kExitLineFailed) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("was handed to %1 but has not printed yet").arg(privatecups::kPrinter)))
      << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("run.job:3: stopped by SIGTERM after this line was done"))) << err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(after));
  EXPECT_EQ(serialValue(), "0003") << serialValues().constData();
  EXPECT_TRUE(CupsCommand(QStringLiteral("/usr/bin/cancel"), {QStringLiteral("-a"), privatecups::kPrinter}, cups, &error))
      << error.toStdString();
}

// A run killed while it prints a long job into a port leaves its output staged beside the port;
// the next run that prints into the port removes it, and leaves nothing hidden there itself.
TEST_F(StopAndLeftovers, WhatAKilledRunStagedBesideThePortIsRemovedByTheNext) {
  saveSerialLabel();
  const QString port = home.filePath("long.prn");
  const QString printer = QStringLiteral("PRINTER \"Tandrel Thermal 203\"");
  start(writeJob({printer, QStringLiteral("PORT \"%1\"").arg(port), QStringLiteral("PRINT 100000")}, QStringLiteral("serial.lbl")));
  ASSERT_TRUE(signalAt([&] { return pageImages(printed()).size() >= 3; }, SIGKILL));
  QString err;
  EXPECT_EQ(finish(err), -1) << err.toStdString();
  ASSERT_EQ(stagedBeside(QStringLiteral("long.prn")).size(), 1);

  const ProgramRun next =
      RunJobProgram(writeJob({printer, QStringLiteral("PORT \"%1\"").arg(port), QStringLiteral("PRINT 1")}, QStringLiteral("serial.lbl")),
                    home.filePath("next"));
  EXPECT_EQ(next.status, 0) << next.err.toStdString();
  EXPECT_GT(QFileInfo(port).size(), 0);
  EXPECT_EQ(stagedBeside(QStringLiteral("long.prn")), QStringList());
}

// The port's disk fills up while the printer's job stream goes to it: the line fails naming the
// file, the printer takes back the pages it had written and its log ends the document it took
// back, and the counter stands.
TEST_F(StopAndLeftovers, APortWhoseDiskIsFullTakesThePagesBack) {
  saveSerialLabel();
  const QByteArray saved = serialValues();
  const QString port = home.filePath("full.prn");
  JobFileOutcome outcome;
  {
    // Room for a few pages of the job stream (about 50 KB a page), and for every page image.
    const FileSizeLimit full(200 * 1024);
    outcome = application.AutoPrint(writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""),
                                              QStringLiteral("PORT \"%1\"").arg(port), QStringLiteral("PRINT 10")},
                                             QStringLiteral("serial.lbl")),
                                    PrintAutomatic);
  }
  EXPECT_EQ(outcome.ExitStatus(), JobFileOutcome::kExitLineFailed);
  EXPECT_EQ(outcome.line, 4);
  EXPECT_TRUE(outcome.report.contains(QStringLiteral("cannot be written"))) << outcome.report.toStdString();
  EXPECT_EQ(pageImages(output()), QStringList());
  const QStringList log = escapeLog();
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log.last().startsWith(QStringLiteral("TakeBackDoc "))) << log.join('\n').toStdString();
  EXPECT_FALSE(QFileInfo::exists(port));
  EXPECT_EQ(stagedBeside(QStringLiteral("full.prn")), QStringList());
  EXPECT_EQ(serialValues(), saved);
}

// The same through the program, on a disk that is really full (ENOSPC): the line names the port's
// file and the system's reason, and the port's disk keeps nothing of the print.
TEST_F(StopAndLeftovers, APortOnAFullDiskIsNamed) {
  if (const QString unavailable = SmallDiskUnavailable(); !unavailable.isEmpty())
    NOT_AVAILABLE(unavailable);
  saveSerialLabel();
  const QByteArray saved = serialValues();
  const QString disk = home.filePath("disk");
  ASSERT_TRUE(QDir().mkpath(disk));
  const QString port = disk + QStringLiteral("/full.prn");
  const QString job = writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PORT \"%1\"").arg(port),
                                QStringLiteral("PRINT 10")},
                               QStringLiteral("serial.lbl"));
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state());
  // Room for a page or two of the job stream (about 50 KB a page).
  const ProgramRun run = RunProgramOnSmallDisk(disk, 64, {QStringLiteral("-x"), job}, environment);
  EXPECT_EQ(run.status, JobFileOutcome::kExitLineFailed) << run.err.toStdString();
  for (const QString& part : {port, QString::fromLocal8Bit(std::strerror(ENOSPC))})
    EXPECT_TRUE(run.err.contains(part)) << part.toStdString() << " is not in " << run.err.toStdString();
  EXPECT_EQ(pageImages(printed()), QStringList());
  EXPECT_EQ(serialValues(), saved);
}

}  // namespace
