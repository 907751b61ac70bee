// The printer-clock record and the general data read from the virtual label printers, and the
// variables that depend on them.
#include "printer/TSVisor.h"

#include "label/TLabel.h"
#include "objects/TObject.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/Spooler.h"
#include "platform/TPrintDC.h"
#include "variables/TClockVar.h"
#include "variables/TVars.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kProfiles = QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers");

// SetUp builds a folder of printer profiles and registers it with the spooler. A test then calls
// readClock, which fills a supervisor from one printer's driver, and checks what the supervisor,
// or a label's variables and objects relying on it, answer.
class DriverData : public ::testing::Test {
protected:
  // The shipped printers, and "Full 300": the 300 dpi printer whose driver prints multi-line values,
  // prefixes and suffixes in printer elements.
  void SetUp() override {
    const QString home = qEnvironmentVariable("TANDREL_TEST_HOME");
    const QString folder = home + QStringLiteral("/driver-data-profiles");
    QDir().mkpath(folder);
    // SetUp runs for each test and QFile::copy does not overwrite, so later tests go on with the
    // copies already there.
    for (const QString& file : QDir(kProfiles).entryList({QStringLiteral("*.ini")}))
      QFile::copy(kProfiles + QLatin1Char('/') + file, folder + QLatin1Char('/') + file);
    QFile shipped(kProfiles + QStringLiteral("/thermal-300.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray full = shipped.readAll();
    // The profile is edited as text, and replace changes nothing when it finds no match. Both
    // search strings must therefore stay exactly as they are written in thermal-300.ini, or "Full
    // 300" would not exist or would have the shipped flags.
    full.replace("Name=Tandrel Thermal 300", "Name=Full 300");
    // 0x01B1 is 0x0111 with 0x20 and 0x80 added. GeneralDataComeFromTheDriver expects the same
    // numbers.
    full.replace("Flags=0x0111", "Flags=0x01B1");
    QFile out(folder + QStringLiteral("/full-300.ini"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(full);
    // Closing writes out what is still buffered, so the profile is complete before the printers
    // are made from the folder.
    out.close();
    printers_ = std::make_shared<VirtualPrinters>(folder, home + QStringLiteral("/driver-data-output"));
    Spooler::addSource(printers_);
  }
  // The sources belong to the process and not to the fixture; left in place, they would add up
  // from test to test.
  void TearDown() override { Spooler::clearSources(); }

  // Binds the supervisor to the named printer and reads its clock through a context of its driver.
  void readClock(TSVisor& visor, const QString& name) {
    // The supervisor gets a plain pointer, so the printer is kept in the fixture and outlives this
    // call. The next call destroys it, which is why each round of a test's loop makes a new
    // supervisor or label.
    printer_ = std::make_unique<TVoraBasePrinter>();
    printer_->SetPrinter(QStringLiteral("winspool"), name, QString());
    ASSERT_TRUE(printer_->GetSetup().GetDevMode());
    visor.PreparePrinter(printer_.get());
    // The context refers to the driver and is declared after it, so it goes first. Both are gone
    // when this helper returns; what a test reads later is what the supervisor kept.
    auto driver = printers_->createLabelDriver(name, printer_->GetSetup().GetDevMode());
    TPrintDC dc(*driver);
    visor.ReadPrnClock(dc);
    visor.ReadGeneralData(dc);
  }

  std::shared_ptr<VirtualPrinters> printers_;
  std::unique_ptr<TVoraBasePrinter> printer_;
};

// The text of a fixed-size entry, up to its first zero byte. split gives at least one part even
// for an empty entry, so front has something to return.
QByteArray entryText(const QByteArray& entry) { return entry.split('\0').front(); }

// One printer and the record expected of it. The lists hold the bare texts, without the zero bytes
// that fill an entry.
struct ClockCase {
  const char* printer;
  int flags;
  std::vector<const char*> times;
  std::vector<const char*> dates;
  bool textAround;
};

}  // namespace

TEST_F(DriverData, RecordAndListsComeFromTheDriver) {
  const ClockCase cases[] = {
      {"Tandrel Thermal 300", 0x07, {"HH:mm:ss", "HH:mm", "hh:mm{AM,PM}"}, {"DD.MM.YY", "MM/DD/YY", "JJJ"}, true},
      {"Tandrel Thermal 203", 0x03, {"HH:mm:ss", "HH:mm"}, {}, false},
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
    // The counts are asserted, not just expected, because the loops below index the record's lists
    // by the expected sizes.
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

// With no printer bound and a PDF file as the context, reading the clock still leaves a usable
// record: no flags and empty lists.
TEST_F(DriverData, APrinterThatIsNotTheMakersHasNoClock) {
  TSVisor visor;
  visor.PreparePrinter(nullptr);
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
TEST_F(DriverData, PrinterClockVariableShowsThePictureText) {
  struct Case {
    const char* printer;
    bool onScreen;
    const char* shown;
  };
  const Case cases[] = {
      {"Tandrel Thermal 300", true, "HH:MM"},
      {"Tandrel Thermal 300", false, "<HH:MM>"},
      {"Tandrel Thermal 203", false, "HH:MM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.printer << (c.onScreen ? " on screen" : " printing"));
    TLabel label;
    readClock(label.GetSupervisor(), QString::fromLatin1(c.printer));
    // The only thing that differs between a screen and a printing case: the label's current
    // coordinates tell the variable where its value goes.
    label.SetCurrentXY(c.onScreen ? label.GetScreenXY() : label.GetPrinterXY());
    TClockVar var(&label, 1);
    var.InputType = InputPrinterClock;
    var.Set_PictureType(PictureTime);
    var.OutputPicture->Picture = QStringLiteral("HH:MM");
    var.Prefix = TVoraContents("<");
    var.Suffix = TVoraContents(">");
    ASSERT_EQ(var.InitVariable(PrintInteractive), 0);
    // The variable's own value stays bare in every case. Prefix and suffix are added only when the
    // value is fetched below: printing on the 300 dpi printer gives "<" + "HH:MM" + ">", while the
    // 203 dpi one, which prints no text around its clock, gives "HH:MM".
    EXPECT_EQ(var.CurrentValue.GetNarrow(), "HH:MM");
    TVoraContents out;
    ASSERT_EQ(var.GetCurrentValue(out, nullptr, false), 0);
    EXPECT_EQ(out.GetNarrow(), c.shown);
  }
}

TEST_F(DriverData, GeneralDataComeFromTheDriver) {
  struct Case {
    const char* printer;
    int flags;
  };
  for (const Case& c : {Case{"Tandrel Thermal 300", 0x111}, Case{"Full 300", 0x1B1}, Case{"Tandrel Thermal 203", 0x10}}) {
    SCOPED_TRACE(c.printer);
    TSVisor visor;
    readClock(visor, QString::fromLatin1(c.printer));
    EXPECT_EQ(visor.GetGeneralFlags(), c.flags);
    EXPECT_EQ(visor.GetGeneralData().size(), TSVisor::kGeneralDataSize);
  }
  // This supervisor was never given a printer, and a PDF context adds no flags.
  TSVisor plain;
  TPrintDC pdf(qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/general.pdf"), QSizeF(100, 100), 300);
  plain.ReadGeneralData(pdf);
  EXPECT_EQ(plain.GetGeneralFlags(), 0);
}

// A run that stores the label in the printer refuses a variable that feeds printer elements with
// what the driver cannot print there.
TEST_F(DriverData, PrinterElementsNeedTheDriversSupport) {
  struct Case {
    const char* printer;
    bool multiLine;
    bool prefix;
    bool printerElement;
    int labelPrintType;
    int result;
  };
  // The first two rows are each refused for one feature. The next three have both features and
  // pass for one reason each: the object is no printer element, the label is not being stored, or
  // the driver prints both.
  const Case cases[] = {
      {"Tandrel Thermal 300", true, false, true, TLabel::kStorePrintType, VarNoMultilineElements},
      {"Tandrel Thermal 300", false, true, true, TLabel::kStorePrintType, VarNoPrefixSuffixElements},
      {"Tandrel Thermal 300", true, true, false, TLabel::kStorePrintType, 0},
      {"Tandrel Thermal 300", true, true, true, 0, 0},
      {"Full 300", true, true, true, TLabel::kStorePrintType, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.printer << " multi-line " << c.multiLine << " prefix " << c.prefix
                                    << " element " << c.printerElement << " type " << c.labelPrintType);
    TLabel label;
    readClock(label.GetSupervisor(), QString::fromLatin1(c.printer));
    label.SetCurrentPrintType(c.labelPrintType);
    TVar* var = label.GetVariables().Create("Text");
    var->InputType = InputHeldValue;
    var->bMultiLine = c.multiLine;
    if (c.prefix)
      var->Prefix = TVoraContents("No. ");
    auto* object = new TObject(&label, label.IncObjectCount());
    // The variable is asked, but the printer element flag sits on the object, so the two must be
    // linked and the flag set before InitVariable.
    object->LinkVariable(var);
    object->bPrinterElement = c.printerElement;
    label.AttachObject(object);
    EXPECT_EQ(var->InitVariable(PrintInteractive), c.result);
  }
}

// Whether an object may go into a label stored in the printer: its variable's answer first, then its
// kind's.
TEST_F(DriverData, AnExportedObjectAsksItsVariableThenItsKind) {
  struct Case {
    const char* name;
    const char* printer;
    int inputType;  // 0: no variable
    bool multiLine;
    bool prefix;
    bool internal;
    bool printerVariable;
    int kind;
    int result;
  };
  // The "internal" and "shape" rows use "Full 300", whose driver accepts multi-line values and
  // prefixes, so the refusal can only come from the rule named. "printer handles it" combines a
  // multi-line value, an internal variable and a rectangle, and still gives 0 because
  // bPrinterVariable is set. A clock's prefix passes on the printer that refuses the same prefix
  // on a held value.
  const Case cases[] = {
      {"multi-line", "Tandrel Thermal 300", InputHeldValue, true, false, false, false, TObject::KindText,
       VarNoMultilineElements},
      {"prefix", "Tandrel Thermal 300", InputHeldValue, false, true, false, false, TObject::KindText,
       VarNoPrefixSuffixElements},
      {"prefix of a clock", "Tandrel Thermal 300", InputComputerClock, false, true, false, false, TObject::KindText, 0},
      {"driver prints both", "Full 300", InputHeldValue, true, true, false, false, TObject::KindBarcode, 0},
      {"internal", "Full 300", InputHeldValue, false, false, true, false, TObject::KindText, VarInternalNotExported},
      {"shape", "Full 300", InputHeldValue, false, false, false, false, TObject::KindRectangle,
       TObject::kKindNotExportable},
      {"printer handles it", "Tandrel Thermal 300", InputHeldValue, true, false, true, true, TObject::KindRectangle,
       0},
      {"no variable", "Tandrel Thermal 300", 0, false, false, false, false, TObject::KindPicture, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLabel label;
    readClock(label.GetSupervisor(), QString::fromLatin1(c.printer));
    auto* object = new TObject(&label, label.IncObjectCount());
    object->Kind = c.kind;
    object->bPrinterElement = true;
    object->bPrinterVariable = c.printerVariable;
    // Without a variable the object is left unlinked, and the answer rests on its kind alone: a
    // picture gives 0.
    if (c.inputType != 0) {
      TVar* var = label.GetVariables().Create("Value");
      var->InputType = c.inputType;
      var->bMultiLine = c.multiLine;
      var->bInternal = c.internal;
      if (c.prefix)
        var->Prefix = TVoraContents("No. ");
      object->LinkVariable(var);
    }
    label.AttachObject(object);
    EXPECT_EQ(object->CanBeExported(4), c.result);
  }
}
