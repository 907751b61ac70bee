#include "support/ProgramRun.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A label job on the virtual label printer loads none of the libraries the program opens only when a
// feature needs them (docs/platform.md): the loader's own list of the files it maps says so.
TEST(JobStartLibraries, ALabelJobLoadsNoLibraryItDoesNotUse) {
  QTemporaryDir state;
  ASSERT_TRUE(state.isValid());
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state.path());
  environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
  const ProgramRun run = RunProgram({QStringLiteral("-x"), QStringLiteral("data/jobs/sample.job")}, environment,
                                    QStringLiteral(TANDREL_SOURCE_DIR));
  ASSERT_EQ(run.status, 0) << run.err.right(2000).toStdString();
  EXPECT_FALSE(QDir(state.filePath(QStringLiteral("printer-output/Tandrel_Thermal_203")))
                   .entryList({QStringLiteral("*.png")})
                   .isEmpty());

  QStringList loaded;
  static const QRegularExpression mapped(QStringLiteral("file=(\\S+) \\[\\d+\\];\\s+generating link map"));
  for (auto match = mapped.globalMatch(run.err); match.hasNext();)
    loaded << match.next().captured(1).section(QLatin1Char('/'), -1);
  ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Core.so.6"))) << run.err.left(2000).toStdString();
  for (const char* unused : {"libcups.so.2", "libgnutls.so.30", "libsqlite3.so.0", "libodbc.so.2",
                             "libtiff.so.6", "libopenjp2.so.7", "libwmf-0.2.so.7", "libemf2svg.so.1",
                             "libQt6Network.so.6", "libtandrel_web.so", "libQt6Svg.so.6", "libtandrel_svg.so",
                             "libzint.so.2.11"})
    EXPECT_FALSE(loaded.contains(QLatin1String(unused))) << unused;
}
