// The printer binding of a label record read back on a computer whose printers may differ: the
// printer chosen (stored, override, dialog, default), refusals, and the three ways of rebuilding
// the DEVMODE from the stored one.
#include "core/StockManagerProxy.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "label/LabelDialogs.h"
#include "label/LabelStockLink.h"
#include "label/TLabel.h"
#include "outside/common/TIO.h"
#include "outside/servers/ServerFiles.h"
#include "outside/servers/StockManagerServer.h"
#include "platform/ByteStream.h"
#include "printer/InstalledPrinters.h"
#include "printer/TVoraPrinter.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"
#include "support/ShippedLabelPrinters.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// A record's main stream and stream 34, as a label file keeps them.
struct BindingRecord {
  std::shared_ptr<QByteArray> main = std::make_shared<QByteArray>();
  std::shared_ptr<QByteArray> driverNames = std::make_shared<QByteArray>();

  void save(TLabel& label) {
    MemoryByteOutput mainOut(main), namesOut(driverNames);
    TIO io;
    io.AttachOutStream(0, &mainOut);
    io.AttachOutStream(34, &namesOut);
    label.SavePrinterBinding(io);
  }
  // Writes the record by hand: the names, the resolution and the DEVMODE bytes given.
  void write(const QString& device, const QByteArray& devMode, int storedSize = -1, bool notDefined = false) {
    MemoryByteOutput mainOut(main);
    TIO io;
    io.AttachOutStream(0, &mainOut);
    io.Write(notDefined, nullptr);
    io.Write(0, nullptr);
    io.Write("winspool", nullptr, 0);
    io.Write(device.toLatin1().constData(), nullptr, 0);
    io.Write("", nullptr, 0);
    io.Write(203, nullptr);
    io.Write(203, nullptr);
    io.Write(storedSize < 0 ? static_cast<int>(devMode.size()) : storedSize, nullptr);
    io.Write(static_cast<const void*>(devMode.constData()), static_cast<int>(devMode.size()), nullptr);
  }
  bool load(TLabel& label, const QString& override = {}) const {
    MemoryByteInput mainIn(*main), namesIn(*driverNames);
    TIO io;
    io.AttachInStream(0, &mainIn);
    if (!driverNames->isEmpty())
      io.AttachInStream(34, &namesIn);
    return label.LoadPrinterBinding(io, override);
  }
};

// The select-printer dialog with a scripted answer.
class ScriptedDialogs : public LabelDialogs {
public:
  bool SelectPrinter(QString& device, const QString& driverName) override {
    shownDevice = device;
    shownDriver = driverName;
    if (choice.isEmpty())
      return false;
    device = choice;
    return true;
  }
  QString choice;
  QString shownDevice, shownDriver;
};

class BindingOnLoad : public ObjectFixture {
protected:
  void TearDown() override {
    InstallLabelDialogs(nullptr);
    bSilentError = false;
    DeskTop.bMergeDevMode = true;
    ObjectFixture::TearDown();
  }
  // The record of a label bound to a printer of the 203-dpi profile named name.
  void saveOn(const QString& name) {
    Spooler::clearSources();
    LabelPrinter gone({{"Printer/Name", name}});
    TLabel saved;
    saved.GetPrinter().SetVoraPrinter(name);
    saved.ChangePrinter(false, false, true);
    record.save(saved);
  }
  QString device() const { return label.GetPrinter().GetSetup().GetDeviceName(); }
  DevMode& devMode() { return *label.GetPrinter().GetSetup().GetDevMode(); }

  BindingRecord record;
  ScriptedDialogs dialogs;
};

TEST_F(BindingOnLoad, StoredPrinterIsBoundAgain) {
  saveOn(QStringLiteral("Tandrel Thermal 203"));
  ShippedLabelPrinters printers;
  ASSERT_TRUE(record.load(label));
  EXPECT_EQ(device(), QStringLiteral("Tandrel Thermal 203"));
  EXPECT_EQ(label.GetSavedPrinterName(), QStringLiteral("Tandrel Thermal 203"));
  EXPECT_EQ(label.GetResX(), 203);
  EXPECT_FALSE(label.IsDirty());
}

