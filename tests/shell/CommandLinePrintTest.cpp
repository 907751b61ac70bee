// "tandrel -p label.lbl" started without a display, as from cron or ssh: nobody could answer the
// print dialog, so the label prints at once on its printer and the run ends with 0; a label that
// does not print ends the run with 1 and says why on standard error.

#include "support/PrintedPages.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CommandLinePrint : public ::testing::Test {
protected:
  void SetUp() override {
    // A copy: the print counts the label's counter on.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TANDREL_SOURCE_DIR "/data/labels/sample.lbl"), label));
  }
  // Runs "tandrel -p label" with no display named, its state folder in the temporary folder.
  ProgramRun printWithoutDisplay() const {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
    return RunProgram({QStringLiteral("-p"), label}, environment, home.path(),
                      {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")});
  }

  QTemporaryDir home;
  const QString label = home.filePath(QStringLiteral("parcel.lbl"));
  const QString state = home.filePath(QStringLiteral("state"));
};

TEST_F(CommandLinePrint, PrintsTheLabelOnItsPrinter) {
  REQUIRE_TOOL("zbarimg");
  const ProgramRun run = printWithoutDisplay();
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  const QStringList pages = printedpages::PageFiles(state + QStringLiteral("/printer-output/Tandrel_Thermal_203"));
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(printedpages::Symbols(pages.first()), QStringLiteral("000001")) << "the parcel counter's first value";
}

// The printer's output folder cannot be made: a file stands where it would be.
TEST_F(CommandLinePrint, ALabelThatDoesNotPrintEndsTheRunWithItsReason) {
  QDir().mkpath(state);
  QFile blocker(state + QStringLiteral("/printer-output"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.write("not a folder");
  blocker.close();
  const ProgramRun run = printWithoutDisplay();
  EXPECT_EQ(run.status, 1) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(label + QStringLiteral(": the label was not printed: "))) << run.err.toStdString();
  EXPECT_TRUE(QFile::exists(label));
}

}  // namespace
