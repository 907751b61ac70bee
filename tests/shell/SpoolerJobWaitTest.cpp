// How long "tandrel -x" waits for the spooler to finish a job on a CUPS queue: no longer than the
// operator's machine-wide "SpoolerJobWait" allows, asking the spooler about the job at pauses that
// grow rather than at a fixed beat; and no longer than the job needs, however long the bound.
#include "shell/JobFilePrint.h"
#include "support/MachineSettings.h"

namespace {

class SpoolerJobWait : public JobFilePrint {
protected:
  void SetUp() override {
    JobFilePrint::SetUp();
    if (const QString reason = cups.StartOwn(); !reason.isEmpty())
      NOT_AVAILABLE(reason);
    REQUIRE_TOOL("zbarimg");
    QString error;
    ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
    saveSerialLabel();
  }

  // Runs the job printing two labels on the queue with "SpoolerJobWait" set to waitMs; the
  // requests the server answered during the run, by operation.
  std::map<QString, int> printTwo(int waitMs, ProgramRun& run) {
    const QString machine = home.filePath(QStringLiteral("machine"));
    EXPECT_TRUE(WriteMachineSettings(machine, {{QStringLiteral("SpoolerJobWait"), waitMs}}));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("CUPS_SERVER"), cups.socket());
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), home.filePath("state"));
    environment.insert(QStringLiteral("TANDREL_MACHINE_CONFIG_DIR"), machine);
    const qsizetype before = cups.requests().size();
    run = RunProgram({QStringLiteral("-x"), writeJob({QStringLiteral("PRINTER \"%1\"").arg(privatecups::kPrinter),
                                                      pdfs.jobNameLine(), QStringLiteral("PRINT 2")},
                                                     QStringLiteral("serial.lbl"))},
                     environment);
    return privatecups::Server::Operations(cups.requests().mid(before));
  }

  privatecups::Server cups;
};

// On a stopped queue the job is handed over once the bound has passed: at once for 0, after a few
// looks for 3 s, where a look every 100 ms would have asked about thirty times.
TEST_F(SpoolerJobWait, AJobOnAStoppedQueueIsHandedOverWhenTheOperatorsBoundHasPassed) {
  QString error;
  ASSERT_TRUE(CupsCommand(QStringLiteral("/usr/sbin/cupsdisable"), {privatecups::kPrinter}, cups, &error))
      << error.toStdString();
  const struct {
    int waitMs;
    int fewestLooks;
    int mostLooks;
  } cases[] = {{0, 1, 1}, {3000, 2, 14}};
  for (const auto& bound : cases) {
    SCOPED_TRACE(bound.waitMs);
    ProgramRun run;
    std::map<QString, int> asked = printTwo(bound.waitMs, run);
    EXPECT_EQ(run.status, JobFileOutcome::kExitHandedOver) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("has not printed yet: the queue %1 is stopped").arg(privatecups::kPrinter)))
        << run.err.toStdString();
    const int looks = asked[QStringLiteral("Get-Job-Attributes")];
    EXPECT_GE(looks, bound.fewestLooks);
    EXPECT_LE(looks, bound.mostLooks);
    EXPECT_EQ(asked[QStringLiteral("Get-Jobs")], 0);
  }
  EXPECT_EQ(privatecups::ActiveJobs(), 2);
  EXPECT_TRUE(CupsCommand(QStringLiteral("/usr/bin/cancel"), {QStringLiteral("-a"), privatecups::kPrinter}, cups, &error))
      << error.toStdString();
}

// With an hour's bound, a job the queue prints ends the run as soon as it printed: status 0, and
// the pages are the two labels.
TEST_F(SpoolerJobWait, AJobThatPrintsEndsTheWaitHoweverLongTheBound) {
  ProgramRun run;
  printTwo(3600000, run);
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  const QString printed = pdfs.printed();
  ASSERT_FALSE(printed.isEmpty()) << cups.errorLog().toStdString();
  QStringList values;
  for (const QString& page : PdfPages(printed, home.filePath(QStringLiteral("pages"))))
    values << Symbols(page);
  EXPECT_EQ(values, (QStringList{"0001", "0002"}));
}

}  // namespace
