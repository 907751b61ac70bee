/*
 * Checks the state that the printer object and the default-printer functions keep between calls,
 * without printing anything. Choosing a printer fetches its DEVMODE from the spooler, and an error
 * stays on the printer until BeginJob starts the next job. The spooler's sources and the program
 * default are process-wide, so the tests put them back when done.
 */
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "outside/vprint/VPrinterDefaults.h"
#include "platform/Spooler.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {
class TVoraBasePrinterTest : public ::testing::Test {
protected:
  void SetUp() override {
    Spooler::addSource(std::make_shared<VirtualPrinters>(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"),
                                                         qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/out")));
  }
  void TearDown() override { Spooler::clearSources(); }
};
}  // namespace

TEST_F(TVoraBasePrinterTest, SetPrinterTakesTheSpoolersDevMode) {
  TVoraBasePrinter printer;
  EXPECT_FALSE(printer.GetSetup().GetDevMode());
  // The DEVMODE is looked up by device name, whereas the port text is simply kept as the output
  // name.
  printer.SetPrinter(QStringLiteral("winspool"), QStringLiteral("Tandrel Thermal 203"), QStringLiteral("port"));
  ASSERT_TRUE(printer.GetSetup().GetDevMode());
  EXPECT_EQ(printer.GetSetup().GetDevMode()->deviceName(), QStringLiteral("Tandrel Thermal 203"));
  EXPECT_EQ(printer.GetSetup().GetDeviceName(), QStringLiteral("Tandrel Thermal 203"));
  EXPECT_EQ(printer.GetSetup().GetOutputName(), QStringLiteral("port"));

  // A printer that is not installed leaves the set-up without a DEVMODE.
  printer.SetPrinter(QStringLiteral("winspool"), QStringLiteral("Gone"), QString());
  EXPECT_FALSE(printer.GetSetup().GetDevMode());
}

// BeginJob opens each round: it clears the error and the aborted state and lets ReportError speak
// again.
TEST_F(TVoraBasePrinterTest, ErrorsAreReportedOnceAndCollectedWhenSilent) {
  TVoraBasePrinter printer;
  printer.SetPrinter(QStringLiteral("winspool"), QStringLiteral("Tandrel Thermal 300"), QString());
  printer.SetVoraMode(true);
  EXPECT_TRUE(printer.GetVoraMode());
  printer.BeginJob();
  EXPECT_TRUE(printer.ReportError().isEmpty());  // no error, nothing to report

  printer.SetSilentError(true);
  printer.SetError(TVoraBasePrinter::SP_ERROR);
  EXPECT_FALSE(printer.ReportError().isEmpty());
  EXPECT_TRUE(printer.ReportError().isEmpty());  // once per job
  // Silent mode still returns the text to the caller and also stores it. The second, empty report
  // adds no entry.
  EXPECT_EQ(printer.SilentErrors().size(), 1);

  printer.BeginJob();
  printer.AbortPrinting();
  EXPECT_TRUE(printer.WasPrintingAborted());
  // An abort by the program has its own code, SP_APPABORT; Cancel in the abort window gives
  // SP_USERABORT.
  EXPECT_EQ(printer.GetError(), TVoraBasePrinter::SP_APPABORT);
  EXPECT_EQ(printer.ReportError(), QStringLiteral("Printing was cancelled."));
  printer.BeginJob();
  EXPECT_FALSE(printer.WasPrintingAborted());
  EXPECT_EQ(printer.GetError(), 0);
  printer.SetPrintedPages(1);
  EXPECT_EQ(printer.GetPrintedPages(), 1);
}

TEST_F(TVoraBasePrinterTest, DefaultPrinterTexts) {
  InitVPrinter(nullptr);
  char buffer[255];
  // The marked default (without a print server's, the plain virtual label printer), else the first
  // printer installed.
  const int length = VoraGetDefaultPrinter(buffer, 255);
  // The returned length doesn't count the terminating null.
  EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
  // The expected name is worked out from the spooler's present state, since the marked default
  // depends on the machine. With no printer at all, only the length is checked.
  const QList<PrinterInfo> installed = Spooler::EnumPrinters();
  const QString marked = Spooler::DefaultPrinter();
  if (!marked.isEmpty() || !installed.isEmpty()) {
    // The comma after the name makes sure that the whole name was written, not just the start of a
    // longer one.
    EXPECT_TRUE(QString::fromLatin1(buffer).startsWith((marked.isEmpty() ? installed.first().name : marked) + QLatin1Char(',')))
        << buffer;
  }
  // One character has room for the terminator only. The buffer starts as 'x', so the check proves
  // that the function really writes the null and reports a length of 0.
  char tiny[1] = {'x'};
  EXPECT_EQ(VoraGetDefaultPrinter(tiny, 1), 0);
  EXPECT_EQ(tiny[0], '\0');

  DevMode mode;
  // With DM_OUT_BUFFER and no input the spooler fills mode with the printer's own DEVMODE, which
  // then serves as the program default.
  ASSERT_EQ(Spooler::DocumentProperties(QStringLiteral("Tandrel RFID 600"), &mode, nullptr, Spooler::DM_OUT_BUFFER), Spooler::IDOK);
  SetVPrinterDefault(QStringLiteral("Tandrel RFID 600"), &mode);
  EXPECT_EQ(VoraProgramDefaultPrinter(), QStringLiteral("Tandrel RFID 600"));
  ASSERT_TRUE(VoraProgramDefaultDevMode());
  EXPECT_EQ(*VoraProgramDefaultDevMode(), mode);
  // An empty name and a null DEVMODE clear the program default again, so it doesn't leak into
  // later tests.
  SetVPrinterDefault(QString(), nullptr);
  EXPECT_FALSE(VoraProgramDefaultDevMode());
}
