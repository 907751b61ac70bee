// Stock services: dragging the layout values of the label material with their limits, the paper
// size handed to the DEVMODE at the end of a drag, the file checks of the document layer, and a
// label linked to a stock of the stock manager taking the stock's values on load.
#include "core/StockManagerProxy.h"
#include "label/LabelStockLayout.h"
#include "label/LabelStockLink.h"
#include "objects/TGraphics.h"
#include "outside/servers/ServerFiles.h"
#include "outside/servers/StockManagerServer.h"
#include "platform/DevMode.h"
#include "platform/TMemoryDC.h"
#include "platform/TXOwl.h"
#include "printer/TVoraPrinter.h"
#include "storage/TCommonViewData.h"
#include "support/ViewWindows.h"
#include "support/ObjectFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <string>

namespace {

// A roll 100 x 80 mm with one 50 x 30 mm label 5 mm in, 2 mm gaps; the screen shows 10 label units
// a pixel (254 dots per inch at 100 %).
class Stocking : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    label.GetScreenXY().SetupRes(254, 254);
    TLabelSettings& s = label.GetSettings();
    s.LabelOffsetX = s.LabelOffsetY = 500;
    s.LabelSizeX = 5000;
    s.LabelSizeY = 3000;
    s.GapX = s.GapY = 200;
    s.PhysPageSizeX = s.PageSizeX = s.PaperSizeX = 10000;
    s.PhysPageSizeY = s.PageSizeY = s.PaperSizeY = 8000;
    s.RadiusX = s.RadiusY = 200;
    s.WebX = s.WebY = 1;
  }
  // One drag of the value by the movement in screen pixels.
  void drag(int code, TSize movement) {
    label.GetStockLayout().SaveStock(code);
    label.GetStockLayout().PrepareForStocking();
    label.GetStockLayout().UpdateStock(code, movement);
  }
};

struct DragCase {
  std::string name;
  bool sheet;
  int code;
  TSize movement;
  // The values after the drag: offset x, size x, size y, gap x, radius x, radius y, paper x, paper y,
  // labels across.
  int32_t offsetX, sizeX, sizeY, gapX, radiusX, radiusY, paperX, paperY, webX;
};

class StockDrags : public Stocking, public ::testing::WithParamInterface<DragCase> {};

TEST_P(StockDrags, FollowTheTable) {
  const DragCase& c = GetParam();
  TLabelSettings& s = label.GetSettings();
  s.bSheetLayout = c.sheet;
  drag(c.code, c.movement);
  EXPECT_EQ(s.LabelOffsetX, c.offsetX);
  EXPECT_EQ(s.LabelSizeX, c.sizeX);
  EXPECT_EQ(s.LabelSizeY, c.sizeY);
  EXPECT_EQ(s.GapX, c.gapX);
  EXPECT_EQ(s.RadiusX, c.radiusX);
  EXPECT_EQ(s.RadiusY, c.radiusY);
  EXPECT_EQ(s.PhysPageSizeX, c.paperX);
  EXPECT_EQ(s.PaperSizeX, c.paperX);
  EXPECT_EQ(s.PageSizeX, c.paperX);
  EXPECT_EQ(s.PhysPageSizeY, c.paperY);
  EXPECT_EQ(s.WebX, c.webX);
}

