// The program started as a user starts it, without a display: help, the version and an unknown
// switch ("-" or "/") are answered without a window, a start for automation without a bus to serve
// on fails, and a job run with -x ends with its status (0 done, 1 the job file cannot be read, 2 a
// line failed) and names the failing file and line on standard error.

#include "shell/CommandLineSwitches.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ExitCase {
  const char* name;
  // The job file's text (none when null: the arguments stand alone; "%src" in it is the source
  // folder); "%job" in the arguments is its path.
  const char* job;
  QStringList arguments;
  int status;
  // Text expected on standard output and on standard error ("%job" for the job's path).
  const char* out;
  const char* err;
  // The session bus address the program is started with; this process's when null.
  const char* bus = nullptr;
};

class ProgramExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ProgramExit, EndsWithItsStatus) {
  const ExitCase& c = GetParam();
  QTemporaryDir dir;
  const QString job = dir.filePath(QStringLiteral("run.job"));
  if (c.job) {
    QFile file(job);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(c.job).replace("%src", TANDREL_SOURCE_DIR));
  }
  QStringList arguments = c.arguments;
  arguments.replaceInStrings(QStringLiteral("%job"), job);
  QProcessEnvironment environment;
  if (c.bus)
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(c.bus).replace(QStringLiteral("%dir"), dir.path()));
  const ProgramRun run = RunProgram(arguments, environment);
  EXPECT_EQ(run.status, c.status) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.out))) << run.out.toStdString();
  const QString err = QString::fromUtf8(c.err).replace(QStringLiteral("%job"), job);
  EXPECT_TRUE(run.err.contains(err)) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Switches, ProgramExit,
    ::testing::Values(
        // Answered without a window.
        ExitCase{"Help", nullptr, {"--help"}, 0, "SESSIONSTART", ""},
        ExitCase{"ShortHelp", nullptr, {"-h"}, 0, "-x ", ""},
        ExitCase{"Version", nullptr, {"--version"}, 0, "Corvane", ""},
        ExitCase{"UnknownSwitch", nullptr, {"--frobnicate"}, 1, "", "tandrel --help"},
        ExitCase{"UnknownSlashSwitch", nullptr, {"/frobnicate"}, 1, "", "unknown switch \"/frobnicate\""},
        ExitCase{"UnknownSwitchAfterAKnownOne", nullptr, {"/silent", "-Q"}, 1, "", "unknown switch \"-Q\""},
        // A start for automation that cannot serve says why and fails.
        ExitCase{"AutomationWithoutABus", nullptr, {"/Automation"}, 1, "", "automation is not served: no session bus",
                 "unix:path=%dir/no-bus"},
        ExitCase{"AutomationOverTheNetwork", nullptr, {"-automation"}, 1, "", "tcp:host=127.0.0.1,port=9",
                 "tcp:host=127.0.0.1,port=9"},
        // Jobs run with -x (or -i).
        ExitCase{"JobRunToItsEnd", "; nothing to print\nUSERNAME \"me\"\n", {"-x", "%job"}, 0, "", ""},
        ExitCase{"JobReturns", "RETURN\nSET A=\"never\"\n", {"%job", "-i"}, 0, "", ""},
        ExitCase{"JobFileUnreadable", nullptr, {"-x", "%job"}, 1, "", "%job: the job file cannot be read"},
        ExitCase{"LineFailed", "USERNAME \"me\"\nSET Customer=\"x\"\n", {"-x", "%job"}, 2, "", "%job:2: "},
        ExitCase{"MissingLabel", "LABEL \"/nonexistent/a.lbl\"\n", {"-x", "%job"}, 2, "",
                 "%job:1: The label file does not exist. LabelName=/nonexistent/a.lbl"},
        ExitCase{"SessionWithoutLabel", "SESSIONSTART\n", {"-x", "%job"}, 2, "", "%job:1: No label is open"},
        ExitCase{"PrintFailed", "LABEL \"%src/data/labels/sample.lbl\"\nPORT \"/nonexistent/out.prn\"\nPRINT 1\n", {"-x", "%job"},
                 2, "", "%job:3: The printer Tandrel Thermal 203 reported an error"},
        ExitCase{"SessionLeftOpen", "LABEL \"%src/data/labels/sample.lbl\"\nSESSIONSTART\n", {"-x", "%job"}, 2, "",
                 "%job:2: The job ended with its session print open"}),
    [](const auto& info) { return std::string(info.param.name); });

// The answers come before any start-up: the same function answers in-process.
TEST(ProgramSwitches, LeaveTheProgramsOwnSwitchesToTheStart) {
  for (const char* own : {"-x", "/x", "-I", "-log", "-silent", "-RegServer", "-lang=deu", "-novora", "/restartmanager",
                          "/Debug", "/Language:deu", "-QuietReg", "/TypeLib"})
    EXPECT_FALSE(AnswerInformationSwitches({QString::fromLatin1(own)}, stdout, stderr)) << own;
  // A word starting with "/" that names a file, or ends like a document, is a file name.
  for (const QString& file : {QStringLiteral(TANDREL_SOURCE_DIR "/data/system/setup.ini"), QStringLiteral("/nowhere/a.lbl")})
    EXPECT_FALSE(AnswerInformationSwitches({file}, stdout, stderr)) << file.toStdString();
  for (const char* unknown : {"-q", "/q", "/Debugger", "-logs"})
    EXPECT_EQ(AnswerInformationSwitches({QString::fromLatin1(unknown)}, stdout, stderr), 1) << unknown;
}

} // namespace
