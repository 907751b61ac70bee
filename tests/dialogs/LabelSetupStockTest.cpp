// The label set-up's stock page on the real stock manager and its SQLite file: the type and name
// lists, the handlers that fetch a chosen stock once, loading a stock into the set-up, applying it
// when the page is left, the link kept on close, and the temporary files that never outlive an
// operation.

#include "LabelSetupHost.h"

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "outside/servers/StockManagerServer.h"
#include "platform/DevMode.h"
#include "platform/PaperSizes.h"
#include "printer/TVoraPrinter.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"
#include "support/StockDatabaseSandbox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using namespace labelsetup;

constexpr const char* kThermalPrinter = "Tandrel Thermal 203";

// The roll stock with an author.
const QString kRollData = StockDatabaseSandbox::ThermalRoll() + QStringLiteral("Author=Stores\r\n");

class StockPage : public ObjectFixture, protected StockDatabaseSandbox {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    enterStockSandbox();
    saveStock("Rolls", "Roll 60", kRollData);
    saveStock("Rolls", "Roll 80", kRollData);
    saveStock("Sheets", "A4", QStringLiteral("StockFlags=0\r\nDescription=Office sheet\r\n"));
  }
  void TearDown() override {
    setup.reset();
    printer.reset();
    StockManagerServer::SetManageWindow({});
    leaveStockSandbox();
    Spooler::clearSources();
    ObjectFixture::TearDown();
  }
  // The set-up on a label of the virtual printer, in centimetres.
  void open() {
    printer = std::make_unique<LabelPrinter>();
    label.GetPrinter().SetVoraPrinter(QString::fromLatin1(kThermalPrinter));
    label.ChangePrinter(false, false, true);
    label.SetNewLabel(false);
    label.GetSettings().LabelDimensions = TUnit::Cm;
    label.GetSettings().SetUnits(&label);
    setup = std::make_unique<LabelSetup>();
    setup->dialog.SetLabel(&label);
    setup->dialog.SetupWindow();
  }
  TBaseLabelDlg& dialog() { return setup->dialog; }
  TBaseLabelDlgXfer& xfer() { return *setup->xfer; }
  void chooseType(const QString& type) {
    ASSERT_TRUE(xfer().StockTypes.SelectString(type)) << type.toStdString();
    dialog().CBStockTypeSelChange();
  }
  void chooseName(const QString& shown) {
    ASSERT_TRUE(xfer().StockNames.SelectString(shown)) << shown.toStdString();
    dialog().CBStockNameSelChange();
  }
  QString description() const { return QString::fromUtf8(setup->xfer->Description); }
  // What the operations left in the temporary folder.
  QStringList leftOver() const {
    QStringList names;
    for (const QFileInfo& entry :
         QDir(tempPath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
      names << entry.fileName();
    return names;
  }

  std::unique_ptr<LabelPrinter> printer;
  std::unique_ptr<LabelSetup> setup;
};

TEST_F(StockPage, TheListsComeFromTheServerAndAllTypesFetchesByItemData) {
  open();
  const QString noStock = ResourceText(TBaseLabelDlg::kNoStockText);
  const QString allTypes = ResourceText(TBaseLabelDlg::kAllStocksText);
  EXPECT_EQ(xfer().StockTypes.Strings, (std::vector<QString>{noStock, allTypes, "Rolls", "Sheets"}));

  chooseType(allTypes);
  EXPECT_EQ(xfer().StockNames.Strings,
            (std::vector<QString>{noStock, "Roll 60 (Rolls)", "Roll 80 (Rolls)", "A4 (Sheets)"}));
  chooseName("A4 (Sheets)");
  EXPECT_TRUE(dialog().IsStockPending());
  EXPECT_TRUE(dialog().View(kLinked).enabled);
  EXPECT_TRUE(description().contains("Office sheet")) << description().toStdString();

  // The same choice again asks the server nothing: a changed stock does not show.
  saveStock("Sheets", "A4", QStringLiteral("Description=Changed\r\n"));
  dialog().CBStockNameSelChange();
  EXPECT_TRUE(description().contains("Office sheet"));

  // A refill for one type keeps the choice, shown in that list's form.
  xfer().StockTypes.SelectString("Sheets");
  dialog().FillComboBoxWithStock(xfer().StockNames, "Sheets", false);
  EXPECT_EQ(xfer().StockNames.GetSelString(), "A4");
  EXPECT_TRUE(reportedIds().empty());
}

TEST_F(StockPage, TheDescriptionLinesUpTheStockValues) {
  open();
  dialog().SetStockDescription(kRollData);
  EXPECT_EQ(description(), QStringLiteral("Label size:\r\n    60 x 40 mm\r\nLabels on the page:\r\n    across 1, down 1\r\n"
                                          "Description:\r\n    Thermal roll\r\nAuthor:\r\n    Stores\r\n"));
  dialog().SetStockDescription({});
  EXPECT_EQ(description(), QString());
}

TEST_F(StockPage, TheNoStockTypeTurnsTheLinkOffAndLeavesNothingPending) {
  open();
  chooseType("Rolls");
  chooseName("Roll 60");
  xfer().Linked = 1;
  ASSERT_TRUE(dialog().IsStockPending());
  chooseType(ResourceText(TBaseLabelDlg::kNoStockText));
  EXPECT_EQ(xfer().Linked, 0);
  EXPECT_FALSE(dialog().View(kLinked).enabled);
  EXPECT_FALSE(dialog().View(kStockName).enabled);
  EXPECT_FALSE(dialog().IsStockPending());
}

TEST_F(StockPage, StockManagementRefillsAndKeepsTheType) {
  struct ManagingHost : LabelSetupHost {
    bool ManageStocks() override {
      StockManagerServer server;
      return server.Open() && server.SaveStock({"Rolls", "Roll 100", kRollData, 10, 0, {}, {}});
    }
  };
  ManagingHost host;
  open();
  TBaseLabelDlg managed(host, xfer());
  managed.SetLabel(&label);
  managed.SetupWindow();
  xfer().StockTypes.SelectString("Rolls");
  managed.CBStockTypeSelChange();
  managed.BStockManagementClicked();
  EXPECT_EQ(xfer().StockTypes.GetSelString(), "Rolls");
  const std::vector<QString>& names = xfer().StockNames.Strings;
  EXPECT_NE(std::find(names.begin(), names.end(), QStringLiteral("Roll 100")), names.end());
}

// A linked stock locks the set-up's values; the printer stays free unless the stock names one.
TEST_F(StockPage, TheLinkBoxLocksWhatTheStockFixes) {
  saveStock("Rolls", "Own printer", QStringLiteral("StockFlags=1\r\nPrnDevice=Tandrel Thermal 203\r\n"));
  open();
  chooseType("Rolls");
  for (const auto& [name, printerFree] : {std::pair{"Roll 60", true}, std::pair{"Own printer", false}}) {
    chooseName(name);
    xfer().Linked = 1;
    dialog().CBLinkedToStockClicked();
    EXPECT_EQ(dialog().View(kPrinterList).enabled, printerFree) << name;
    EXPECT_FALSE(dialog().View(kLabelWidth).enabled) << name;
    EXPECT_TRUE(dialog().View(kLinked).enabled) << name;
    EXPECT_FALSE(dialog().LinkedStockData().isEmpty()) << name;
  }
  xfer().Linked = 0;
  dialog().CBLinkedToStockClicked();
  EXPECT_TRUE(dialog().View(kLabelWidth).enabled);
  EXPECT_TRUE(dialog().View(kLinked).enabled);
  EXPECT_TRUE(reportedIds().empty());
}

// One stock loaded into the set-up on leaving the stock page.
struct LoadCase {
  const char* name;
  QString data;
  bool loads;
  int reported;  // 0: nothing
  int unit;
  bool portrait;
};

class StockLoads : public StockPage, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(StockLoads, FollowTheTable) {
  const LoadCase& c = GetParam();
  saveStock("Rolls", "Case", c.data);
  open();
  chooseType("Rolls");
  chooseName("Case");
  // Landscape beforehand, so that a stock that keeps the buttons shows.
  xfer().Portrait = 0;
  xfer().Landscape = 1;
  setup->host.page = TBaseLabelDlg::kPaperPage;
  EXPECT_EQ(dialog().UpdateChangedStock(), c.loads);
  EXPECT_EQ(reportedIds(), c.reported ? std::vector<qint32>{c.reported} : std::vector<qint32>{});
  EXPECT_FALSE(dialog().IsStockPending());
  EXPECT_TRUE(leftOver().isEmpty()) << leftOver().join(' ').toStdString();
  if (!c.loads) {
    EXPECT_EQ(setup->host.focused, kStockName);
    EXPECT_EQ(xfer().StockNames.Selection, 0);
    EXPECT_FALSE(dialog().View(kLinked).enabled);
    return;
  }
  EXPECT_EQ(dialog().Unit(), c.unit);
  EXPECT_EQ(xfer().Portrait != 0, c.portrait);
}

INSTANTIATE_TEST_SUITE_P(
    StockPage, StockLoads,
    ::testing::Values(
        LoadCase{"AMillimetreRoll", kRollData, true, 0, TUnit::Mm, true},
        // Unit 0 steps through 3 back to centimetres.
        LoadCase{"UnitZeroStepsThroughThree", QString(kRollData).replace("UnitType=3", "UnitType=0"), true, 0, TUnit::Cm,
                 true},
        // Orientation 0 or 3 changes no button.
        LoadCase{"OrientationZeroKeepsTheButtons", QString(kRollData).replace("Orientation=1", "Orientation=0"), true, 0,
                 TUnit::Mm, false},
        LoadCase{"OrientationThreeKeepsTheButtons", QString(kRollData).replace("Orientation=1", "Orientation=3"), true,
                 0, TUnit::Mm, false},
        LoadCase{"APaperThePrinterLacks", QString(kRollData).replace("PaperFormat=257", "PaperFormat=9999"), false,
                 TBaseLabelDlg::kStockPaperRefused, 0, false},
        LoadCase{"APageBeyondThePrinter", QString(kRollData).replace("PaperSizeX=10000", "PaperSizeX=99000000"), false,
                 TBaseLabelDlg::kStockPaperRefused, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The printer (data/system/printers/thermal-203.ini) takes pages from 15 x 10 mm, below its smallest
// paper, to 108 x 999 mm, beyond its largest; the portrait roll's one label across and down may take
// any size between, shown in centimetres.
TEST_F(StockPage, OneLabelAcrossAndDownTakesThePageExtentsAsRanges) {
  open();
  chooseType("Rolls");
  chooseName("Roll 60");
  ASSERT_TRUE(dialog().UpdateChangedStock());
  const TLabelSetupControlView& width = dialog().View(kLabelWidth);
  const TLabelSetupControlView& height = dialog().View(kLabelHeight);
  EXPECT_TRUE(width.hasRange);
  EXPECT_DOUBLE_EQ(width.rangeMin, 1.5);
  EXPECT_DOUBLE_EQ(width.rangeMax, 10.8);
  EXPECT_DOUBLE_EQ(height.rangeMin, 1.0);
  EXPECT_DOUBLE_EQ(height.rangeMax, 99.9);
}

TEST_F(StockPage, AStockGoneFromTheServerKeepsThePageAndLeavesNoFile) {
  open();
  chooseType("Rolls");
  chooseName("Roll 60");
  {
    StockManagerServer server;
    ASSERT_TRUE(server.Open());
    ASSERT_TRUE(server.SaveStocks({}, true));
  }
  EXPECT_FALSE(dialog().UpdateChangedStock());
  EXPECT_EQ(reportedIds(), std::vector<qint32>{StockManagerServer::kErrorNoSuchStock});
  EXPECT_EQ(setup->host.focused, kStockType);
  EXPECT_NE(IStockManager, nullptr);
  EXPECT_TRUE(leftOver().isEmpty()) << leftOver().join(' ').toStdString();
}

// The embedded picture comes only from the set-up's own temporary file, which goes with the rest.
TEST_F(StockPage, AnEmbeddedBackgroundWaitsInTheSetupAndItsFileGoes) {
  saveStock("Rolls", "Pictured",
             QString(kRollData).replace("StockFlags=0", "StockFlags=8") +
                 QStringLiteral("HasBgPic=1\r\nShouldEmbedd=1\r\nBgPicRotation=2\r\n"),
             RedPicture());
  open();
  chooseType("Rolls");
  chooseName("Pictured");
  ASSERT_TRUE(dialog().UpdateChangedStock());
  const TStockBackground& background = dialog().StockBackground();
  EXPECT_TRUE(background.bShown);
  EXPECT_TRUE(background.bEmbedded);
  ASSERT_NE(background.Picture, nullptr);
  EXPECT_EQ(background.Picture->PixelSize, TSize(12, 8));
  EXPECT_EQ(background.Picture->Rotation, 180);
  EXPECT_TRUE(leftOver().isEmpty()) << leftOver().join(' ').toStdString();
}

// The close stores the chosen stock's own type and name, also when all types are listed, with the
// stock's quantity-tracking flag.
TEST_F(StockPage, TheCloseKeepsTheLinkByTheStocksOwnName) {
  saveStock("Rolls", "Tracked", QString(kRollData).replace("StockFlags=0", "StockFlags=16"));
  open();
  chooseType(ResourceText(TBaseLabelDlg::kAllStocksText));
  chooseName("Tracked (Rolls)");
  xfer().Linked = 1;
  setup->host.page = TBaseLabelDlg::kStockPage;
  ASSERT_TRUE(dialog().CanClose()) << ::testing::PrintToString(reportedIds());
  const TLabelSettings& s = label.GetSettings();
  EXPECT_EQ(s.StockType, "Rolls");
  EXPECT_EQ(s.StockName, "Tracked");
  EXPECT_TRUE(s.bLinkedToStock);
  EXPECT_TRUE(s.bStockUpdated);
  EXPECT_TRUE(leftOver().isEmpty()) << leftOver().join(' ').toStdString();

  // Opened again, the set-up shows the label's own stock with nothing pending.
  setup = std::make_unique<LabelSetup>();
  setup->dialog.SetLabel(&label);
  setup->dialog.SetupWindow();
  EXPECT_EQ(xfer().StockTypes.GetSelString(), "Rolls");
  EXPECT_EQ(xfer().StockNames.GetSelString(), "Tracked");
  EXPECT_EQ(xfer().Linked, 1);
  EXPECT_FALSE(dialog().IsStockPending());
}

// The comparison of a multi-page host: the first difference names its kind.
struct CompareCase {
  const char* name;
  std::function<void(TBaseLabelDlg&, TBaseLabelDlgXfer&)> change;
  int status;  // 0: the same
};

class StockComparisons : public StockPage, public ::testing::WithParamInterface<CompareCase> {};

TEST_P(StockComparisons, FollowTheTable) {
  const CompareCase& c = GetParam();
  open();
  chooseType("Rolls");
  chooseName("Roll 60");
  ASSERT_TRUE(dialog().UpdateChangedStock());
  c.change(dialog(), xfer());
  QString status = "old";
  EXPECT_EQ(dialog().bIsLabelSameAsStock(status), c.status == 0);
  EXPECT_EQ(status, c.status ? ResourceText(c.status) : QString());
  EXPECT_TRUE(leftOver().isEmpty()) << leftOver().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    StockPage, StockComparisons,
    ::testing::Values(CompareCase{"TheLoadedStock", [](TBaseLabelDlg&, TBaseLabelDlgXfer&) {}, 0},
                      // The same sizes shown in another unit.
                      CompareCase{"TheUnitAlone", [](TBaseLabelDlg& d, TBaseLabelDlgXfer&) { d.UnitButtonClicked(); },
                                  TBaseLabelDlg::kStockSizesDiffer},
                      CompareCase{"LabelsAcross", [](TBaseLabelDlg&, TBaseLabelDlgXfer& x) { x.Across = 2; },
                                  TBaseLabelDlg::kStockLayoutDiffers},
                      CompareCase{"LabelWidth",
                                  [](TBaseLabelDlg&, TBaseLabelDlgXfer& x) {
                                    x.LabelWidth = TUnit(TUnit::Mm, 61.0, 203);
                                  },
                                  TBaseLabelDlg::kStockSizesDiffer}),
    [](const auto& info) { return std::string(info.param.name); });

// A stock DEVMODE longer than the printer's is a difference, not a read past the shorter one.
TEST_F(StockPage, ADevModeOfAnotherSizeDiffers) {
  open();
  const std::optional<DevMode> current = dialog().Printer().GetLocalDevMode();
  ASSERT_TRUE(current);
  saveStock("Rolls", "Own settings",
            QString(kRollData).replace("StockFlags=0", "StockFlags=2").replace("UnitType=3", "UnitType=0") +
                QStringLiteral("HasPrnSettings=1\r\n"),
            {},
            current->bytes() + QByteArray(16, 'x'));
  chooseType("Rolls");
  chooseName("Own settings");
  QString status;
  EXPECT_FALSE(dialog().bIsLabelSameAsStock(status));
  EXPECT_EQ(status, ResourceText(TBaseLabelDlg::kStockPrinterDiffers));
  EXPECT_TRUE(leftOver().isEmpty()) << leftOver().join(' ').toStdString();
}

}  // namespace