TEST_F(BindingOnLoad, MissingPrinterOpenedInteractivelyAsksForOne) {
  saveOn(QStringLiteral("Gone Printer"));
  ShippedLabelPrinters printers;
  dialogs.choice = QStringLiteral("Tandrel Thermal 300");
  InstallLabelDialogs(&dialogs);
  ASSERT_TRUE(record.load(label));
  EXPECT_EQ(dialogs.shownDevice, QStringLiteral("Gone Printer"));
  EXPECT_EQ(dialogs.shownDriver, QStringLiteral("Tandrel Thermal 203 Driver"));
  EXPECT_EQ(device(), QStringLiteral("Tandrel Thermal 300"));
  EXPECT_EQ(label.GetSavedPrinterName(), QStringLiteral("Gone Printer"));
  EXPECT_TRUE(label.IsDirty());

  // Cancelled, or no dialog at all: the load ends, already reported.
  dialogs.choice.clear();
  TLabel cancelled;
  EXPECT_FALSE(record.load(cancelled));
  EXPECT_TRUE(cancelled.IsLoadErrorReported());
}

// Opened silently, the default printer stands in for the layout, and the label stays marked as
// missing its printer until one is chosen.
TEST_F(BindingOnLoad, MissingPrinterOpenedSilentlyIsMarkedMissing) {
  saveOn(QStringLiteral("Gone Printer"));
  ShippedLabelPrinters printers;
  InstallLabelDialogs(&dialogs);
  bSilentError = true;
  ASSERT_TRUE(record.load(label));
  EXPECT_TRUE(dialogs.shownDevice.isEmpty()) << "no dialog";
  EXPECT_EQ(device(), GetDefaultCXPrinter());
  EXPECT_EQ(label.GetMissingPrinter(), QStringLiteral("Gone Printer"));
  EXPECT_TRUE(label.IsDirty());

  label.ChangePrinter(false, false, true);
  ASSERT_TRUE(label.SetPrinterA(GetDefaultCXPrinter()));
  EXPECT_TRUE(label.GetMissingPrinter().isEmpty()) << "the default chosen in its own right";
}

TEST_F(BindingOnLoad, OverrideReplacesTheStoredPrinter) {
  saveOn(QStringLiteral("Tandrel Thermal 203"));
  ShippedLabelPrinters printers;
  ASSERT_TRUE(record.load(label, QStringLiteral("Tandrel RFID 600")));
  EXPECT_EQ(device(), QStringLiteral("Tandrel RFID 600"));
}

TEST_F(BindingOnLoad, UnusableListEntryEndsTheLoad) {
  saveOn(QStringLiteral("Tandrel Thermal 203"));
  ShippedLabelPrinters printers;
  GetCXPrinterInfo(QStringLiteral("Tandrel Thermal 203"))->Status = TCXPrinterInfo::kUnusable;
  EXPECT_FALSE(record.load(label));
  EXPECT_TRUE(label.IsLoadErrorReported());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TLabel::kPrinterEntryUnusable);
}

TEST_F(BindingOnLoad, UndefinedPrinterBindsNothing) {
  ShippedLabelPrinters printers;
  record.write(QStringLiteral("Tandrel Thermal 203"), QByteArray(), -1, true);
  label.GetPrinter().SetVoraMode(true);
  ASSERT_TRUE(record.load(label));
  EXPECT_TRUE(label.IsNotDefined());
  EXPECT_FALSE(label.GetPrinter().GetVoraMode());
}

// A stored DEVMODE of the printer: landscape, 80 x 60 mm of its own paper code, and a private byte
// the driver does not set.
QByteArray StoredDevMode() {
  DevMode stored = *GetCXDevMode(QStringLiteral("Tandrel Thermal 203"));
  stored.setOrientation(DevMode::DMORIENT_LANDSCAPE);
  stored.setPaperSize(258);
  stored.setPaperWidth(800);
  stored.setPaperLength(600);
  stored.data()[stored.dmSize() + 3] = 0x5A;
  return stored.bytes();
}

// Way A, without DEVMODE merging: only the orientation is stored; the paper is the settings'.
TEST_F(BindingOnLoad, WayATakesOrientationAndTheSettingsPaper) {
  ShippedLabelPrinters printers;
  record.write(QStringLiteral("Tandrel Thermal 203"), StoredDevMode());
  label.GetSettings().bMergeDevMode = false;
  label.GetSettings().PaperFormat = 257;
  label.GetSettings().PaperSizeX = 5000;
  label.GetSettings().PaperSizeY = 7000;
  ASSERT_TRUE(record.load(label));
  EXPECT_EQ(devMode().orientation(), DevMode::DMORIENT_LANDSCAPE);
  EXPECT_EQ(devMode().paperSize(), 257);
  EXPECT_EQ(devMode().paperWidth(), 700);
  EXPECT_EQ(devMode().paperLength(), 500);
  EXPECT_NE(static_cast<uint8_t>(devMode().data()[devMode().dmSize() + 3]), 0x5A);
}

