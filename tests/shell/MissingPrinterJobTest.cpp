// A label whose printer is not installed when the program starts, printed by "tandrel -x" or
// "tandrel -p": the printer standing in for its layout never prints it. The job fails at its PRINT
// line with the missing printer's name, and so does -p with the label's name; neither prints
// anything nor uses a serial, until the job names a printer for the label.
#include "core/SystemFolderSeed.h"
#include "shell/JobFilePrint.h"
#include "shell/JobFileRun.h"

namespace {

struct MissingPrinterCase {
  const char* name;
  // The job's lines after its LABEL line; none: the label is printed with -p.
  QStringList lines;
  int status;
  // Text expected on standard error ("%job" for the job's path, "%lbl" for the label's); the serials
  // read on the pages.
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

  const QString label = home.filePath("serial.lbl");
  const QString job = c.lines.isEmpty() ? QString() : writeJob(c.lines, QStringLiteral("serial.lbl"));
  const QString state = home.filePath("state");
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_SYSTEM_DIR"), system);
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
  const ProgramRun run = RunProgram({job.isEmpty() ? QStringLiteral("-p") : QStringLiteral("-x"), job.isEmpty() ? label : job}, environment);

  EXPECT_EQ(run.status, c.status) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.err).replace(QStringLiteral("%job"), job).replace(QStringLiteral("%lbl"), label))) << run.err.toStdString();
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
                           {"0001", "0002"}},
        MissingPrinterCase{"PrintSwitchRefused",
                           {},
                           1,
                           "%lbl: the label was not printed: The printer Tandrel Thermal 300 of this label is not "
                           "installed, so nothing was printed. Choose a printer",
                           {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
