#include "support/ProgramRun.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The sample job run by the program on the Qt platform named; the files the loader mapped. The job's
// page is checked to be printed.
QStringList LibrariesOfSampleJob(const QString& platform) {
  QTemporaryDir state;
  EXPECT_TRUE(state.isValid());
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state.path());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
  environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
  const ProgramRun run = RunProgram({QStringLiteral("-x"), QStringLiteral("data/jobs/sample.job")}, environment,
                                    QStringLiteral(TANDREL_SOURCE_DIR));
  EXPECT_EQ(run.status, 0) << run.err.right(2000).toStdString();
  EXPECT_FALSE(QDir(state.filePath(QStringLiteral("printer-output/Tandrel_Thermal_203")))
                   .entryList({QStringLiteral("*.png")})
                   .isEmpty());
  QStringList loaded;
  static const QRegularExpression mapped(QStringLiteral("file=(\\S+) \\[\\d+\\];\\s+generating link map"));
  for (auto match = mapped.globalMatch(run.err); match.hasNext();)
    loaded << match.next().captured(1).section(QLatin1Char('/'), -1);
  EXPECT_TRUE(loaded.contains(QStringLiteral("libQt6Core.so.6"))) << run.err.left(2000).toStdString();
  return loaded;
}

}  // namespace

// A label job on the virtual label printer loads none of the libraries the program opens only when a
// feature needs them (docs/platform.md), nor the program's windows: the loader's own list of the
// files it maps says so.
TEST(JobStartLibraries, ALabelJobLoadsNoLibraryItDoesNotUse) {
  const QStringList loaded = LibrariesOfSampleJob(QStringLiteral("offscreen"));
  for (const char* unused : {"libcups.so.2", "libgnutls.so.30", "libsqlite3.so.0", "libodbc.so.2",
                             "libtiff.so.6", "libopenjp2.so.7", "libwmf-0.2.so.7", "libemf2svg.so.1",
                             "libQt6Network.so.6", "libtandrel_web.so", "libQt6Svg.so.6", "libtandrel_svg.so",
                             "libzint.so.2.11", "libnettle.so.8", "libQt6Widgets.so.6", "libtandrel_windows.so"})
    EXPECT_FALSE(loaded.contains(QLatin1String(unused))) << unused;
}

// On a platform that shows windows the same job runs with the main window, through the program's
// window module, and ends with the job's status.
TEST(JobStartLibraries, AJobWhereWindowsShowRunsThroughTheWindowModule) {
  const QStringList loaded = LibrariesOfSampleJob(QStringLiteral("minimal"));
  EXPECT_TRUE(loaded.contains(QStringLiteral("libtandrel_windows.so")));
  EXPECT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets.so.6")));
}