// Way B, merging on the label but not in the preferences: a stored DEVMODE of the printer's size
// is taken byte for byte.
TEST_F(BindingOnLoad, WayBTakesAStoredDevModeOfThePrintersSizeWhole) {
  ShippedLabelPrinters printers;
  const QByteArray stored = StoredDevMode();
  record.write(QStringLiteral("Tandrel Thermal 203"), stored);
  DeskTop.bMergeDevMode = false;
  ASSERT_TRUE(record.load(label));
  EXPECT_EQ(devMode().bytes(), stored);

  // One of another size gives its orientation and the settings' paper.
  BindingRecord shorter;
  shorter.write(QStringLiteral("Tandrel Thermal 203"), stored.left(DevMode::kPublicSize + 10));
  TLabel other;
  other.GetSettings().PaperFormat = 257;
  other.GetSettings().PaperSizeX = 5000;
  other.GetSettings().PaperSizeY = 7000;
  ASSERT_TRUE(shorter.load(other));
  const DevMode& taken = *other.GetPrinter().GetSetup().GetDevMode();
  EXPECT_EQ(taken.orientation(), DevMode::DMORIENT_LANDSCAPE);
  EXPECT_EQ(taken.paperWidth(), 700);
  EXPECT_NE(taken.bytes(), stored);
}

// Way C: the stored DEVMODE merged into the printer's, a missing width filled from the settings.
TEST_F(BindingOnLoad, WayCMergesTheStoredDevMode) {
  ShippedLabelPrinters printers;
  QByteArray stored = StoredDevMode();
  DevMode withoutWidth = *DevMode::fromBytes(stored);
  withoutWidth.setPaperWidth(0);
  record.write(QStringLiteral("Tandrel Thermal 203"), withoutWidth.bytes());
  label.GetSettings().PaperSizeX = 9000;
  label.GetSettings().PaperSizeY = 4000;
  ASSERT_TRUE(record.load(label));
  EXPECT_EQ(devMode().orientation(), DevMode::DMORIENT_LANDSCAPE);
  EXPECT_EQ(devMode().paperSize(), 258);
  EXPECT_EQ(devMode().paperWidth(), 400) << "landscape: the width from the settings' length";
  EXPECT_EQ(devMode().paperLength(), 600);
  EXPECT_EQ(static_cast<uint8_t>(devMode().data()[devMode().dmSize() + 3]), 0x5A) << "the private part merged";
}

// A label linked to a stock takes the stock's printer and, merging, the stock's DEVMODE in place of
// the stored one; a load that fails removes the stock's temporary files.
TEST_F(BindingOnLoad, ALinkedStockGivesThePrinterAndTheDevMode) {
  ShippedLabelPrinters printers;
  QFile::remove(ServerFiles::StockDatabasePath());
  DevMode stockDevMode = *GetCXDevMode(QStringLiteral("Tandrel Thermal 300"));
  stockDevMode.setOrientation(DevMode::DMORIENT_PORTRAIT);
  stockDevMode.setPaperSize(258);
  stockDevMode.setPaperWidth(500);
  stockDevMode.setPaperLength(400);
  {
    StockManagerServer server;
    ASSERT_TRUE(server.Open());
    const QString data = QStringLiteral("PrnDevice=Tandrel Thermal 300\r\nHasPrnSettings=1\r\n");
    ASSERT_TRUE(server.SaveStock({"Rolls", "Roll 60", data, 10, 0, stockDevMode.bytes(), {}}));
  }
  record.write(QStringLiteral("Tandrel Thermal 203"), StoredDevMode());
  const auto linked = [](TLabel& target) {
    TLabelSettings& s = target.GetSettings();
    s.StockType = "Rolls";
    s.StockName = "Roll 60";
    s.bLinkedToStock = true;
    target.GetStockLink().TakeStockGeometry();
  };
  linked(label);
  ASSERT_TRUE(record.load(label));
  EXPECT_EQ(device(), QStringLiteral("Tandrel Thermal 300"));
  EXPECT_EQ(label.GetSavedPrinterName(), QStringLiteral("Tandrel Thermal 203"));
  EXPECT_EQ(devMode().orientation(), DevMode::DMORIENT_PORTRAIT);
  EXPECT_EQ(devMode().paperWidth(), 500);
  EXPECT_EQ(devMode().paperLength(), 400);
  EXPECT_FALSE(label.GetStockLink().GetStockDataFile().isEmpty()) << "kept for the later steps of the load";
  label.GetStockLink().RemoveTempStockFiles();

  GetCXPrinterInfo(QStringLiteral("Tandrel Thermal 300"))->Status = TCXPrinterInfo::kUnusable;
  TLabel refused;
  linked(refused);
  const QString file = refused.GetStockLink().GetStockDataFile();
  EXPECT_FALSE(record.load(refused));
  EXPECT_TRUE(refused.GetStockLink().GetStockDataFile().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(file));
  ReleaseStockManager();
}

