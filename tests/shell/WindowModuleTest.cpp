// The program's windows are a module beside the program. A copy of the program in a folder of its
// own, beside no module or beside one cut short (an update that did not finish): a start that
// needs the windows (the designer on a display, an automation client's start) ends with 1 and the
// reason, never with a crash; a job file run with -x, which ends with its job, prints without
// windows and ends with 0, saying why it had none.
#include "shell/WindowModule.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

enum class Module { Missing, CutShort };

struct ModuleCase {
  const char* name;
  Module module;
  QStringList arguments;
  const char* platform;
  int status;
  const char* reason;  // what the standard error stream says of the module
};

const QStringList kSampleJob{QStringLiteral("-x"), QStringLiteral("data/jobs/sample.job")};

class WindowModule : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(WindowModule, IsRefusedWithItsReason) {
  const ModuleCase& row = GetParam();
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString folder = home.filePath(QStringLiteral("bin"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString program = folder + QStringLiteral("/tandrel");
  ASSERT_TRUE(QFile::copy(QStringLiteral(TANDREL_PROGRAM_PATH), program));
  const QString builtFolder = QFileInfo(QStringLiteral(TANDREL_PROGRAM_PATH)).absolutePath();
  if (row.module == Module::CutShort) {
    QFile built(builtFolder + QLatin1Char('/') + QLatin1String(kWindowModule));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    QFile cut(folder + QLatin1Char('/') + QLatin1String(kWindowModule));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    ASSERT_GT(cut.write(built.read(built.size() / 2)), 0);
  }

  const QString state = home.filePath(QStringLiteral("state"));
  QProcessEnvironment environment;
  // The program's data and servers are the built program's; its windows are looked for beside it.
  environment.insert(QStringLiteral("TANDREL_PROGRAM_DIR"), builtFolder);
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(row.platform));
  const ProgramRun run = RunProgramFile(program, row.arguments, environment, QStringLiteral(TANDREL_SOURCE_DIR));
  EXPECT_EQ(run.status, row.status) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("The program's window module (%1/%2) cannot be loaded")
                                   .arg(folder, QLatin1String(kWindowModule))))
      << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QLatin1String(row.reason))) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains(QStringLiteral("may have been lost"))) << run.err.toStdString();
  const QStringList pages =
      QDir(state + QStringLiteral("/printer-output/Tandrel_Thermal_203")).entryList({QStringLiteral("*.png")});
  EXPECT_EQ(pages.size(), row.arguments == kSampleJob ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, WindowModule,
    ::testing::Values(
        ModuleCase{"AJobWithoutTheModulePrints", Module::Missing, kSampleJob, "minimal", 0, "the job runs without windows"},
        ModuleCase{"AJobWithAModuleCutShortPrints", Module::CutShort, kSampleJob, "minimal", 0, "it was cut short"},
        ModuleCase{"TheDesignerWithAModuleCutShortSaysWhy", Module::CutShort, {}, "minimal", 1, "it was cut short"},
        ModuleCase{"AnAutomationStartWithAModuleCutShortSaysWhy", Module::CutShort, {QStringLiteral("-automation")},
                   "offscreen", 1, "it was cut short"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
