// The printer-clock record read from the virtual label printers, and the printer-clock variable
// that shows it.
#include "printer/TSVisor.h"

#include "label/TLabel.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/Spooler.h"
#include "platform/TPrintDC.h"
#include "variables/TClockVar.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString kProfiles = QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers");

class PrinterClock : public ::testing::Test {
protected:
  void SetUp() override {
    printers_ = std::make_shared<VirtualPrinters>(kProfiles, qEnvironmentVariable("TANDREL_TEST_HOME") +
                                                                 QStringLiteral("/clock-output"));
    // SetPrinter looks the printer and its DEVMODE up by name through the spooler, so the source
    // has to be there before readClock runs.
    Spooler::addSource(printers_);
  }
  void TearDown() override { Spooler::clearSources(); }

  // Binds the supervisor to the named printer and reads its clock through a context of its driver.
  void readClock(TSVisor& visor, const QString& name) {
    printer_ = std::make_unique<TVoraBasePrinter>();
    printer_->SetPrinter(QStringLiteral("winspool"), name, QString());
    ASSERT_TRUE(printer_->GetSetup().GetDevMode());
    // The binding writes a mode word into the private part of the DEVMODE, and the driver made
    // next is given that DEVMODE, so PreparePrinter comes first.
    visor.PreparePrinter(printer_.get());
    auto driver = printers_->createLabelDriver(name, printer_->GetSetup().GetDevMode());
    TPrintDC dc(*driver);
    visor.ReadPrnClock(dc);
  }

  std::shared_ptr<VirtualPrinters> printers_;
  // The supervisor keeps a pointer to the bound printer, so the fixture owns it beyond readClock.
  // A further call replaces it, which is why the tests take a new supervisor, or a new label, for
  // each printer.
  std::unique_ptr<TVoraBasePrinter> printer_;
};

// Skips the two bytes ahead of an entry's text and cuts at the first NUL, so two bytes, "Date" and
// zero padding give "Date". split returns at least one piece, so front() is valid for an empty
// text too.
QByteArray entryText(const QByteArray& entry) { return entry.mid(2).split('\0').front(); }

// The flags of the two printers, 0x07 and 0x03, differ in bit 0x04 alone, and textAround goes with
// that bit.
struct ClockCase {
  const char* printer;
  int flags;
  std::vector<const char*> times;
  std::vector<const char*> dates;
  bool textAround;
};

}  // namespace

TEST_F(PrinterClock, RecordAndListsComeFromTheDriver) {
  const ClockCase cases[] = {
      {"Tandrel Thermal 300", 0x07, {"Date", "Time", "Weekday"}, {"Julian"}, true},
      {"Tandrel Thermal 203", 0x03, {"Date", "Time"}, {}, false},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.printer);
    TSVisor visor;
    readClock(visor, QString::fromLatin1(c.printer));
    const vdmPrnClock clock = visor.GetPrnClock();
    EXPECT_EQ(clock.Flags, c.flags);
    EXPECT_TRUE(clock.HasClock());
    EXPECT_EQ(clock.PrintsTextAround(), c.textAround);
    EXPECT_FALSE(clock.PrintsInBarcode());
    ASSERT_EQ(clock.nTimeFormats, static_cast<int>(c.times.size()));
    ASSERT_EQ(clock.nDateFormats, static_cast<int>(c.dates.size()));
    for (size_t i = 0; i < c.times.size(); ++i) {
      EXPECT_EQ(clock.TimeFormats[i].size(), vdmPrnClock::kEntrySize);
      EXPECT_EQ(entryText(clock.TimeFormats[i]), c.times[i]);
    }
    for (size_t i = 0; i < c.dates.size(); ++i)
      EXPECT_EQ(entryText(clock.DateFormats[i]), c.dates[i]);
  }
}

TEST_F(PrinterClock, APrinterThatIsNotTheMakersHasNoClock) {
  TSVisor visor;
  visor.PreparePrinter(nullptr);
  // A PDF context has no label driver behind it and no printer is bound, so there is nothing to
  // ask and the clock record must come out empty.
  TPrintDC pdf(qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/clock.pdf"), QSizeF(100, 100), 300);
  visor.ReadPrnClock(pdf);
  const vdmPrnClock clock = visor.GetPrnClock();
  EXPECT_EQ(clock.Flags, 0);
  EXPECT_FALSE(clock.HasClock());
  EXPECT_EQ(clock.nTimeFormats, 0);
  EXPECT_TRUE(clock.TimeFormats.empty());
}

// A printer-clock variable prints the picture text, which the printer fills in: on the screen
// alone, when printing with prefix and suffix when the printer prints text around its clock.
TEST_F(PrinterClock, PrinterClockVariableShowsThePictureText) {
  struct Case {
    const char* printer;
    bool onScreen;
    const char* shown;
  };
  // The last two rows differ in the printer alone: the one with flags 0x07 adds prefix and suffix
  // to "HH:MM", the one with 0x03 leaves it bare.
  const Case cases[] = {
      {"Tandrel Thermal 300", true, "HH:MM"},
      {"Tandrel Thermal 300", false, "<HH:MM>"},
      {"Tandrel Thermal 203", false, "HH:MM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.printer << (c.onScreen ? " on screen" : " printing"));
    TLabel label;
    readClock(label.GetSupervisor(), QString::fromLatin1(c.printer));
    label.SetScreenTransformCurrent(c.onScreen);
    TClockVar var(&label, 1);
    var.InputType = InputPrinterClock;
    var.Set_PictureType(PictureTime);
    var.OutputPicture->Picture = QStringLiteral("HH:MM");
    var.Prefix = TVoraContents("<");
    var.Suffix = TVoraContents(">");
    ASSERT_EQ(var.InitVariable(PrintInteractive), 0);
    // The stored value stays bare in all three cases; "<" and ">" come in only when
    // GetCurrentValue builds the text to show.
    EXPECT_EQ(var.CurrentValue.GetNarrow(), "HH:MM");
    TVoraContents out;
    ASSERT_EQ(var.GetCurrentValue(out, nullptr, false), 0);
    EXPECT_EQ(out.GetNarrow(), c.shown);
  }
}
