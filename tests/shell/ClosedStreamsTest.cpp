// "tandrel" whose standard streams nobody reads: a pipe whose reader went away (`tandrel -x job
// 2>&1 | true`, a log reader that ended), under cron (no XDG_RUNTIME_DIR). Writing there never ends the run: it prints, its exit status is what it
// would have been, and the counter kept beside the label moves on by the labels printed.
#include "shell/JobFilePrint.h"

#include <unistd.h>

namespace {

// How the child's standard output and error reach nobody.
enum class Nobody { PipeOfErrors, PipeOfBoth };

// Runs in the child between fork and exec: only calls that are safe there.
void CutStreams(Nobody how) {
  int ends[2];
  if (::pipe(ends) != 0)
    return;
  ::close(ends[0]);
  ::dup2(ends[1], STDERR_FILENO);
  if (how == Nobody::PipeOfBoth)
    ::dup2(ends[1], STDOUT_FILENO);
  ::close(ends[1]);
}

struct StreamsCase {
  const char* name;
  Nobody how;
  // The job prints one label; with failingEnd a last line fails after it (its report goes to
  // standard error), or with help the program only answers --help.
  bool failingEnd;
  bool help;
  int status;
};

class ClosedStreams : public JobFilePrint, public ::testing::WithParamInterface<StreamsCase> {};

TEST_P(ClosedStreams, NeverEndTheRun) {
  REQUIRE_TOOL("zbarimg");
  const StreamsCase& row = GetParam();
  saveSerialLabel();
  QStringList lines{QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT 1")};
  if (row.failingEnd)
    lines << QStringLiteral("PRINTER \"No Such Printer\"");
  const QString job = writeJob(lines, QStringLiteral("serial.lbl"));
  const QString state = home.filePath("state");
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
  environment.insert(QStringLiteral("TMPDIR"), home.filePath("tmp"));
  ASSERT_TRUE(QDir().mkpath(home.filePath("tmp")));
  // As under cron: Qt's warning about it is the first line a run writes to standard error.
  environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  run.setProcessEnvironment(environment);
  const Nobody how = row.how;
  run.setChildProcessModifier([how] { CutStreams(how); });
  run.start(QStringLiteral(TANDREL_PROGRAM_PATH),
            row.help ? QStringList{QStringLiteral("--help")} : QStringList{QStringLiteral("-x"), job});
  ASSERT_TRUE(run.waitForFinished(120000));
  ASSERT_EQ(run.exitStatus(), QProcess::NormalExit) << "ended by signal";
  EXPECT_EQ(run.exitCode(), row.status);
  if (row.help)
    return;
  EXPECT_EQ(printedValues(state), QStringList{QStringLiteral("0001")});
  EXPECT_EQ(serialValue(), "0002") << serialValues().constData();
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ClosedStreams,
    ::testing::Values(StreamsCase{"ErrorsIntoAPipeNobodyReads", Nobody::PipeOfErrors, false, false, 0},
                      StreamsCase{"FailureIntoAPipeNobodyReads", Nobody::PipeOfBoth, true, false, JobFileOutcome::kExitLineFailed},
                      StreamsCase{"HelpIntoAPipeNobodyReads", Nobody::PipeOfBoth, false, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Without XDG_RUNTIME_DIR (cron, a service) a run that prints says nothing: Qt's warning that it
// made a runtime folder of its own is nothing an operator can act on.
using WithoutRuntimeFolder = JobFilePrint;

TEST_F(WithoutRuntimeFolder, ARunThatPrintsSaysNothing) {
  saveSerialLabel();
  const QString job = writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT 1")},
                               QStringLiteral("serial.lbl"));
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), home.filePath("state"));
  environment.insert(QStringLiteral("TMPDIR"), home.filePath("tmp"));
  ASSERT_TRUE(QDir().mkpath(home.filePath("tmp")));
  const ProgramRun run = RunProgram({QStringLiteral("-x"), job}, environment, QString(), {QStringLiteral("XDG_RUNTIME_DIR")});
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(run.err, QString());
}

}  // namespace