INSTANTIATE_TEST_SUITE_P(
    Stocking, StockDrags,
    ::testing::Values(
        // A roll: its paper follows the label and its offset; the gaps cannot be dragged.
        DragCase{"OffsetStopsAtZero", false, 1, TSize(-100, 0), 0, 5000, 3000, 200, 200, 200, 5000, 8000, 1},
        DragCase{"SizeStopsAtTenMillimetres", false, 3, TSize(-1000, 0), 500, 1000, 3000, 200, 200, 200, 1500, 8000, 1},
        DragCase{"RollPaperGrowsWithTheLength", false, 4, TSize(0, 100), 500, 5000, 4000, 200, 200, 200, 10000, 4500, 1},
        DragCase{"RollGapStays", false, 5, TSize(100, 0), 500, 5000, 3000, 200, 200, 200, 10000, 8000, 1},
        // A sheet keeps its paper: the gap gives way and the labels across follow.
        DragCase{"SheetGapShrinksToFit", true, 5, TSize(10000, 0), 500, 5000, 3000, 4500, 200, 200, 10000, 8000, 1},
        DragCase{"SheetLabelsAcrossFollow", true, 3, TSize(-300, 0), 500, 2000, 3000, 200, 200, 200, 10000, 8000, 4},
        DragCase{"SheetSizeStopsAtThePaper", true, 3, TSize(1000, 0), 500, 9500, 3000, 0, 200, 200, 10000, 8000, 1},
        // Corner handles move by half the radius value.
        DragCase{"RadiusChangesByTwiceTheMovement", false, 7, TSize(10, 0), 500, 5000, 3000, 200, 400, 200, 10000, 8000, 1},
        DragCase{"RadiusStaysWithinTheLabel", false, 8, TSize(0, 1000), 500, 5000, 3000, 200, 200, 3000, 10000, 8000,
                 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(Stocking, ARollStopsAtThePrinterLargestPaper) {
  TPoint least, largest;
  ASSERT_TRUE(label.GetSettings().printerExtents(least, largest));
  drag(LabelStockLayout::StockSizeX, TSize(largest.x * 10, 0));
  EXPECT_EQ(label.GetSettings().LabelSizeX, largest.x * 10 - 500);
  EXPECT_EQ(label.GetSettings().PaperSizeX, largest.x * 10);
}

// A damaged sheet stock whose labels and gaps take no room: dragging its gap by nothing counts the
// labels across without dividing by zero, and changes nothing.
TEST_F(Stocking, AGapDragOnLabelsOfNoWidthChangesNothing) {
  TLabelSettings& s = label.GetSettings();
  s.bSheetLayout = true;
  s.LabelSizeX = s.GapX = 0;
  s.RadiusX = 0;
  s.WebY = 2;  // as many as fit down
  drag(LabelStockLayout::StockGapX, TSize(0, 0));
  EXPECT_EQ(s.LabelSizeX, 0);
  EXPECT_EQ(s.GapX, 0);
  EXPECT_EQ(s.LabelOffsetX, 500);
  EXPECT_EQ(s.PhysPageSizeX, 10000);
  EXPECT_EQ(s.WebX, 1);
  EXPECT_EQ(s.WebY, 2);
}

TEST_F(Stocking, ShrinkingTheLabelCutsItsRadius) {
  label.GetSettings().RadiusY = 2500;
  drag(LabelStockLayout::StockSizeY, TSize(0, -200));
  EXPECT_EQ(label.GetSettings().LabelSizeY, 1000);
  EXPECT_EQ(label.GetSettings().RadiusY, 1000);
}

TEST_F(Stocking, TheDevModeTakesOnlyAChangedPaper) {
  DevMode devMode(QStringLiteral("Roll printer"));
  devMode.setOrientation(DevMode::DMORIENT_PORTRAIT);
  devMode.setPaperWidth(1000);
  devMode.setPaperLength(800);
  label.GetPrinter().GetSetup().SetDevMode(&devMode);

  drag(LabelStockLayout::StockRadiusX, TSize(5, 0));
  const TLPoint zoomOrigin = label.GetZoomOrigin();
  label.GetStockLayout().EndStocking();
  EXPECT_FALSE(label.GetStockLayout().IsStocking());
  EXPECT_EQ(label.GetPrinter().GetSetup().GetDevMode()->bytes(), devMode.bytes());
  EXPECT_EQ(label.GetZoomOrigin(), zoomOrigin) << "the work area stays as it was";

  drag(LabelStockLayout::StockSizeY, TSize(0, 100));
  EXPECT_TRUE(label.GetStockLayout().IsStocking());
  label.GetStockLayout().EndStocking();
  const DevMode* written = label.GetPrinter().GetSetup().GetDevMode();
  EXPECT_EQ(written->paperWidth(), 1000);
  EXPECT_EQ(written->paperLength(), 450);
  // The work area is laid out around the new page, centred on it.
  const TLabelSettings& s = label.GetSettings();
  EXPECT_EQ(label.GetZoomOrigin(), TLPoint(15 * s.PhysPageSizeX + s.PhysPageSizeX / 2,
                                           15 * s.PhysPageSizeY + s.PhysPageSizeY / 2));
}

TEST_F(Stocking, AZeroGapShowsOneOfItsTwoLines) {
  TLabelSettings& s = label.GetSettings();
  s.bSheetLayout = true;
  s.GapX = s.GapY = 0;
  const auto greenAndBlue = [this] {
    QImage image(1200, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    TMemoryDC dc(TBitmap::FromImage(image), 254, 254);
    label.GetStockLayout().PaintStockLines(dc);
    // The column of the label's right edge (x = 50 mm, at 500 pixels), half way down the paper.
    const QColor at = dc.GetBitmap().ToImage().pixelColor(500, 400);
    return at;
  };
  EXPECT_EQ(greenAndBlue(), QColor(Qt::black));
  label.GetStockLayout().ToggleGap();
  EXPECT_EQ(greenAndBlue(), QColor(0, 0, 255));
}

// The layout lines, the drag's feedback and a paint during a drag each show the layout values
// again in the dimensions dialog of the view's child frame; without a view nothing is asked.
TEST_F(Stocking, LayoutDrawingsRefreshTheDimensionsDialog) {
  QImage image(1200, 1000, QImage::Format_RGB32);
  TMemoryDC dc(TBitmap::FromImage(image), 254, 254);
  label.SetStock();
  label.GetStockLayout().PaintStockLines(dc);
  ChildFrame child;
  TCommonViewData viewData;
  viewData.SetChild(&child);
  label.SetViewData(&viewData);
  label.GetStockLayout().PaintStockLines(dc);
  EXPECT_EQ(child.dimensionUpdates, 1);
  label.GetStockLayout().SaveStock(LabelStockLayout::StockSizeX);
  label.GetStockLayout().PrepareForStocking();
  label.GetStockLayout().PaintLine(dc, LabelStockLayout::StockSizeX);
  EXPECT_EQ(child.dimensionUpdates, 2);
  label.Paint(dc, TRect(0, 0, 1200, 1000));
  EXPECT_EQ(child.dimensionUpdates, 3);
  label.GetStockLayout().EndStocking();
  label.SetViewData(nullptr);
}

TEST_F(Stocking, TextFormAndFileCandidates) {
  EXPECT_TRUE(label.GoodForTextForm());
  EXPECT_EQ(label.GetFileCandidates(), 0);
  label.GetSettings().FormFileName = "form.lbl";
  auto* picture = new TGraphics(&label, label.IncObjectCount());
  label.AttachObject(picture);
  EXPECT_FALSE(label.GoodForTextForm());  // a picture held only inside the label
  picture->FileName = TVoraContents("logo.png");
  EXPECT_TRUE(label.GoodForTextForm());
  EXPECT_EQ(label.GetFileCandidates(), 2);
  picture->bMemoryCard = true;
  EXPECT_EQ(label.GetFileCandidates(), 1);
  add(TObject::KindOle, "Sheet");
  EXPECT_FALSE(label.GoodForTextForm());
}

// A label linked to a stock of the stock manager, whose stocks are in the real database file.
class StockLink : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    QFile::remove(ServerFiles::StockDatabasePath());
    TLabelSettings& s = label.GetSettings();
    s.StockType = "Rolls";
    s.StockName = "Roll 60";
    s.bLinkedToStock = true;
  }
  void TearDown() override {
    ReleaseStockManager();
    ObjectFixture::TearDown();
  }
  static void addStock(const QString& data, const QByteArray& devMode = {}, qint32 minimum = 0) {
    StockManagerServer server;
    ASSERT_TRUE(server.Open());
    ASSERT_TRUE(server.SaveStock({"Rolls", "Roll 60", data, 10, minimum, devMode, {}}));
  }
};

TEST_F(StockLink, ALinkedLabelTakesTheStockValues) {
  DevMode stockDevMode(QStringLiteral("Stock printer"));
  addStock(QStringLiteral("UnitType=3\r\nULabelSizeX=60\r\nULabelSizeY=40.5\r\nUGapY=3\r\nWEBX=2\r\n"
                          "PrnDevice=%1\r\nHasPrnSettings=1\r\nOrientation=2\r\nDefaultQuantity=7\r\n")
               .arg(QString(300, QLatin1Char('P'))),
           stockDevMode.bytes());
  const int32_t height = label.GetSettings().PhysPageSizeY;
  label.GetStockLink().TakeStockGeometry();
  const TLabelSettings& s = label.GetSettings();
  EXPECT_EQ(label.GetStockLink().GetStockFlags(), -1);  // no "StockFlags": every flag
  EXPECT_TRUE(s.bStockUpdated);
  EXPECT_EQ(s.LabelSizeX, 6000);
  EXPECT_EQ(s.LabelSizeY, 4050);
  EXPECT_EQ(s.GapY, 300);
  EXPECT_EQ(s.WebX, 2);
  EXPECT_EQ(s.WebY, 1);  // missing: the current value
  EXPECT_EQ(s.DefaultQuantity, 7);
  EXPECT_EQ(s.PhysPageSizeY, height);

  QByteArray driver = "drv", device = "Own printer", output = "LPT1:";
  label.GetStockLink().TakeStockPrinterNames(driver, device, output);
  EXPECT_EQ(driver, "drv");
  EXPECT_EQ(device, QByteArray(254, 'P'));
  EXPECT_EQ(output, "LPT1:");
  EXPECT_EQ(label.GetStockLink().TakeStockDevMode(), std::optional<QByteArray>(stockDevMode.bytes()));
  EXPECT_EQ(label.GetStockLink().TakeStockOrientation(1), 2);

  // The temporary files were the label's own, private, and go again.
  const QString file = label.GetStockLink().GetStockDataFile();
  ASSERT_FALSE(file.isEmpty());
  EXPECT_EQ(QFileInfo(QFileInfo(file).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
  label.GetStockLink().RemoveTempStockFiles();
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(file).path()));
}

// The background picture and its values from the stock, the clipping, and the temporary files
// removed at the end.
class StockBackground : public StockLink {
protected:
  void SetUp() override {
    StockLink::SetUp();
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer buffer(&bmp);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "BMP"));
    pictureFile = folder.filePath(QStringLiteral("background.bmp"));
    QFile file(pictureFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bmp);
  }
  // The steps of a load: the geometry, the background, the clipping.
  void take(const QString& data, const QByteArray& picture = {}) {
    StockManagerServer server;
    ASSERT_TRUE(server.Open());
    ASSERT_TRUE(server.SaveStock({"Rolls", "Roll 60", data, 10, 0, {}, picture}));
    label.GetStockLink().TakeStockGeometry();
    temporaryFile = label.GetStockLink().GetStockPictureFile();
    label.GetStockLink().TakeStockBackground();
    label.GetStockLink().TakeStockClipping();
  }
  QTemporaryDir folder;
  QByteArray bmp;
  QString pictureFile;
  QString temporaryFile;
};

