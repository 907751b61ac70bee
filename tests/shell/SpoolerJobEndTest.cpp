// A job file's print on a CUPS queue counts as printed only when the spooler has printed it: a
// queue deleted while its job waits fails the line, and the counter kept beside the label stands;
// a job the stopped queue still holds when the print stops waiting is handed over, not printed,
// and "tandrel -x" says so on standard error, naming the stopped queue.
#include "shell/JobFilePrint.h"
#include "support/Prerequisites.h"

#include <QElapsedTimer>
#include <QThread>

#include <thread>

namespace {

class SpoolerJobEnd : public JobFilePrint {
protected:
  void SetUp() override {
    JobFilePrint::SetUp();
    if (const QString reason = cups.Start(); !reason.isEmpty())
      NOT_AVAILABLE(reason);
    QString error;
    ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
    for (const QString& old : privatecups::PdfFolder().entryList({QStringLiteral("serial*.pdf")}, QDir::Files))
      QFile::remove(privatecups::PdfFolder().filePath(old));
    saveSerialLabel();
    QString stopped;
    // The queue takes jobs and keeps them waiting.
    ASSERT_TRUE(CupsCommand(QStringLiteral("/usr/sbin/cupsdisable"), {privatecups::kPrinter}, cups, &stopped))
        << stopped.toStdString();
  }

  privatecups::Server cups;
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
  const JobFileOutcome run = application.AutoPrint(
      writeJob({QStringLiteral("PRINTER \"%1\"").arg(privatecups::kPrinter), QStringLiteral("PRINT 3")}, QStringLiteral("serial.lbl")),
      PrintAutomatic);
  deleter.join();
  EXPECT_EQ(run.ExitStatus(), JobFileOutcome::kExitLineFailed);
  EXPECT_EQ(run.line, 3);
  EXPECT_TRUE(run.report.contains(QStringLiteral("was deleted before job"))) << run.report.toStdString();
  EXPECT_EQ(serialValue(), saved);
  EXPECT_EQ(privatecups::PdfFolder().entryList({QStringLiteral("serial*.pdf")}, QDir::Files), QStringList());
}

TEST_F(SpoolerJobEnd, AJobOnAStoppedQueueIsHandedOverNotPrinted) {
  const QString job =
      writeJob({QStringLiteral("PRINTER \"%1\"").arg(privatecups::kPrinter), QStringLiteral("PRINT 2")}, QStringLiteral("serial.lbl"));
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("CUPS_SERVER"), cups.socket());
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), home.filePath("state"));
  const ProgramRun run = RunProgram({QStringLiteral("-x"), job}, environment);
  // The spooler has the labels: their values are given out, and the run says they are not on paper.
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("has not printed yet: the queue %1 is stopped").arg(privatecups::kPrinter)))
      << run.err.toStdString();
  EXPECT_EQ(serialValue(), "0003") << serialValues().constData();
  EXPECT_EQ(privatecups::ActiveJobs(), 1);
  QString error;
  EXPECT_TRUE(CupsCommand(QStringLiteral("/usr/bin/cancel"), {QStringLiteral("-a"), privatecups::kPrinter}, cups, &error))
      << error.toStdString();
}

}  // namespace
