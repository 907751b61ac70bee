// A label whose printer is not installed when the program starts, printed by "tandrel -x": the
// printer standing in for its layout never prints it. The job fails at its PRINT line with the
// missing printer's name, prints nothing and leaves the counter as it was, until the job names a
// printer for the label.
#include "core/SystemFolderSeed.h"
#include "shell/JobFilePrint.h"
#include "shell/JobFileRun.h"

namespace {

struct MissingPrinterCase {
  const char* name;
  QStringList lines;
  int status;
  // Text expected on standard error ("%job" for the job's path); the serials read on the pages.
  const char* err;
  QStringList printed;
};

class MissingPrinterJob : public JobFilePrint, public ::testing::WithParamInterface<MissingPrinterCase> {};

TEST_P(MissingPrinterJob, PrintsOnlyOnAPrinterTheJobChose) {
  REQUIRE_TOOL("zbarimg");
  const MissingPrinterCase& c = GetParam();
  saveSerialLabel(QStringLiteral("Tandrel Thermal 300"));
  const QByteArray saved = serialValues();
  // The program's own system folder, from which the 300-dpi printer was removed: the default
  // printer, the 203-dpi one, is there.
  const QString system = home.filePath("system");
  ASSERT_TRUE(SeedSystemFolder(system));
  ASSERT_TRUE(QFile::remove(system + QStringLiteral("/printers/thermal-300.ini")));

  const QString job = writeJob(c.lines, QStringLiteral("serial.lbl"));
  const QString state = home.filePath("state");
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_SYSTEM_DIR"), system);
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
  const ProgramRun run = RunProgram({QStringLiteral("-x"), job}, environment);

  EXPECT_EQ(run.status, c.status) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.err).replace(QStringLiteral("%job"), job))) << run.err.toStdString();
  EXPECT_EQ(printedValues(state), c.printed);
  if (c.printed.isEmpty())
    EXPECT_EQ(serialValues(), saved) << "no serial was used";
  else
    EXPECT_NE(serialValues(), saved);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MissingPrinterJob,
    ::testing::Values(
        MissingPrinterCase{"Refused",
                           {"PRINT 2"},
                           JobFileOutcome::kExitLineFailed,
                           "%job:2: The printer Tandrel Thermal 300 of this label is not installed, so nothing was "
                           "printed. Choose a printer",
                           {}},
        MissingPrinterCase{"PrintedOnThePrinterTheJobNames",
                           {"PRINTER \"Tandrel Thermal 203\"", "PRINT 2"},
                           JobFileOutcome::kExitCompleted,
                           "",
                           {"0001", "0002"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
