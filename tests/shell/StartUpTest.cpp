// The start: the three scans of the command line, the run log, the machine's single-use setting,
// the registration runs with their desktop files, and the program's exit statuses.

#include "shell/StartUp.h"

#include "core/Globals.h"
#include "core/ProgramMode.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TRegProfile.h"
#include "outside/bars/ui/BarPictures.h"
#include "shell/ApplicationReg.h"
#include "shell/RegisterInfo.h"
#include "shell/TRegistrar.h"
#include "shell/voraApp.h"
#include "support/EnvironmentSetting.h"
#include "support/RegistrySandbox.h"

#include <QApplication>
#include <QFile>
#include <QProcess>

#include <cstdlib>
#include <optional>

namespace {

// A missing or unreadable file gives the same empty array as an empty file, so checks that a file
// is there or gone use QFile::exists instead.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The word must be exactly "log" behind a single "-" or "/". A second dash, further letters or a
// folder named log do not count, and an empty command line or a lone "-" gives false.
TEST(HasLogSwitch, TakesTheOptionWordLogInAnyCase) {
  const std::pair<QStringList, bool> cases[] = {
      {{"-log"}, true},           {{"/LOG"}, true},       {{"label.lbl", "-Log"}, true},
      {{"log"}, false},           {{"-logfile"}, false},  {{"--log"}, false},
      {{"/home/log/a.lbl"}, false}, {{}, false},          {{"-"}, false}};
  for (const auto& [arguments, expected] : cases)
    EXPECT_EQ(HasLogSwitch(arguments), expected) << qPrintable(arguments.join(' '));
}

// StartUp leaves its results in globals and writes files, so the fixture points the program, state
// and data folders into the sandbox before each test and puts the globals back afterwards. Tests
// may then run in any order within one process.
class StartUpTest : public RegistrySandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    setenv("TANDREL_PROGRAM_DIR", QFile::encodeName(sandbox.filePath("program")).constData(), 1);
    setenv("TANDREL_STATE_DIR", QFile::encodeName(sandbox.filePath("state")).constData(), 1);
    // XDG_DATA_HOME is the per-user root for desktop entries, MIME packages and icons, so a
    // registration run in a test leaves the user's real desktop alone. The optional delays the
    // setting until the sandbox path is known and lets TearDown end it before the base class
    // cleans up.
    dataHome.emplace("XDG_DATA_HOME", QFile::encodeName(sandbox.filePath("share")));
    QDir().mkpath(sandbox.filePath("program"));
  }
  void TearDown() override {
    unsetenv("TANDREL_PROGRAM_DIR");
    unsetenv("TANDREL_STATE_DIR");
    dataHome.reset();
    // Without these resets one test's outcome would leak into the next: a kept LogFileName would
    // fail the test that expects no log, and a kept "DEU" the scans that expect no language. crOk
    // 1 and bWriteToHKLM false are the pair a read-only machine root leaves, so a test expecting 0
    // and true sees what StartUp itself did.
    LogFileName.clear();
    bWriteToHKLM = false;
    crOk = 1;
    bRegUnreg = bRealAutomation = bNoVoraMode = false;
    DeskTop.bSilent = DeskTop.bAutomation = DeskTop.bSingleUse = false;
    DeskTop.LanguageOverride.clear();
    ApplicationReg = TApplicationReg();
    voraApp::Args.clear();
    RegistrySandbox::TearDown();
  }
  QString share(const QString& below) const { return sandbox.filePath("share/" + below); }
  QString desktopEntry() const { return share("applications/Corvane5.Application.desktop"); }
  QString mimePackage() const { return share("mime/packages/Corvane5.xml"); }
  QString applicationIcon() const { return share("icons/hicolor/32x32/apps/vora.Application.png"); }
  // A machine-wide root that cannot be written: its folder lies below a file.
  void blockMachineRoot() {
    // Opening for writing creates a plain file named "blocked", and no folder can be made below a
    // plain file. Unlike permission bits, this also stops a test run as root.
    QFile blocker(sandbox.filePath("blocked"));
    // A failed ASSERT returns from this helper alone; the calling test is marked failed but goes
    // on.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    setenv("TANDREL_MACHINE_CONFIG_DIR", QFile::encodeName(sandbox.filePath("blocked/machine")).constData(), 1);
  }

  std::optional<EnvironmentSetting> dataHome;
};

