// The installed-printer list and the printer object built on it: lookups by name and network form,
// the default printer, DEVMODE merging and the custom-size test.
#include "outside/labelprinter/VirtualPrinters.h"
#include "platform/Spooler.h"
#include "platform/TXOwl.h"
#include "printer/InstalledPrinters.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"
#include "support/LabelPrinter.h"
#include "support/ShippedLabelPrinters.h"

#include <gtest/gtest.h>

namespace {

// A source with one shared printer on a server, besides the shipped ones.
class SharedPrinterSource : public PrinterSource {
public:
  // Server and share together give this printer the network form \\print-server\laser. The DevMode
  // carries the printer's own name, so that GetCXDevMode has a block to return for it.
  QList<PrinterInfo> printers() override {
    PrinterInfo info;
    info.name = QStringLiteral("Office Laser");
    info.port = QStringLiteral("ipp://print-server/printers/laser");
    info.driver = QStringLiteral("Laser PS");
    info.server = QStringLiteral("print-server");
    info.share = QStringLiteral("laser");
    info.devMode = DevMode(info.name);
    return {info};
  }
  QList<PaperSize> papers(const QString&) override { return {}; }
  int maxCopies(const QString&) override { return 1; }
  QList<QPair<int, int>> resolutions(const QString&) override { return {}; }
};

class InstalledPrinters : public ::testing::Test {
protected:
  // The sources are cleared before the shipped printers are set up, so that the counts in the
  // tests start from exactly three, whatever an earlier test added.
  void SetUp() override {
    Spooler::clearSources();
    shipped = std::make_unique<ShippedLabelPrinters>();
  }
  void TearDown() override { shipped.reset(); }
  std::unique_ptr<ShippedLabelPrinters> shipped;
};

// Called without a name, GetCXPrinterInfo builds the list and returns its length. Called with one,
// it finds the entry without regard to letter case, and the entry keeps the spooler's spelling.
TEST_F(InstalledPrinters, ListFollowsTheSpoolersPrinters) {
  EXPECT_EQ(GetCXPrinterInfo(), 3);
  EXPECT_EQ(GetNCX(), 3);
  const TCXPrinterInfo* entry = GetCXPrinterInfo(QStringLiteral("tandrel thermal 203"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Name, QStringLiteral("Tandrel Thermal 203"));
  EXPECT_EQ(entry->Driver, QStringLiteral("winspool"));
  EXPECT_EQ(entry->DriverName, QStringLiteral("Tandrel Thermal 203 Driver"));
  EXPECT_EQ(GetPrinterPort(entry->Name), entry->Port);
  EXPECT_TRUE(GetPrinterPort(QStringLiteral("Gone")).isEmpty());

  // A printer added later is listed without being asked to build again.
  auto shared = std::make_shared<SharedPrinterSource>();
  Spooler::addSource(shared);
  // Nothing rebuilds the list between addSource and this call, so GetNCX itself has to notice the
  // new source: 3 shipped + 1 shared = 4.
  EXPECT_EQ(GetNCX(), 4);
  ASSERT_TRUE(GetCXDevMode(QStringLiteral("Office Laser")));
  EXPECT_FALSE(GetCXDevMode(QStringLiteral("Gone")));
}

TEST_F(InstalledPrinters, CheckFindsUsableEntriesByNameOrNetworkForm) {
  Spooler::addSource(std::make_shared<SharedPrinterSource>());
  QString found;
  // Unescaped, this is \\PRINT-SERVER\laser: server and share, with the server in another letter
  // case. The name handed back is the one in the list, not the form asked for.
  EXPECT_TRUE(CheckCXPrinter(QStringLiteral("\\\\PRINT-SERVER\\laser"), 0, found));
  EXPECT_EQ(found, QStringLiteral("Office Laser"));
  EXPECT_FALSE(CheckCXPrinter(QStringLiteral("Gone"), 0, found));
  // The variable still held Office Laser from the first lookup, so a miss has to clear it. That
  // lets a caller tell a missing printer from an unusable one, which also gives false but fills in
  // the name.
  EXPECT_TRUE(found.isEmpty());

  // The pointer leads to the list's own entry, so the status set here is what the next
  // CheckCXPrinter reads, as long as no rebuild comes between.
  GetCXPrinterInfo(QStringLiteral("Tandrel RFID 600"))->Status = TCXPrinterInfo::kUnusable;
  EXPECT_FALSE(CheckCXPrinter(QStringLiteral("tandrel rfid 600"), 0, found));
  EXPECT_EQ(found, QStringLiteral("Tandrel RFID 600")) << "the name of an unusable match";
}

TEST_F(InstalledPrinters, DefaultIsTheFlaggedEntryElseTheSystemDefault) {
  // Without a print server's default, the virtual printers mark their plain label printer.
  EXPECT_EQ(GetDefaultCXPrinter(), QStringLiteral("Tandrel Thermal 203"));
  EXPECT_EQ(SetDefaultCXPrinter(QStringLiteral("Tandrel Thermal 300")), 0);
  EXPECT_EQ(GetDefaultCXPrinter(), QStringLiteral("Tandrel Thermal 300"));
  EXPECT_EQ(SetDefaultCXPrinter(QStringLiteral("Gone")), -1);
  EXPECT_EQ(GetDefaultCXPrinter(), QStringLiteral("Tandrel Thermal 300"));

  Spooler::clearSources();
  EXPECT_TRUE(GetDefaultCXPrinter().isEmpty());
  TVoraPrinter printer;
  // The error's code is checked as well as its type, which EXPECT_THROW alone would not do.
  try {
    printer.GetDefaultPrinter();
    FAIL() << "no printer installed";
  } catch (const TXOwl& error) {
    EXPECT_EQ(error.Code(), TVoraPrinter::kUnknownPrinter);
  }
}

TEST_F(InstalledPrinters, SelectingAPrinterTakesItsListEntry) {
  TVoraPrinter printer;
  printer.SetVoraPrinter(QStringLiteral("TANDREL THERMAL 300"));
  const TPrintSetup& setup = printer.GetSetup();
  EXPECT_EQ(setup.GetDeviceName(), QStringLiteral("Tandrel Thermal 300"));
  EXPECT_EQ(setup.GetDriverName(), QStringLiteral("winspool"));
  EXPECT_EQ(setup.GetOutputName(), GetPrinterPort(setup.GetDeviceName()));
  ASSERT_TRUE(setup.GetDevMode());
  EXPECT_EQ(*setup.GetDevMode(), *GetCXDevMode(setup.GetDeviceName()));
  EXPECT_THROW(printer.SetVoraPrinter(QStringLiteral("Gone")), TXOwl);
}

// The driver keeps what it accepts of a stored DEVMODE: public fields and a private part of its own.
TEST_F(InstalledPrinters, MergeTakesWhatTheDriverAccepts) {
  TVoraPrinter printer;
  printer.SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
  DevMode stored = *printer.GetLocalDevMode();
  stored.setOrientation(DevMode::DMORIENT_LANDSCAPE);
  stored.setPaperWidth(700);
  // The private part starts right after the dmSize public bytes, so this marks its second byte.
  // Finding 0x33 there after the merge shows that private data came along with the public fields.
  stored.data()[stored.dmSize() + 1] = 0x33;
  printer.MergeDevMode(stored, true);
  const DevMode& merged = *printer.GetSetup().GetDevMode();
  EXPECT_EQ(merged.orientation(), DevMode::DMORIENT_LANDSCAPE);
  EXPECT_EQ(merged.paperWidth(), 700);
  EXPECT_EQ(merged.data()[merged.dmSize() + 1], 0x33);

  // A private part of another driver is not taken.
  TVoraPrinter other;
  other.SetVoraPrinter(QStringLiteral("Tandrel Thermal 300"));
  other.MergeDevMode(stored, false);
  EXPECT_TRUE(IsVoraDevMode(other.GetSetup().GetDevMode()));
  EXPECT_NE(other.GetSetup().GetDevMode()->privatePart(), stored.privatePart());

  TVoraPrinter gone;
  // The names are set directly because SetVoraPrinter would already throw for this printer; here
  // the merge has to be the call that fails.
  gone.GetSetup().SetDevNames(QStringLiteral("winspool"), QStringLiteral("Gone"), QString());
  EXPECT_THROW(gone.MergeDevMode(stored, false), TXOwl);
}

TEST_F(InstalledPrinters, CustomSizesByTheCurrentPaperOrTheDriversList) {
  TVoraPrinter printer;
  printer.SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
  EXPECT_TRUE(printer.AllowCustomSize()) << "the printer's own papers";
  // The shipped printers go first, since the next printer is selected under the same name. Its
  // papers are given as name, width, length and paper code, in tenths of a millimetre: A6 is 1050
  // x 1480 with code 70.
  shipped.reset();
  LabelPrinter standard({{"Paper/Paper1", "A6|1050|1480|70"},
                         {"Paper/Paper2", "A5|1480|2100|11"},
                         {"Paper/Paper3", "Letter|2159|2794|1"},
                         {"Paper/Paper4", "Legal|2159|3556|5"}});
  TVoraPrinter office;
  office.SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
  EXPECT_FALSE(office.AllowCustomSize());
  // Code 256 takes its size from the DEVMODE's own fields, so the current paper alone permits
  // custom sizes although the driver still lists just the four standard papers.
  office.GetSetup().GetDevMode()->setPaperSize(256);
  EXPECT_TRUE(office.AllowCustomSize());
}

TEST_F(InstalledPrinters, TwistedPageFlagOnceSetStays) {
  TVoraPrinter printer;
  EXPECT_FALSE(printer.HasTwistedPageSize());
  printer.SetTwistedPageSize(true);
  printer.SetTwistedPageSize(false);
  EXPECT_TRUE(printer.HasTwistedPageSize());
}

TEST_F(InstalledPrinters, SilentErrorsWaitUntilTakenOnce) {
  TVoraPrinter printer;
  printer.SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
  printer.SetSilentError(true);
  // No job has been started here. ReportError returns the error's text without using it up; the
  // first TakeErrorText hands it over and clears it.
  printer.AbortPrinting();
  const QString reported = printer.ReportError();
  EXPECT_FALSE(reported.isEmpty());
  EXPECT_EQ(printer.TakeErrorText(), reported);
  EXPECT_TRUE(printer.TakeErrorText().isEmpty());
}

// The supervisor's printer change reads the driver's export variants; a plain printer has none.
TEST_F(InstalledPrinters, SupervisorReadsTheExportQuery) {
  TVoraPrinter printer;
  printer.SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
  TSVisor visor;
  visor.PreparePrinter(&printer);
  visor.ChangePrinter(&printer, nullptr);
  EXPECT_TRUE(printer.GetVoraMode());
  EXPECT_EQ(visor.GetExportVariantCount(), 1);
  EXPECT_TRUE(visor.IsStoreRecallSupported());
  EXPECT_EQ(visor.GetExportQuery().mid(TSVisor::kExportVariantNames, 14), QByteArray("Printer memory"));

  // A null printer is a valid change: it drops what was read from the previous one.
  visor.ChangePrinter(nullptr, nullptr);
  EXPECT_FALSE(visor.IsVoraPrinter());
  EXPECT_FALSE(visor.IsStoreRecallSupported());
}

}  // namespace

// The paper of the current DEVMODE: code, own size, orientation and the twisted-page flag.
struct PageSizeCase {
  const char* name;
  int code, width, length, orientation;
  bool twisted;
  int expectedWidth, expectedLength;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PageSizeCase; otherwise a failing case is shown as raw bytes.
void PrintTo(const PageSizeCase& c, std::ostream* os) { *os << c.name; }

class PageSizes : public InstalledPrinters, public ::testing::WithParamInterface<PageSizeCase> {};

TEST_P(PageSizes, FollowTheDevMode) {
  const PageSizeCase& c = GetParam();
  TVoraPrinter printer;
  printer.SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
  // A reference into the printer's own setup, so the edits below are what GetPageSize reads.
  DevMode& devMode = *printer.GetSetup().GetDevMode();
  devMode.setPaperSize(c.code);
  devMode.setPaperWidth(c.width);
  devMode.setPaperLength(c.length);
  devMode.setOrientation(c.orientation);
  printer.SetTwistedPageSize(c.twisted);
  EXPECT_EQ(printer.GetPageSize(), QSize(c.expectedWidth, c.expectedLength));
}

// Sizes are in tenths of a millimetre. A4 (code 9) ignores the DEVMODE's 1000 x 1000 and gives
// 2100 x 2970; landscape (2) swaps that to 2970 x 2100, and the twisted flag undoes the swap. Code
// 40 still has a fixed size, while 41 and 256 use the DEVMODE's own fields, which landscape swaps
// too: 1016 x 1524 becomes 1524 x 1016. Code 0 falls back to Letter.
INSTANTIATE_TEST_SUITE_P(
    Printer, PageSizes,
    ::testing::Values(PageSizeCase{"A4", 9, 1000, 1000, 1, false, 2100, 2970},
                      PageSizeCase{"A4Landscape", 9, 1000, 1000, 2, false, 2970, 2100},
                      PageSizeCase{"A4LandscapeTwisted", 9, 1000, 1000, 2, true, 2100, 2970},
                      PageSizeCase{"A5", 11, 0, 0, 1, false, 1485, 2100},
                      PageSizeCase{"FourBySix", 24, 0, 0, 1, false, 1016, 1270},
                      PageSizeCase{"FiveBySix", 25, 0, 0, 1, false, 1270, 1524},
                      PageSizeCase{"SixBySeven", 26, 0, 0, 1, false, 1524, 1778},
                      PageSizeCase{"GermanFanfold", 40, 0, 0, 1, false, 2159, 3048},
                      PageSizeCase{"NoCodeIsLetter", 0, 0, 0, 1, false, 2159, 2794},
                      PageSizeCase{"OwnSizeAbove40", 256, 1016, 1524, 1, false, 1016, 1524},
                      PageSizeCase{"OwnSizeLandscape", 41, 1016, 1524, 2, false, 1524, 1016}),
    [](const ::testing::TestParamInfo<PageSizeCase>& info) { return std::string(info.param.name); });

TEST(PaperNames, CustomOnlyWithoutCapitals) {
  EXPECT_TRUE(TVoraPrinter::IsCustomName(QStringLiteral("label 100 x 150")));
  EXPECT_TRUE(TVoraPrinter::IsCustomName(QString()));
  EXPECT_FALSE(TVoraPrinter::IsCustomName(QStringLiteral("A4")));
  // The single capital M at the end is enough to make the name not custom, while an empty name,
  // having no capitals, counts as custom.
  EXPECT_FALSE(TVoraPrinter::IsCustomName(QStringLiteral("label 100 x 150 mM")));
}