// A shared printer stored by its network form is found in the list by its server and share.
TEST_F(BindingOnLoad, NetworkFormFindsTheSharedPrinter) {
  ShippedLabelPrinters printers;
  TCXPrinterInfo* shared = GetCXPrinterInfo(QStringLiteral("Tandrel Thermal 300"));
  shared->ServerName = QStringLiteral("labelhost");
  shared->ShareName = QStringLiteral("big-rolls");
  record.write(QStringLiteral("\\\\LABELHOST\\big-rolls"), StoredDevMode());
  InstallLabelDialogs(&dialogs);
  ASSERT_TRUE(record.load(label));
  EXPECT_TRUE(dialogs.shownDevice.isEmpty()) << "no dialog";
  EXPECT_EQ(device(), QStringLiteral("Tandrel Thermal 300"));
  EXPECT_FALSE(label.IsDirty());
}

// A text-form label carries no DEVMODE: the printer's takes quality, resolution and paper from the
// settings.
TEST_F(BindingOnLoad, TextFormTakesPaperAndQualityFromTheSettings) {
  ShippedLabelPrinters printers;
  record.write(QStringLiteral("Tandrel Thermal 203"), StoredDevMode());
  label.SetTextForm(true);
  TLabelSettings& s = label.GetSettings();
  s.PrintQuality = 300;
  s.PaperFormat = 257;
  s.PaperSizeX = 5000;
  s.PaperSizeY = 7000;
  ASSERT_TRUE(record.load(label));
  EXPECT_EQ(devMode().printQuality(), 300);
  EXPECT_EQ(devMode().yResolution(), 203);
  EXPECT_EQ(devMode().paperSize(), 257);
  EXPECT_EQ(devMode().paperWidth(), 500);
  EXPECT_EQ(devMode().paperLength(), 700);
  EXPECT_EQ(devMode().orientation(), DevMode::DMORIENT_PORTRAIT) << "nothing stored is read";
}

// A custom paper stored for a printer that takes standard forms only: ways A and C ask for a
// standard form, and the next printer change moves the label to the printing offset.
class CustomPaperRefused : public BindingOnLoad, public ::testing::WithParamInterface<bool> {};

TEST_P(CustomPaperRefused, RaisesTheRequestThePrinterChangeResolves) {
  LabelPrinter standardForms({{"Paper/Paper1", "Letter|2159|2794|1"},
                              {"Paper/Paper2", "A4|2100|2970|9"},
                              {"Paper/Paper3", "A5|1480|2100|11"},
                              {"Paper/Paper4", "Legal|2159|3556|5"}});
  DevMode stored = *GetCXDevMode(QStringLiteral("Tandrel Thermal 203"));
  stored.setOrientation(DevMode::DMORIENT_LANDSCAPE);
  stored.setPaperSize(256);
  stored.setPaperWidth(800);
  stored.setPaperLength(600);
  record.write(QStringLiteral("Tandrel Thermal 203"), stored.bytes());
  label.GetSettings().bMergeDevMode = GetParam();
  ASSERT_TRUE(record.load(label));
  EXPECT_FALSE(label.GetPrinter().AllowCustomSize());
  EXPECT_TRUE(label.IsCustomSizeRequested(TLabel::kCustomToStandard));
  EXPECT_EQ(devMode().orientation(), DevMode::DMORIENT_LANDSCAPE);
  EXPECT_LT(devMode().paperSize(), 256);

  label.SetNewLabel(false);
  label.ChangePrinter(false, false, true);
  EXPECT_FALSE(label.IsCustomSizeRequested(TLabel::kCustomToStandard));
  EXPECT_EQ(label.GetSettings().LabelOffsetX, label.GetSettings().PageOffsetX);
  EXPECT_EQ(label.GetSettings().LabelOffsetY, label.GetSettings().PageOffsetY);
}