// What the scans leave: the exit status and the start mode.
struct ScanCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  QStringList arguments;
  // Holds a number when the run ends within StartUp, as the registration runs do with 0; nullopt
  // means that the start goes on.
  std::optional<int> status;
  // The table fills these by position, and two swapped flags would still compile. Embedding's
  // "false, true, true, true, false" reads: no registration, real automation, automation, silent,
  // no novora.
  bool bRegUnreg, bRealAutomation, bAutomation, bSilent, bNoVora;
  QString languageOverride;
};

class StartUpScans : public StartUpTest, public ::testing::WithParamInterface<ScanCase> {};

// StartUp has to be called first, since the other checks read the globals it sets.
TEST_P(StartUpScans, SetTheStartMode) {
  const ScanCase& c = GetParam();
  EXPECT_EQ(StartUp(c.arguments), c.status);
  EXPECT_EQ(bRegUnreg, c.bRegUnreg);
  EXPECT_EQ(bRealAutomation, c.bRealAutomation);
  EXPECT_EQ(DeskTop.bAutomation, c.bAutomation);
  EXPECT_EQ(DeskTop.bSilent, c.bSilent);
  EXPECT_EQ(bNoVoraMode, c.bNoVora);
  EXPECT_EQ(DeskTop.LanguageOverride, c.languageOverride);
}

