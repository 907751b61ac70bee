// What a job file's print leaves at its port and on the printer when it ends otherwise than well:
// the label sets of one line go into the port as one output; a port the output cannot reach takes
// the printer's pages back; a signal to end the program stops a long print as Cancel does. In
// every case the counter kept beside the label (serial.dvv) stands where the labels that reached
// their target leave it.
#include "shell/JobFilePrint.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>

namespace {

class PortOutput : public JobFilePrint {
protected:
  // The page images left in the printer's output folder.
  static QStringList pageImagesLeft(const QString& folder = output()) {
    QStringList left;
    for (QDirIterator it(folder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
      left << it.next();
    return left;
  }
  static QStringList printedValues(const QString& folder = output()) {
    QStringList values;
    for (const QString& page : pageFiles(folder))
      values << Symbols(page);
    return values;
  }
};

// Three label sets of two labels each, printed into a port file: the file holds all three sets,
// and the counter moves on by the six values they gave out, each once.
TEST_F(PortOutput, TheLabelSetsOfOneLineGoIntoThePortAsOneOutput) {
  REQUIRE_TOOL("zbarimg");
  saveSerialLabel();
  const QString once = home.filePath("once.prn");
  const QString sets = home.filePath("sets.prn");
  const QString printer = QStringLiteral("PRINTER \"Tandrel Thermal 203\"");
  JobFileOutcome run = application.AutoPrint(
      writeJob({printer, QStringLiteral("PORT \"%1\"").arg(once), QStringLiteral("PRINT 2")}, QStringLiteral("serial.lbl")),
      PrintAutomatic);
  ASSERT_EQ(run.ExitStatus(), JobFileOutcome::kExitCompleted) << run.Describe("run.job").toStdString();
  ASSERT_EQ(serialValue(), "0003");
  QDir(output()).removeRecursively();

  run = application.AutoPrint(
      writeJob({printer, QStringLiteral("PORT \"%1\"").arg(sets), QStringLiteral("PRINT 2,0,1,3")}, QStringLiteral("serial.lbl")),
      PrintAutomatic);
  ASSERT_EQ(run.ExitStatus(), JobFileOutcome::kExitCompleted) << run.Describe("run.job").toStdString();
  EXPECT_EQ(printedValues(), (QStringList{QStringLiteral("0003"), QStringLiteral("0004"), QStringLiteral("0005"),
                                          QStringLiteral("0006"), QStringLiteral("0007"), QStringLiteral("0008")}));
  EXPECT_EQ(QFileInfo(sets).size(), 3 * QFileInfo(once).size());
  EXPECT_EQ(serialValue(), "0009") << serialValues().constData();
  // Nothing staged is left beside the port.
  EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral(".sets.prn*")}, QDir::Files | QDir::Hidden), QStringList());
}

// A port whose folder is missing takes no output: the line fails with the reason, the printer
// takes back the pages it had printed, its log ends the document it took back, and the counter
// stands.
TEST_F(PortOutput, AnOutputThatDoesNotReachThePortTakesThePagesBack) {
  saveSerialLabel();
  const QByteArray saved = serialValues();
  const QString job = writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""),
                                QStringLiteral("PORT \"%1\"").arg(home.filePath("missing/out.prn")), QStringLiteral("PRINT 3")},
                               QStringLiteral("serial.lbl"));
  const JobFileOutcome run = application.AutoPrint(job, PrintAutomatic);
  EXPECT_EQ(run.ExitStatus(), JobFileOutcome::kExitLineFailed);
  EXPECT_EQ(run.line, 4);
  EXPECT_TRUE(run.report.contains(home.filePath("missing/out.prn"))) << run.report.toStdString();
  EXPECT_EQ(pageImagesLeft(), QStringList());
  const QStringList log = escapeLog();
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log.last().startsWith(QStringLiteral("TakeBackDoc "))) << log.join('\n').toStdString();
  EXPECT_EQ(serialValues(), saved);
}

// SIGTERM, Ctrl+C (SIGINT), a dropped terminal or ssh connection (SIGHUP) or SIGQUIT while
// "tandrel -x" prints a long run into a port: the print stops as Cancel does. The program ends with the failed line's status and says why; the port, the staged
// output beside it, the temporary folder, the printer's pages and the counter are as before.
struct StopSignalCase {
  const char* name;
  int signal;
};

class StoppedPrint : public PortOutput, public ::testing::WithParamInterface<StopSignalCase> {};

TEST_P(StoppedPrint, StopsAsCancelDoes) {
  saveSerialLabel();
  const QByteArray saved = serialValues();
  const QString port = home.filePath("long.prn");
  const QString job = writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PORT \"%1\"").arg(port),
                                QStringLiteral("PRINT 100000")},
                               QStringLiteral("serial.lbl"));
  const QString state = home.filePath("state");
  const QString temporary = home.filePath("tmp");
  ASSERT_TRUE(QDir().mkpath(temporary));
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
  environment.insert(QStringLiteral("TMPDIR"), temporary);
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath("runtime"));
  run.setProcessEnvironment(environment);
  run.start(QStringLiteral(TANDREL_PROGRAM_PATH), {QStringLiteral("-x"), job});
  ASSERT_TRUE(run.waitForStarted());
  // Once some pages are out, the signal.
  const QString printed = state + QStringLiteral("/printer-output");
  QElapsedTimer waited;
  waited.start();
  while (pageImagesLeft(printed).size() < 3 && waited.elapsed() < 60000 && run.state() == QProcess::Running)
    QThread::msleep(50);
  ASSERT_EQ(run.state(), QProcess::Running) << run.readAllStandardError().toStdString();
  ASSERT_GE(pageImagesLeft(printed).size(), 3);
  ::kill(static_cast<pid_t>(run.processId()), GetParam().signal);
  ASSERT_TRUE(run.waitForFinished(60000));

  const QString err = QString::fromLocal8Bit(run.readAllStandardError());
  ASSERT_EQ(run.exitStatus(), QProcess::NormalExit) << err.toStdString();
  EXPECT_EQ(run.exitCode(), JobFileOutcome::kExitLineFailed) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("Printing was cancelled."))) << err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(port));
  EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral(".long.prn*")}, QDir::Files | QDir::Hidden), QStringList());
  EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  EXPECT_EQ(pageImagesLeft(printed), QStringList());
  // The printer's log ends the document it took back.
  const QStringList log = escapeLog(printed);
  EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^AbortDoc "))).size(), 1) << log.join('\n').toStdString();
  EXPECT_TRUE(log.filter(QRegularExpression(QStringLiteral("^EndDoc "))).isEmpty());
  EXPECT_EQ(serialValues(), saved);
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedPrint,
                         ::testing::Values(StopSignalCase{"Terminate", SIGTERM}, StopSignalCase{"Interrupt", SIGINT},
                                           StopSignalCase{"HangUp", SIGHUP}, StopSignalCase{"Quit", SIGQUIT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
