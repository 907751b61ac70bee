// The program started as a user starts it and ended again: once a first run has made the user's
// settings, a start and exit that changes none of them writes the settings file not once, whether it
// opens the main window, a label already at the top of the recent files or runs a job. A label that
// is not there yet changes the recent files: one write.

#include "support/FileWrites.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The program's settings and state in the folder.
QProcessEnvironment SettingsIn(const QTemporaryDir& dir) {
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_USER_CONFIG_DIR"), dir.filePath(QStringLiteral("user")));
  environment.insert(QStringLiteral("TANDREL_MACHINE_CONFIG_DIR"), dir.filePath(QStringLiteral("machine")));
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), dir.filePath(QStringLiteral("state")));
  return environment;
}

TEST(SettingsWrites, AStartAndExitWithUnchangedSettingsWritesThemNever) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QProcessEnvironment environment = SettingsIn(dir);
  const QString job = dir.filePath(QStringLiteral("run.job"));
  QFile jobFile(job);
  ASSERT_TRUE(jobFile.open(QIODevice::WriteOnly));
  jobFile.write("LABEL \"" TANDREL_SOURCE_DIR "/data/labels/sample.lbl\"\nPRINT 2\n");
  jobFile.close();

  const QString label = QStringLiteral(TANDREL_SOURCE_DIR "/data/labels/sample.lbl");
  const ProgramRun first = RunProgram({label}, environment);
  ASSERT_EQ(first.status, 0) << first.err.toStdString();
  const QString settings = dir.filePath(QStringLiteral("user/registry.ini"));
  ASSERT_TRUE(QFile::exists(settings)) << "the first run makes the user's settings";

  const struct {
    const char* name;
    QStringList arguments;
  } runs[] = {
      {"MainWindow", {}},
      {"Label", {label}},
      {"Job", {QStringLiteral("-x"), job}},
  };
  for (const auto& run : runs) {
    FileWrites writes(settings);
    const ProgramRun again = RunProgram(run.arguments, environment);
    EXPECT_EQ(again.status, 0) << run.name << ": " << again.err.toStdString();
    EXPECT_EQ(writes.count(), 0) << run.name;
  }
}

TEST(SettingsWrites, OpeningALabelNotYetRecentWritesThemOnce) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QProcessEnvironment environment = SettingsIn(dir);
  const ProgramRun first = RunProgram({}, environment);
  ASSERT_EQ(first.status, 0) << first.err.toStdString();
  const QString settings = dir.filePath(QStringLiteral("user/registry.ini"));

  FileWrites writes(settings);
  const ProgramRun opening = RunProgram({QStringLiteral(TANDREL_SOURCE_DIR "/data/labels/sample.lbl")}, environment);
  ASSERT_EQ(opening.status, 0) << opening.err.toStdString();
  EXPECT_EQ(writes.count(), 1);
  QFile file(settings);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("sample.lbl")) << "the label is among the recent files";
}

}  // namespace