// Cases that look alike pin one detail each. "/home/u/my-imports/run.job" turns bSilent on because
// "-i" occurs inside the path, while "/home/u/run.job" contains no such switch. "RUN.JOB" counts
// as a job file, but the mixed "run.Job" does not, even with "-x".
INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartUpScans,
    ::testing::Values(
        // Registration runs end after the registrar; only regserver and unregserver set bRegUnreg.
        ScanCase{"RegServer", {"/RegServer"}, 0, true, false, false, false, false, ""},
        ScanCase{"Unregister", {"/Unregister"}, 0, false, false, false, false, false, ""},
        ScanCase{"TypeLib", {"-TypeLib"}, 0, false, false, false, false, false, ""},
        // The last option word decides bRealAutomation; the preferences' flags stay set.
        ScanCase{"Embedding", {"-Embedding"}, std::nullopt, false, true, true, true, false, ""},
        ScanCase{"AutomationThenLog", {"-Automation", "-log"}, std::nullopt, false, false, true, true, false, ""},
        ScanCase{"LogThenAutomation", {"-log", "/automation"}, std::nullopt, false, true, true, true, false, ""},
        ScanCase{"Silent", {"/silent"}, std::nullopt, false, false, false, true, false, ""},
        ScanCase{"NovoraInLowerCase", {"-novora"}, std::nullopt, false, false, false, false, true, ""},
        ScanCase{"NovoraInCapitals", {"-NOVORA"}, std::nullopt, false, false, false, false, false, ""},
        // "/LANG=" needs three characters after "=".
        ScanCase{"LanguageUpperCased", {"/lang=deu"}, std::nullopt, false, false, false, false, false, "DEU"},
        ScanCase{"LanguageTooShort", {"/LANG=DE"}, std::nullopt, false, false, false, false, false, ""},
        ScanCase{"LanguageAfterLabel", {"a.lbl", "-LANG=fra"}, std::nullopt, false, false, false, false, false, "FRA"},
        // Job switches are plain substring tests of the whole command line.
        ScanCase{"JobWithExport", {"-x", "/home/u/run.job"}, std::nullopt, false, false, false, true, false, ""},
        ScanCase{"JobWithImport", {"/I", "/home/u/RUN.JOB"}, std::nullopt, false, false, false, true, false, ""},
        ScanCase{"JobAlone", {"/home/u/run.job"}, std::nullopt, false, false, false, false, false, ""},
        ScanCase{"JobCapitalised", {"-x", "/home/u/run.Job"}, std::nullopt, false, false, false, false, false, ""},
        ScanCase{"ImportInThePath", {"/home/u/my-imports/run.job"}, std::nullopt, false, false, false, true, false, ""},
        // A label named by its absolute path is no switch.
        ScanCase{"AbsoluteLabel", {"/home/u/a.lbl"}, std::nullopt, false, false, false, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, TheArgumentsAreKeptBehindTheProgramPath) {
  ASSERT_EQ(StartUp({"/home/u/a.lbl", "-x"}), std::nullopt);
  // Two arguments and the program path make three. The check is an ASSERT because Args[0] below
  // must not be read from an empty list.
  ASSERT_EQ(voraApp::Args.size(), 3);
  EXPECT_EQ(voraApp::Args.mid(1), (QStringList{"/home/u/a.lbl", "-x"}));
  EXPECT_EQ(voraApp::Args[0], Param0);
}

TEST_F(StartUpTest, TheLogSwitchOpensTheRunLogBesideTheProgramWithItsSixEntries) {
  StartUp({"/log"});
  EXPECT_EQ(LogFileName, sandbox.filePath("program/VORARUN.LOG"));
  const QByteArray log = fileBytes(LogFileName);
  qsizetype at = 0;
  // Each search starts where the previous entry was found, so the order is checked too. A missing
  // entry sets the position to -1, from which indexOf looks at the last byte only, and the later
  // entries are then reported as well. Edition and version are matched by their labels alone,
  // without their values.
  for (const char* entry : {"* LOG FILE BEGIN\r\n", "* Program edition: ", "* Program version: ",
                            "* .SingleUse Registered\r\n", "* .Arguments added\r\n", "* .CommandLine pre-processed\r\n"}) {
    at = log.indexOf(entry, at);
    EXPECT_GE(at, 0) << entry;
  }
  // Six line ends for six entries: an additional line in the log fails here.
  EXPECT_EQ(log.count("\r\n"), 6);
  EXPECT_TRUE(bWriteToHKLM);
  EXPECT_EQ(crOk, 0);
}

TEST_F(StartUpTest, WithoutTheSwitchThereIsNoRunLogAndAReadOnlyMachineRootIsRecorded) {
  // The root has to be blocked before StartUp runs, because StartUp is what finds out whether it
  // can be written.
  blockMachineRoot();
  StartUp({"label.lbl"});
  EXPECT_TRUE(LogFileName.isEmpty());
  EXPECT_FALSE(bWriteToHKLM);
  EXPECT_EQ(crOk, 1);
}

TEST_F(StartUpTest, RegServerWritesTheDesktopFilesAndUnregisterRemovesThemButNotTheIcons) {
  ASSERT_EQ(StartUp({"/RegServer"}), 0);
  const QString entry = fileBytes(desktopEntry());
  // The line ends belong to the patterns, so a value must match to its end. Usage is 2 here and
  // becomes 1 once the machine's SingleUse is set.
  for (const char* line : {"Name=Corvane\n", "X-Corvane-ProgID=Corvane5.Application\n",
                           "X-Corvane-AutomationCommandLine=/Automation\n", "X-Corvane-Usage=2\n",
                           "MimeType=application/x-corvane-label;application/x-corvane-text-label;\n",
                           "Icon=vora.Application\n"})
    EXPECT_TRUE(entry.contains(QLatin1String(line))) << line;
  const QString mime = fileBytes(mimePackage());
  for (const char* glob : {"\"*.lbl\"", "\"*.stk\"", "\"*.lbt\"", "<icon name=\"vora.Document.1\"/>"})
    EXPECT_TRUE(mime.contains(QLatin1String(glob))) << glob;
  EXPECT_TRUE(QFile::exists(applicationIcon()));
  // Beside the 32-pixel icons, the scalable ones: the program's picture that the window shows.
  for (const char* icon : {kApplicationIconName, kDocumentIconName})
    EXPECT_EQ(fileBytes(IconPath(icon, IconSize::Scalable)), fileBytes(ProgramPicturePath())) << icon;
  // The session bus starts the program for automation when a client calls its name.
  const QString busService = TRegistrar::BusServicePath(ApplicationReg);
  // StartUp runs inside the test, so the registered path is that of the test binary. The whole
  // file is compared, including the quotes that keep a path with spaces one word.
  EXPECT_EQ(QString::fromUtf8(fileBytes(busService)), QStringLiteral("[D-BUS Service]\nName=com.quendal.Corvane5\nExec=\"%1\" /Automation\n")
                                       .arg(QCoreApplication::applicationFilePath()));

  // Unregister is no unregserver word: the registrar removes its files, the icons stay.
  bRegUnreg = false;
  ASSERT_EQ(StartUp({"/Unregister"}), 0);
  EXPECT_FALSE(QFile::exists(desktopEntry()));
  EXPECT_FALSE(QFile::exists(mimePackage()));
  EXPECT_FALSE(QFile::exists(busService));
  EXPECT_TRUE(QFile::exists(applicationIcon()));

  // The desktop files are already gone by now, so this run also shows that unregistering succeeds
  // when only the icons are left.
  ASSERT_EQ(StartUp({"/UnregServer"}), 0);
  EXPECT_FALSE(QFile::exists(applicationIcon()));
  for (const IconSize size : {IconSize::Pixels32, IconSize::Scalable}) {
    EXPECT_FALSE(QFile::exists(IconPath(kApplicationIconName, size)));
    EXPECT_FALSE(QFile::exists(IconPath(kDocumentIconName, size)));
  }
}

TEST_F(StartUpTest, TheRegistrationReplacesALinkInsteadOfWritingThroughIt) {
  QDir().mkpath(share("applications"));
  const QString victim = sandbox.filePath("victim");
  QFile file(victim);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("keep");
  // Closing flushes "keep" to disk, so the later comparisons read the full content.
  file.close();
  // Opening the entry for writing would follow the link and overwrite the victim; the registration
  // has to put a new file in the link's place.
  ASSERT_TRUE(QFile::link(victim, desktopEntry()));
  ASSERT_EQ(StartUp({"/RegServer"}), 0);
  EXPECT_EQ(fileBytes(victim), "keep");
  EXPECT_FALSE(QFileInfo(desktopEntry()).isSymLink());
  ASSERT_EQ(StartUp({"/UnregServer"}), 0);
  EXPECT_FALSE(QFileInfo::exists(desktopEntry()));
  EXPECT_EQ(fileBytes(victim), "keep");
}

TEST_F(StartUpTest, SingleUseMakesTheUsageOneAndIsWrittenBackOnlyToAWritableMachineKey) {
  // The value must be in the machine key before StartUp, which reads it during the registration
  // run.
  key(RegistryRoot::LocalMachine, QString(TRegProfile::kRootKey) + "\\Special")
      .setValue("SingleUse", RegistryValue::fromDWord(1));
  StartUp({"/log", "/RegServer"});
  EXPECT_TRUE(DeskTop.bSingleUse);
  EXPECT_TRUE(fileBytes(desktopEntry()).contains("X-Corvane-Usage=1\n"));
  EXPECT_TRUE(fileBytes(LogFileName).contains("* .SingleUse Written\r\n"));
}

TEST_F(StartUpTest, AReadOnlyMachineKeyKeepsSingleUseUnwrittenAndTheLogSaysWhy) {
  blockMachineRoot();
  StartUp({"/log", "/RegServer"});
  const QByteArray log = fileBytes(LogFileName);
  EXPECT_TRUE(log.contains(".SingleUse not written: the machine-wide settings are read-only"));
  // The failed write does not end the run: the registration step after it is still logged.
  EXPECT_TRUE(log.contains(".RegisterInfo called"));
  EXPECT_FALSE(QFile::exists(sandbox.filePath("blocked/machine")));
}

TEST_F(StartUpTest, UnregServerDoesNotReadSingleUse) {
  // The same value turns bSingleUse on under "/RegServer", so the flag staying false here is due
  // to the switch.
  key(RegistryRoot::LocalMachine, QString(TRegProfile::kRootKey) + "\\Special")
      .setValue("SingleUse", RegistryValue::fromDWord(1));
  StartUp({"/UnregServer"});
  EXPECT_FALSE(DeskTop.bSingleUse);
}

// The real program: its exit statuses and what a registration run leaves.
class RealProgram : public StartUpTest {
protected:
  // The child inherits the environment set in SetUp, so its files land in the sandbox too. Its
  // globals are out of reach; the tests judge it by exit code, output and files.
  int run(const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess program;
    // Error output is merged into standard output, so a message is found whichever stream it was
    // written to.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(TANDREL_PROGRAM_PATH), arguments);
    // False after two minutes or when the program could not start; the exit code means something
    // only once the program has finished.
    EXPECT_TRUE(program.waitForFinished(120000));
    if (output)
      *output = program.readAll();
    return program.exitCode();
  }
};

TEST_F(RealProgram, HelpListsTheExitStatuses) {
  QByteArray output;
  EXPECT_EQ(run({"--help"}, &output), 0);
  EXPECT_TRUE(output.contains("Exit statuses:"));
  EXPECT_TRUE(output.contains("255"));
  // A job whose print the spooler has not confirmed has its own.
  EXPECT_TRUE(output.contains("  3    a job file run with -x or -i ended, but a print of it was handed to the spooler"));
}

TEST_F(RealProgram, ARegistrationRunEndsWithZeroAndAFailedOneWith255) {
  EXPECT_EQ(run({"/RegServer"}), 0);
  EXPECT_TRUE(QFile::exists(desktopEntry()));
  // The desktop data folder below a file cannot be written: the failure is shown under "Exception".
  QFile blocker(sandbox.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  // Moved only after the first run has registered successfully, so the two runs differ in the data
  // folder alone.
  dataHome->Set(QFile::encodeName(sandbox.filePath("file/share")));
  QByteArray output;
  EXPECT_EQ(run({"/RegServer"}, &output), 255);
  EXPECT_TRUE(output.contains("Exception: Cannot write")) << output.constData();
}

}  // namespace
