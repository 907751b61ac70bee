// What the program asks the spooler, counted in the request log of a private CUPS server that the
// program reaches as its server: a job on the label printer, whose output never goes through CUPS,
// asks it nothing at all, from the start of the program to its end.

#include "support/PrivateCups.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SpoolerRequests, AJobOnTheLabelPrinterAsksTheSpoolerNothing) {
  privatecups::Server cups;
  if (const QString reason = cups.Start(); !reason.isEmpty())
    GTEST_SKIP() << "no private cupsd: " << reason.toStdString();
  QString error;
  ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
  QTemporaryDir dir;
  const QString job = dir.filePath(QStringLiteral("run.job"));
  QFile jobFile(job);
  ASSERT_TRUE(jobFile.open(QIODevice::WriteOnly));
  jobFile.write("LABEL \"" TANDREL_SOURCE_DIR "/data/labels/sample.lbl\"\nPRINT 3\n");
  jobFile.close();
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("CUPS_SERVER"), cups.socket());
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), dir.filePath(QStringLiteral("state")));

  const qsizetype before = cups.requests().size();
  const ProgramRun run = RunProgram({QStringLiteral("-x"), job}, environment);
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(cups.requests().mid(before), QStringList()) << "the requests the job made";
}

}  // namespace
