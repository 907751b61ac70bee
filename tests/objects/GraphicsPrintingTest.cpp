#include "objects/PictureFixture.h"

#include "core/RunLog.h"
#include "support/LabelPrinter.h"

#include <QTemporaryDir>

namespace {

// The dark pixels of the page inside the device rectangle.
int DarkPixels(const QImage& page, const TRect& r) {
  int dark = 0;
  for (int y = std::max(0, r.top); y < std::min(page.height(), r.bottom); ++y)
    for (int x = std::max(0, r.left); x < std::min(page.width(), r.right); ++x)
      dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
  return dark;
}

struct DriverCase {
  const char* name;
  const char* version;
  int bitmaps;  // 6116 escapes sent for the picture
};

class PicturePrinting : public PictureFixture, public ::testing::WithParamInterface<DriverCase> {};

// A picture whose left half is black, printed on the 203-dpi virtual printer: as a bitmap escape
// from driver version 3 on, drawn into the page before. Either way it lands in its rectangle.
TEST_P(PicturePrinting, ThePictureLandsInItsRectangle) {
  const DriverCase& c = GetParam();
  LabelPrinter printer({{QStringLiteral("Printer/Version"), QString::fromLatin1(c.version)}});
  printer.bind(label);
  TGraphics* picture = addPicture(writeRaster("half.bmp", 40, 20));
  picture->Rect = TLRect(1000, 1000, 3000, 2000);
  picture->Update();
  ASSERT_EQ(printer.printPage(label), 0);
  EXPECT_EQ(printer.logOf(6116).size(), c.bitmaps);
  const QImage page = printer.lastPage();
  ASSERT_FALSE(page.isNull());
  const TRect r = label.GetPrinterXY().LPtoDP(picture->Rect);
  const int32_t middle = (r.left + r.right) / 2;
  const TRect blackHalf(r.left + 2, r.top + 2, middle - 2, r.bottom - 2);
  EXPECT_EQ(DarkPixels(page, blackHalf), blackHalf.Width() * blackHalf.Height());
  EXPECT_EQ(DarkPixels(page, TRect(middle + 2, r.top + 2, r.right - 2, r.bottom - 2)), 0);
  EXPECT_EQ(DarkPixels(page, TRect(0, 0, page.width(), r.top - 1)), 0) << "nothing above the rectangle";
  EXPECT_EQ(DarkPixels(page, TRect(0, r.bottom + 1, page.width(), page.height())), 0) << "nothing below it";
}

INSTANTIATE_TEST_SUITE_P(Drivers, PicturePrinting,
                         ::testing::Values(DriverCase{"Bitmap", "4", 1}, DriverCase{"DrawnIntoThePage", "2", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A variable-fed picture without a name prints nothing and says so in the run log.
TEST_F(PictureFixture, AnEmptyVariableFedPictureIsSkippedWithAWarning) {
  QTemporaryDir logs;
  const QString savedLog = LogFileName;
  LogFileName = logs.filePath(QStringLiteral("run.log"));
  LabelPrinter printer;
  printer.bind(label);
  TGraphics* picture = addPicture(writeRaster("half.bmp", 40, 20));
  linkVariable(*picture);
  picture->FileName = TVoraContents();
  EXPECT_EQ(picture->Print(printer.dc(), TRect(0, 0, 100, 100), 0), 0);
  LogFileName = savedLog;
  QFile log(logs.filePath(QStringLiteral("run.log")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("***WARNING: GraphicsPrint skipped: FileName empty\n"));
  EXPECT_TRUE(printer.logOf(6116).isEmpty());
}

// A full-colour driver takes the picture in strips of its 24-bit PCX; a small one is one strip
// covering the whole rectangle, and it is counted once while its value stays.
TEST_F(PictureFixture, AFullColourDriverTakesASmallPictureInOneStrip) {
  LabelPrinter printer({{QStringLiteral("Capabilities/Graphics"), QStringLiteral("3 0")}});
  printer.bind(label);
  ASSERT_TRUE(label.GetSupervisor().FullColorGraphics());
  TGraphics* picture = addPicture(writeRaster("half.bmp", 40, 20));
  picture->Rect = TLRect(1000, 1000, 3000, 2000);
  picture->Update();
  EXPECT_EQ(picture->GetPrintParts(&printer.dc()), 1);
  EXPECT_EQ(picture->StripCount, 1);
  EXPECT_EQ(picture->GetPrintRect(0), picture->Rect);
  EXPECT_TRUE(picture->ObjectBitmap.IsNull()) << "the rendering is let go";
  ASSERT_EQ(printer.printPage(label), 0);
  EXPECT_EQ(printer.logOf(6116).size(), 1);
}

}  // namespace