INSTANTIATE_TEST_SUITE_P(Ways, CustomPaperRefused, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "WayC" : "WayA"); });

// A stored DEVMODE whose own sizes reach past its bytes is not read as one; a stored size out of
// range stops the read.
TEST_F(BindingOnLoad, StoredDevModeSizesAreCheckedBeforeUse) {
  ShippedLabelPrinters printers;
  DevMode damaged = *DevMode::fromBytes(StoredDevMode());
  QByteArray bytes = damaged.bytes();
  bytes[DevMode::kDriverExtra] = char(0xFF);
  bytes[DevMode::kDriverExtra + 1] = char(0x7F);
  record.write(QStringLiteral("Tandrel Thermal 203"), bytes);
  const DevMode own = *GetCXDevMode(QStringLiteral("Tandrel Thermal 203"));
  ASSERT_TRUE(record.load(label));
  EXPECT_EQ(devMode(), own);

  BindingRecord huge;
  huge.write(QStringLiteral("Tandrel Thermal 203"), QByteArray(16, '\0'), 1 << 30);
  TLabel other;
  EXPECT_THROW(huge.load(other), TIOError);
}

// A label laid out as sheets for the roll printer, as read: the paper stored, the labels across
// and down, and the page the printer then feeds (0.1 mm), its own size or the paper stored.
struct RollPaperCase {
  const char* name;
  int paper;  // the stored paper: the printer's first (257, 100 x 150 mm) or one chosen
  int paperWidth, paperLength;
  int across, down;
  int pageWidth, pageLength;
  bool sheets;
};

class RollPaperOnLoad : public BindingOnLoad, public ::testing::WithParamInterface<RollPaperCase> {};

TEST_P(RollPaperOnLoad, ThePageFollowsTheLabelsOnlyOnTheFirstPaper) {
  const RollPaperCase c = GetParam();
  ShippedLabelPrinters printers;
  DevMode stored = *GetCXDevMode(QStringLiteral("Tandrel Thermal 203"));
  stored.setPaperSize(c.paper);
  stored.setPaperWidth(c.paperWidth);
  stored.setPaperLength(c.paperLength);
  record.write(QStringLiteral("Tandrel Thermal 203"), stored.bytes());
  TLabelSettings& s = label.GetSettings();
  s.bSheetLayout = true;
  s.PaperFormat = c.paper;
  s.PaperSizeX = c.paperWidth * 10;
  s.PaperSizeY = c.paperLength * 10;
  s.LabelSizeX = 5000, s.LabelSizeY = 3000;
  s.LabelOffsetX = s.LabelOffsetY = 0;
  s.GapX = s.GapY = 0;
  s.WebX = c.across, s.WebY = c.down;
  ASSERT_TRUE(record.load(label));
  EXPECT_EQ(devMode().paperSize(), c.sheets ? c.paper : 256);
  EXPECT_EQ(devMode().paperWidth(), c.pageWidth);
  EXPECT_EQ(devMode().paperLength(), c.pageLength);
  EXPECT_EQ(s.bSheetLayout, c.sheets);
}

INSTANTIATE_TEST_SUITE_P(Cases, RollPaperOnLoad,
                         ::testing::Values(RollPaperCase{"OneLabelOnTheFirstPaper", 257, 1000, 1500, 1, 1, 500, 300, false},
                                           RollPaperCase{"TwoAcrossOnTheFirstPaper", 257, 1000, 1500, 2, 1, 1000, 300, false},
                                           RollPaperCase{"LabelsFillingTheFirstPaper", 257, 1000, 1500, 2, 5, 1000, 1500, true},
                                           RollPaperCase{"AsManyAsFit", 257, 1000, 1500, -1, -1, 1000, 1500, true},
                                           RollPaperCase{"APaperChosen", 258, 1000, 500, 1, 1, 1000, 500, true},
                                           RollPaperCase{"AStocksPageOnTheFirstPaper", 257, 1000, 800, 1, 1, 1000, 800, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
