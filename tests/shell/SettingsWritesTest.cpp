// The program started as a user starts it and ended again: once a first run has made the user's
// settings, a start and exit that changes none of them writes the settings file not once, whether it
// opens the main window or runs a job.

#include "support/FileWrites.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SettingsWrites, AStartAndExitWithUnchangedSettingsWritesThemNever) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_USER_CONFIG_DIR"), dir.filePath(QStringLiteral("user")));
  environment.insert(QStringLiteral("TANDREL_MACHINE_CONFIG_DIR"), dir.filePath(QStringLiteral("machine")));
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), dir.filePath(QStringLiteral("state")));
  const QString job = dir.filePath(QStringLiteral("run.job"));
  QFile jobFile(job);
  ASSERT_TRUE(jobFile.open(QIODevice::WriteOnly));
  jobFile.write("LABEL \"" TANDREL_SOURCE_DIR "/data/labels/sample.lbl\"\nPRINT 2\n");
  jobFile.close();

  const ProgramRun first = RunProgram({}, environment);
  ASSERT_EQ(first.status, 0) << first.err.toStdString();
  const QString settings = dir.filePath(QStringLiteral("user/registry.ini"));
  ASSERT_TRUE(QFile::exists(settings)) << "the first run makes the user's settings";

  const struct {
    const char* name;
    QStringList arguments;
  } runs[] = {
      {"MainWindow", {}},
      {"Job", {QStringLiteral("-x"), job}},
  };
  for (const auto& run : runs) {
    FileWrites writes(settings);
    const ProgramRun again = RunProgram(run.arguments, environment);
    EXPECT_EQ(again.status, 0) << run.name << ": " << again.err.toStdString();
    EXPECT_EQ(writes.count(), 0) << run.name;
  }
}

}  // namespace