TEST_F(StockBackground, APictureFileOfTheStock) {
  take(QStringLiteral("HasBgPic=1\r\nShouldEmbedd=0\r\nBgPicPath=%1\r\nShouldPrintBgPic=1\r\n"
                      "BgPicMode=4\r\nBgPicRotation=5\r\nBgPicClipping=1\r\n")
           .arg(pictureFile));
  EXPECT_TRUE(label.HasBgPicture());
  EXPECT_TRUE(label.PrintsBgPicture());
  EXPECT_TRUE(label.ClipsBgPicture());
  EXPECT_EQ(label.GetBgPicturePlacement(), 4);
  EXPECT_EQ(label.GetBgPictureFile(), QFile::encodeName(pictureFile));
  const auto* picture = dynamic_cast<const TGraphics*>(label.GetBgPictureObject());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->ID, 9877);
  EXPECT_EQ(picture->PixelSize, TSize(12, 8));
  EXPECT_EQ(picture->Rotation, 0) << "a rotation other than 1 to 3 is none";
  EXPECT_FALSE(temporaryFile.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(temporaryFile));
}

TEST_F(StockBackground, AnEmbeddedPictureComesInTheLabelsTemporaryFile) {
  take(QStringLiteral("HasBgPic=1\r\nShouldEmbedd=1\r\nBgPicRotation=2\r\n"), bmp);
  EXPECT_TRUE(label.IsBgPictureEmbedded());
  const auto* picture = dynamic_cast<const TGraphics*>(label.GetBgPictureObject());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->ID, 8990);
  EXPECT_EQ(picture->ImageType, TGraphics::RasterImage);
  EXPECT_EQ(picture->PixelSize, TSize(12, 8));
  EXPECT_EQ(picture->Rotation, 180);
  EXPECT_FALSE(QFileInfo::exists(temporaryFile));
}

