// What a job run as `tandrel -x` asks the spooler, counted in the request log of a private CUPS
// server that the program reaches as its server, from the start of the program to its end: a job on
// the program's own label printer, whose output never goes through CUPS, asks it nothing; a job on a
// CUPS queue asks for the server's printers, its default printer and about its queue once, and then
// only hands the queue its pages and follows the job. So does such a run in this process on a
// machine slower than the lifetime of the spooler's answers.

#include "shell/JobFilePrint.h"
#include "support/MachineSettings.h"
#include "support/PrintedPages.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"
#include "support/SpoolerWaitForPrinting.h"
#include "support/SteppedClock.h"
#include "support/SymbolDecoder.h"
#include "support/Waits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using printedpages::Symbols;

class SpoolerRequests : public ::testing::Test {
protected:
  void SetUp() override {
    if (const QString reason = cups.StartOwn(); !reason.isEmpty())
      NOT_AVAILABLE(reason);
    QString error;
    ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
    // The queue is the server's default: a question about the default printer reaches the server.
    ASSERT_TRUE(privatecups::SetDefaultPrinter(cups.socket(), &error)) << error.toStdString();
    // The server logs a request once it has answered it: a run counts the requests after this one.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !cups.requests().filter(QStringLiteral("CUPS-Set-Default")).isEmpty(); }, kOutsideWaitMs))
        << cups.requests().join(QLatin1Char('\n')).toStdString();
  }

  // Runs the sample label's job of those lines with the private server as the program's spooler;
  // the requests the server answered during the run.
  QStringList runJob(const QStringList& lines) {
    const QString job = dir.filePath(QStringLiteral("run.job"));
    QFile jobFile(job);
    EXPECT_TRUE(jobFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    jobFile.write(QStringLiteral("LABEL \"%1\"\n%2\n").arg(QStringLiteral(TANDREL_SOURCE_DIR "/data/labels/sample.lbl"),
                                                           lines.join(QLatin1Char('\n')))
                      .toUtf8());
    jobFile.close();
    // The run follows the job until the queue has printed it, however slow the machine.
    EXPECT_TRUE(WriteMachineSettings(dir.filePath(QStringLiteral("machine")), {{QStringLiteral("SpoolerJobWait"), 3600000}}));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("CUPS_SERVER"), cups.socket());
    environment.insert(QStringLiteral("TANDREL_USER_CONFIG_DIR"), dir.filePath(QStringLiteral("user")));
    environment.insert(QStringLiteral("TANDREL_MACHINE_CONFIG_DIR"), dir.filePath(QStringLiteral("machine")));
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), dir.filePath(QStringLiteral("state")));
    const qsizetype before = cups.requests().size();
    const ProgramRun run = RunProgram({QStringLiteral("-x"), job}, environment);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return cups.requests().mid(before);
  }

  privatecups::Server cups;
  const privatecups::CasePdfs pdfs;
  QTemporaryDir dir;
};

TEST_F(SpoolerRequests, AJobOnTheLabelPrinterAsksTheSpoolerNothing) {
  REQUIRE_TOOL("zbarimg");
  const QStringList requests = runJob({QStringLiteral("PRINT 2")});
  EXPECT_EQ(requests, QStringList()) << "the requests the job made";
  const QStringList pages = printedpages::PageFiles(dir.filePath(QStringLiteral("state/printer-output")));
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(Symbols(pages.first()), QStringLiteral("000001"));
  EXPECT_EQ(Symbols(pages.last()), QStringLiteral("000002"));
}

TEST_F(SpoolerRequests, AJobOnAQueueAsksAboutItOnce) {
  REQUIRE_TOOL("pdftoppm");
  REQUIRE_TOOL("zbarimg");
  const QStringList requests =
      runJob({QStringLiteral("PRINTER \"%1\"").arg(privatecups::kPrinter), pdfs.jobNameLine(), QStringLiteral("PRINT 2")});
  std::map<QString, int> asked = privatecups::Server::Operations(requests);
  asked.erase(QStringLiteral("Get-Job-Attributes"));  // following the job until the queue has printed it
  const std::map<QString, int> once{{QStringLiteral("CUPS-Get-Default"), 1},
                                    {QStringLiteral("CUPS-Get-Printers"), 1},
                                    {QStringLiteral("Get-Printer-Attributes"), 1},
                                    {QStringLiteral("Create-Job"), 1},
                                    {QStringLiteral("Send-Document"), 1}};
  EXPECT_EQ(asked, once) << requests.join('\n').toStdString();
  const QString printed = pdfs.printed();
  ASSERT_FALSE(printed.isEmpty()) << cups.errorLog().toStdString();
  const QStringList pages = printedpages::PdfPages(printed, dir.filePath(QStringLiteral("queue")));
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(Symbols(pages.first()), QStringLiteral("000001"));
  EXPECT_EQ(Symbols(pages.last()), QStringLiteral("000002"));
}

// Every reading of the program's clock comes the answers' lifetime after the one before, so that
// answers kept by their age alone would be asked for again at every question. The run asks about its
// queue once all the same, from the answers it asked for: those asked before it had aged out.
using SlowSpoolerRequests = SpoolerJobs;

TEST_F(SlowSpoolerRequests, AJobOnAQueueAsksAboutItOnceHoweverSlowItRuns) {
  const SpoolerWaitForPrinting waitForPrinting;
  startServer(QString(), true);
  if (IsSkipped() || HasFatalFailure())
    return;
  Spooler::addSource(std::make_shared<CupsPrinters>());
  const qsizetype before = cups.requests().size();
  ASSERT_TRUE(Spooler::OpenPrinter(privatecups::kPrinter));
  const RacingClock clock(CupsPrinters::kAnswerLifetimeMs);
  const JobFileOutcome run = application.AutoPrint(
      writeJob({QStringLiteral("PRINTER \"%1\"").arg(privatecups::kPrinter), pdfs.jobNameLine(), QStringLiteral("PRINT 2")},
               QStringLiteral("serial.lbl")),
      PrintAutomatic);
  ASSERT_EQ(run.ExitStatus(), JobFileOutcome::kExitCompleted) << run.Describe("run.job").toStdString();
  const QStringList requests = cups.requests().mid(before);
  std::map<QString, int> asked = privatecups::Server::Operations(requests);
  asked.erase(QStringLiteral("Get-Job-Attributes"));
  // The queue asked about once before the run and once in it.
  const std::map<QString, int> once{{QStringLiteral("CUPS-Get-Default"), 2},
                                    {QStringLiteral("CUPS-Get-Printers"), 2},
                                    {QStringLiteral("Get-Printer-Attributes"), 2},
                                    {QStringLiteral("Create-Job"), 1},
                                    {QStringLiteral("Send-Document"), 1}};
  EXPECT_EQ(asked, once) << requests.join('\n').toStdString();
  EXPECT_FALSE(pdfs.printed().isEmpty()) << cups.errorLog().toStdString();
}

}  // namespace
