// A job file's print on a CUPS queue counts as printed only when the spooler has printed it: a
// queue deleted while its job waits fails the line, and the counter kept beside the label stands;
// a job the stopped queue still holds when the print stops waiting is handed over, not printed,
// and "tandrel -x" says so on standard error, naming the stopped queue and its reason, and exits
// with 3; so does a job that a queue without job history drops once printed, whose values are
// never printed again.
#include "shell/JobFilePrint.h"
#include "support/Prerequisites.h"

#include <QElapsedTimer>
#include <QThread>

#include <thread>

namespace {

class SpoolerJobEnd : public SpoolerJobs {
protected:
  void SetUp() override {
    JobFilePrint::SetUp();
    startServer();
    if (IsSkipped() || HasFatalFailure())
      return;
    QString stopped;
    // The queue takes jobs and keeps them waiting, for the reason its operator gave.
    ASSERT_TRUE(CupsCommand(QStringLiteral("/usr/sbin/cupsdisable"),
                            {QStringLiteral("-r"), QStringLiteral("paper out"), privatecups::kPrinter}, cups, &stopped))
        << stopped.toStdString();
  }
};

TEST_F(SpoolerJobEnd, AQueueDeletedWhileItsJobWaitsFailsTheLine) {
  Spooler::addSource(std::make_shared<CupsPrinters>());
  const QByteArray saved = serialValue();
  // As soon as the job is in the queue, the queue goes, and the job with it.
  std::thread deleter([this] {
    // Each thread of libcups asks the server it was given.
    cupsSetServer(cups.socket().toLocal8Bit().constData());
    QElapsedTimer waited;
    waited.start();
    while (privatecups::ActiveJobs() == 0 && waited.elapsed() < 60000)
      QThread::msleep(20);
    QString error;
    EXPECT_TRUE(CupsCommand(privatecups::kLpadmin, {QStringLiteral("-x"), privatecups::kPrinter}, cups, &error))
        << error.toStdString();
  });
  const JobFileOutcome run =
      application.AutoPrint(writeJob({QStringLiteral("PRINTER \"%1\"").arg(privatecups::kPrinter), pdfs.jobNameLine(),
                                      QStringLiteral("PRINT 3")},
                                     QStringLiteral("serial.lbl")),
                            PrintAutomatic);
  deleter.join();
  EXPECT_EQ(run.ExitStatus(), JobFileOutcome::kExitLineFailed);
  EXPECT_EQ(run.line, 4);
  EXPECT_TRUE(run.report.contains(QStringLiteral("was deleted before job"))) << run.report.toStdString();
  EXPECT_EQ(serialValue(), saved);
  EXPECT_EQ(pdfs.present(), QStringList());
}

TEST_F(SpoolerJobEnd, AJobOnAStoppedQueueIsHandedOverNotPrinted) {
  const QString job =
      writeJob({QStringLiteral("PRINTER \"%1\"").arg(privatecups::kPrinter), QStringLiteral("PRINT 2")}, QStringLiteral("serial.lbl"));
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("CUPS_SERVER"), cups.socket());
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), home.filePath("state"));
  const ProgramRun run = RunProgram({QStringLiteral("-x"), job}, environment);
  // The spooler has the labels: their values are given out, and the run says they are not on paper,
  // with an exit status of its own.
  EXPECT_EQ(run.status, JobFileOutcome::kExitHandedOver) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("has not printed yet: the queue %1 is stopped (paper out).").arg(privatecups::kPrinter)))
      << run.err.toStdString();
  EXPECT_EQ(serialValue(), "0003") << serialValues().constData();
  EXPECT_EQ(privatecups::ActiveJobs(), 1);
  QString error;
  EXPECT_TRUE(CupsCommand(QStringLiteral("/usr/bin/cancel"), {QStringLiteral("-a"), privatecups::kPrinter}, cups, &error))
      << error.toStdString();
}

// A server that keeps no job history drops every completed job from its lists at once: the program
// cannot learn that the job printed, counts its values as given out and says so.
class SpoolerWithoutHistory : public SpoolerJobs {
protected:
  void SetUp() override {
    JobFilePrint::SetUp();
    startServer(QStringLiteral("PreserveJobHistory No\n"));
  }
  // Runs the job printing three labels of the label on the queue; the values of the pages the
  // queue printed for it.
  QStringList printThree(ProgramRun& run) {
    const QString job = writeJob(
        {QStringLiteral("PRINTER \"%1\"").arg(privatecups::kPrinter), pdfs.jobNameLine(), QStringLiteral("PRINT 3")},
        QStringLiteral("serial.lbl"));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("CUPS_SERVER"), cups.socket());
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), home.filePath("state"));
    run = RunProgram({QStringLiteral("-x"), job}, environment);
    const QString printed = pdfs.printed();
    EXPECT_FALSE(printed.isEmpty()) << cups.errorLog().toStdString();
    QStringList values;
    for (const QString& page : PdfPages(printed, home.filePath(QStringLiteral("pages-%1").arg(++rendered))))
      values << Symbols(page);
    QFile::remove(printed);
    return values;
  }

  int rendered = 0;
};

TEST_F(SpoolerWithoutHistory, APrintedJobIsHandedOverNotConfirmedAndItsValuesAreNotPrintedAgain) {
  REQUIRE_TOOL("zbarimg");
  ProgramRun first;
  EXPECT_EQ(printThree(first), (QStringList{"0001", "0002", "0003"}));
  EXPECT_EQ(first.status, JobFileOutcome::kExitHandedOver) << first.err.toStdString();
  EXPECT_TRUE(first.err.contains(QStringLiteral("was handed over to %1, not confirmed").arg(privatecups::kPrinter)))
      << first.err.toStdString();
  EXPECT_EQ(serialValue(), "0004");

  // The operator's rerun goes on.
  ProgramRun second;
  EXPECT_EQ(printThree(second), (QStringList{"0004", "0005", "0006"}));
  EXPECT_EQ(second.status, JobFileOutcome::kExitHandedOver) << second.err.toStdString();
  EXPECT_EQ(serialValue(), "0007");
}

}  // namespace