// A hidden picture, or one without a file, is not built and does not fail the load.
TEST_F(StockBackground, NoPictureWithoutSwitchOrFile) {
  const QString missing = folder.filePath(QStringLiteral("missing.bmp"));
  take(QStringLiteral("HasBgPic=0\r\nShouldEmbedd=0\r\nBgPicPath=%1\r\n").arg(missing));
  EXPECT_FALSE(label.HasBgPicture());
  EXPECT_EQ(label.GetBgPictureObject(), nullptr);
  take(QStringLiteral("HasBgPic=1\r\nShouldEmbedd=0\r\nBgPicPath=\r\n"));
  EXPECT_TRUE(label.HasBgPicture());
  EXPECT_EQ(label.GetBgPictureObject(), nullptr);
  EXPECT_TRUE(reports.empty());
}

TEST_F(StockBackground, AShownPictureThatDoesNotLoadEndsTheLoad) {
  StockManagerServer server;
  ASSERT_TRUE(server.Open());
  ASSERT_TRUE(server.SaveStock({"Rolls", "Roll 60",
                                QStringLiteral("HasBgPic=1\r\nBgPicPath=%1\r\n").arg(folder.filePath("missing.bmp")),
                                10, 0, {}, {}}));
  label.GetStockLink().TakeStockGeometry();
  const QString devModeFile = label.GetStockLink().GetStockDataFile();
  try {
    label.GetStockLink().TakeStockBackground();
    ADD_FAILURE() << "the load goes on";
  } catch (const TXOwl& failure) {
    EXPECT_EQ(failure.Code(), 1001);
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, 1064);
  EXPECT_EQ(label.GetBgPictureObject(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(devModeFile));
}

TEST_F(StockLink, AStockNameWithoutLinkTakesOnlyTheUpdatedFlag) {
  addStock(QStringLiteral("StockFlags=16\r\nULabelSizeX=60\r\nUnitType=3\r\n"));
  label.GetSettings().bLinkedToStock = false;
  const int32_t width = label.GetSettings().LabelSizeX;
  label.GetStockLink().TakeStockGeometry();
  EXPECT_TRUE(label.GetSettings().bStockUpdated);
  EXPECT_EQ(label.GetSettings().LabelSizeX, width);
  label.GetStockLink().UpdateLabelSettingsFromStock();
  EXPECT_TRUE(label.GetSettings().bStockUpdated);
  EXPECT_TRUE(label.GetStockLink().GetStockDataFile().isEmpty());
}

// Only the label's own two files are read: a name in the answer pointing elsewhere, or a link put
// in place of the label's file, gives nothing.
TEST_F(StockLink, OnlyTheLabelsOwnTemporaryFilesAreRead) {
  addStock(QStringLiteral("HasPrnSettings=1\r\n"), DevMode(QStringLiteral("Stock printer")).bytes());
  label.GetStockLink().TakeStockGeometry();
  QTemporaryDir elsewhere;
  const QString secret = elsewhere.filePath(QStringLiteral("secret"));
  QFile file(secret);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("secret");
  file.close();
  EXPECT_EQ(label.GetStockLink().ReadTempStockFile(QFile::encodeName(secret), 1024), std::nullopt);

  const QString own = label.GetStockLink().GetStockDataFile();
  ASSERT_TRUE(QFile::remove(own));
  ASSERT_TRUE(QFile::link(secret, own));
  EXPECT_EQ(label.GetStockLink().ReadTempStockFile(QFile::encodeName(own), 1024), std::nullopt);
  label.GetStockLink().RemoveTempStockFiles();
  EXPECT_TRUE(QFileInfo::exists(secret));  // the link was not followed
  QFile::remove(own);
  QDir().rmdir(QFileInfo(own).path());
}

TEST_F(StockLink, FailuresAreReportedAndLeaveNoProxy) {
  // A stock the manager does not have: "*ERROR*", reported once, the proxy stays.
  QByteArray data = "old";
  EXPECT_FALSE(label.GetStockLink().GetStockDataString(data));
  EXPECT_TRUE(data.isEmpty());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, StockManagerServer::kErrorNoSuchStock);
  EXPECT_NE(IStockManager, nullptr);
  EXPECT_TRUE(label.GetStockLink().GetStockDataFile().isEmpty());

  // The no-stock name is not asked for.
  label.GetSettings().StockName = ResourceText(LabelStockLink::kNoStockText).toUtf8();
  EXPECT_FALSE(label.GetStockLink().GetStockDataString(data));
  EXPECT_EQ(reports.size(), 1u);

  // A manager that cannot start is reported and let go.
  ReleaseStockManager();
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", "/proc/no-such-place");
  label.GetSettings().StockName = "Roll 60";
  EXPECT_FALSE(label.GetStockLink().GetStockDataString(data));
  qputenv("XDG_DATA_HOME", dataHome);
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_EQ(IStockManager, nullptr);
}

// Printed labels are booked on a stock that asks for it; reaching the minimum tells the user once
// per booking, and a manager that cannot start is reported once and printing goes on.
TEST_F(StockLink, PrintedLabelsAreBookedAndTheMinimumIsTold) {
  addStock(QStringLiteral("StockFlags=16\r\n"), {}, 6);
  std::vector<QString> notices;
  StockManagerServer::SetMinimumNotice([&](HWND, const QString& text) { notices.push_back(text); });
  label.GetSettings().bStockUpdated = true;
  for (const int printed : {3, 3}) {
    label.GetStockLink().SetStockPrinted(printed);
    label.GetStockLink().BookPrintedOnStock(0);
  }
  StockManagerServer::SetMinimumNotice({});
  // 10 - 3 leaves 7, above the minimum of 6; 4 is at or below it.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].contains(QStringLiteral("Roll 60"))) << notices[0].toStdString();
  EXPECT_TRUE(reports.empty());

  ReleaseStockManager();
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", "/proc/no-such-place");
  label.GetStockLink().BookPrintedOnStock(0);
  qputenv("XDG_DATA_HOME", dataHome);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(IStockManager, nullptr);
}

}  // namespace
