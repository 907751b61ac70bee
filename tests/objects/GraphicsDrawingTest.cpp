/*
 * Follows a picture from its natural size to the pixels it leaves on a device. Tables of cases
 * cover the arithmetic of fitting and stepping, while the drawing tests show a picture in a memory
 * bitmap and sample single pixels. The raster test picture is black on its left half and white on
 * its right, so a sample reveals position, cutting and inversion. On a printer, Update prepares a
 * one-bit rendering in pPrintDib, and Show draws from that when the label prints as one picture.
 */
#include "objects/PictureFixture.h"

#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "support/LabelPrinter.h"
#include "support/ShippedLabelPrinters.h"

namespace {

struct ResizeCase {
  const char* name;
  // 0 keeps the natural size, 1 fits inside the frame, 2 fills it; the table expects the frame's
  // size for another value such as 7.
  int mode;
  TLSize natural;
  TLRect frame;
  // In degrees, whereas a picture limited to quarter turns keeps a count of quarters in Rotation.
  int rotation;
  TLSize expected;
};

class ResizeGraphics : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeGraphics, FitsThePictureToItsFrame) {
  const ResizeCase& c = GetParam();
  const TLSize size = ResizeGraphicsObject(c.mode, c.natural, c.frame, c.rotation);
  EXPECT_EQ(size.cx, c.expected.cx);
  EXPECT_EQ(size.cy, c.expected.cy);
}

// In the first case the width needs a scale of 100/200 and the height 100/100; the smaller one,
// 0.5, gives 100 x 50. A quarter turn swaps the sides. At 45 degrees the bounding box of a 100 x
// 100 square measures 100 x (0.707 + 0.707), which is 141 in whole units.
const ResizeCase kResizeCases[] = {
    {"InsideKeepsProportions", 1, TLSize(200, 100), TLRect(0, 0, 100, 100), 0, TLSize(100, 50)},
    {"InsideOfALowFrame", 1, TLSize(100, 200), TLRect(0, 0, 100, 100), 0, TLSize(50, 100)},
    {"NaturalTurnedAQuarter", 0, TLSize(200, 100), TLRect(0, 0, 100, 100), 90, TLSize(100, 200)},
    {"NaturalAtAFreeAngle", 0, TLSize(100, 100), TLRect(0, 0, 10, 10), 45, TLSize(141, 141)},
    {"FillTakesTheFrame", 2, TLSize(200, 100), TLRect(0, 0, 70, 30), 0, TLSize(70, 30)},
    // A natural size without area or an unknown mode give the frame (no division by zero).
    {"NoAreaTakesTheFrame", 1, TLSize(0, 0), TLRect(0, 0, 70, 30), 0, TLSize(70, 30)},
    {"UnknownModeTakesTheFrame", 7, TLSize(200, 100), TLRect(0, 0, 70, 30), 0, TLSize(70, 30)},
};

INSTANTIATE_TEST_SUITE_P(Cases, ResizeGraphics, ::testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
  const char* name;
  int32_t extent;
  // Index into the factors, not the factor itself: 0 stands for factor 1.
  int expected;
};

class PictureSteps : public PictureFixture, public ::testing::WithParamInterface<StepCase> {};

// Size steps of 100, 200 and 300 label units: the nearest, a tie going up.
TEST_P(PictureSteps, PickTheNearestStepOnBothAxes) {
  TGraphics picture(&label, 1);
  const int32_t factors[] = {1, 2, 3};
  for (TAxisData* axis : {&picture.ResizeData.AxisX, &picture.ResizeData.AxisY}) {
    // Both axes get the same unit and factors, so one extent serves as width and height and must
    // give the same index twice.
    axis->nMin = 100;
    axis->SetFactors(factors, 3);
  }
  picture.ResizeData.nAxisUnit = 6;
  picture.Rect = TLRect(0, 0, GetParam().extent, GetParam().extent);
  picture.Update();
  EXPECT_EQ(picture.ResizeData.StepsX.nCurrent, GetParam().expected);
  EXPECT_EQ(picture.ResizeData.StepsY.nCurrent, GetParam().expected);
}

// 140 lies 40 from the first step and 60 from the second, so it stays at index 0. 150 is equally
// far from both and goes to 1. 1000 is beyond the last step and is held at index 2.
INSTANTIATE_TEST_SUITE_P(Cases, PictureSteps,
                         ::testing::Values(StepCase{"NearerTheLower", 140, 0}, StepCase{"TieGoesUp", 150, 1},
                                           StepCase{"AboveTheLast", 1000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureFixture, AMemoryCardPictureTurnsInQuarters) {
  TGraphics* picture = addPicture(writeRaster("logo.bmp", 30, 20));
  linkVariable(*picture);
  picture->bMemoryCard = true;
  // Degrees are rounded to the nearest quarter and wrap after four: 315 is 3.5 quarters, which
  // rounds to 4 and so becomes 0, and 200 is 2.2 quarters, which becomes 2.
  for (auto [degrees, quarters] : {std::pair{90, 1}, std::pair{315, 0}, std::pair{200, 2}}) {
    // Reset on each pass, because GetLimits changes the flag to quarters. Without this the next
    // value in degrees would be taken for a count of quarters.
    picture->RotateFlag = TObject::kFreeAngle;
    picture->Rotation = degrees;
    picture->GetLimits();
    EXPECT_EQ(picture->RotateFlag, TObject::kAllQuarters);
    EXPECT_EQ(picture->Rotation, quarters) << degrees;
  }
}

TEST_F(PictureFixture, StripsShareTheHeightAndTheLastTakesTheRest) {
  EXPECT_EQ(StripCountOf(262143), 1);
  EXPECT_EQ(StripCountOf(262144), 1);
  // The second strip appears only when the size reaches 540672; one less still gives a single
  // strip.
  EXPECT_EQ(StripCountOf(540672), 2);
  EXPECT_EQ(StripCountOf(540671), 1) << "never fewer than one";
  const TLRect rect(0, 0, 500, 1000);
  // 1000 rows in three strips give 333 each, rounded down. The last strip ends at the rectangle's
  // bottom and takes 334, so no row is left out, and each strip starts where the one before it
  // ends.
  EXPECT_EQ(StripOf(rect, 3, 0), TLRect(0, 0, 500, 333));
  EXPECT_EQ(StripOf(rect, 3, 1), TLRect(0, 333, 500, 666));
  EXPECT_EQ(StripOf(rect, 3, 2), TLRect(0, 666, 500, 1000));
  EXPECT_EQ(StripOf(rect, 1, 0), rect);
}

// A picture drawn on a 254-dpi screen: one device unit is ten label units.
class PictureDrawing : public PictureFixture {
protected:
  void SetUp() override {
    PictureFixture::SetUp();
    label.GetScreenXY().SetupRes(254, 254);
  }
  // Paints the background white first, so a pixel the picture did not touch reads as white. The
  // copy is needed because the bitmap behind the raster image is destroyed on return.
  QImage show(TGraphics& picture) {
    TBitmap bitmap(120, 120, 32);
    TMemoryDC dc(bitmap, 254, 254);
    dc.FillRect(TRect(0, 0, 120, 120), TBrush(TColor::White));
    picture.Show(dc, picture.Rect);
    return dc.RasterImage()->copy();
  }
};

TEST_F(PictureDrawing, ARasterPictureFillsItsRectangle) {
  TGraphics* picture = addPicture(writeRaster("logo.bmp", 40, 20));
  picture->SelState = TObject::Selected;
  // In pixels this is 10 to 90 across and 10 to 50 down, with the halves meeting at 50. The
  // samples at 20 and 80 lie in one half each, and 100 is outside.
  picture->Rect = TLRect(100, 100, 900, 500);
  const QImage image = show(*picture);
  EXPECT_EQ(image.pixelColor(20, 30), QColor(Qt::black)) << "the picture's black half";
  EXPECT_EQ(image.pixelColor(80, 30), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(100, 30), QColor(Qt::white)) << "outside the object";
}

// A size read from a damaged record never makes the source larger than the picture.
TEST_F(PictureDrawing, ADamagedNaturalSizeDrawsOnlyWhatThePictureHolds) {
  TGraphics* picture = addPicture(writeRaster("logo.bmp", 40, 20));
  picture->SelState = TObject::Selected;
  picture->Rect = TLRect(100, 100, 900, 500);
  // A negative height leaves no source rows at all, so the background stays white.
  picture->PixelSize = TSize(40, -100000);
  const QImage image = show(*picture);
  EXPECT_EQ(image.pixelColor(20, 30), QColor(Qt::white)) << "an empty source draws nothing";
  // Twice the real 40 x 20 pixels; the source is cut back to what the picture holds.
  picture->PixelSize = TSize(80, 40);
  const QImage cut = show(*picture);
  EXPECT_EQ(cut.pixelColor(20, 30), QColor(Qt::black)) << "the picture's own part";
}

TEST_F(PictureDrawing, AVariableFedPictureIsCutToItsFrame) {
  TGraphics* picture = addPicture(writeRaster("wide.bmp", 400, 100));
  linkVariable(*picture);
  picture->ResizeMode = TGraphics::NaturalSize;
  picture->SelState = TObject::Selected;
  // The frame covers pixels 10 to 60, while the picture is 400 pixels wide at its natural size.
  // The sample at 90 would be black if nothing were cut.
  picture->Rect = TLRect(100, 100, 600, 600);
  const QImage image = show(*picture);
  EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::black));
  EXPECT_NE(image.pixelColor(90, 30), QColor(Qt::black)) << "nothing past the frame";
  EXPECT_EQ(picture->Rect, TLRect(100, 100, 600, 600)) << "the designed frame stays";
}

TEST_F(PictureDrawing, AMetaFileTurnsByQuarters) {
  TGraphics* picture = addPicture(writeWmf("a.wmf", true));
  picture->SelState = TObject::Selected;
  // 1000 x 500 label units from (100, 100) put the centre at (600, 350), which is pixel (60, 35).
  picture->Rect = TLRect(100, 100, 1100, 600);
  picture->Rotation = 1;
  const QImage image = show(*picture);
  // The black middle half of the picture, turned: it stands around the centre (60, 35).
  EXPECT_EQ(image.pixelColor(60, 35), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(12, 12), QColor(Qt::white));
}

// A printer whose draw-mode word is 1 draws pictures inverting: unchanged on white, inverted on black.
TEST_F(PictureDrawing, DrawModeOneInvertsOnBlack) {
  LabelPrinter printer({{QStringLiteral("Capabilities/DrawMode"), QStringLiteral("1 1")}});
  printer.bind(label);
  ASSERT_EQ(label.GetSupervisor().GetDrawMode(), 1);
  TGraphics* picture = addPicture(writeRaster("logo.bmp", 40, 20));
  picture->SelState = TObject::Selected;
  // Covers pixels 10 to 110 downwards, so it lies across both halves of the background painted
  // below. The four samples then pair each picture colour with each background colour. show()
  // cannot be used here, since it paints everything white.
  picture->Rect = TLRect(100, 100, 900, 1100);
  TBitmap bitmap(120, 120, 32);
  TMemoryDC dc(bitmap, 254, 254);
  dc.FillRect(TRect(0, 0, 120, 60), TBrush(TColor::White));
  dc.FillRect(TRect(0, 60, 120, 120), TBrush(TColor::Black));
  picture->Show(dc, picture->Rect);
  const QImage image = dc.RasterImage()->copy();
  EXPECT_EQ(image.pixelColor(20, 30), QColor(Qt::black)) << "black on white";
  EXPECT_EQ(image.pixelColor(80, 30), QColor(Qt::white)) << "white on white";
  EXPECT_EQ(image.pixelColor(20, 90), QColor(Qt::white)) << "black on black turns white";
  EXPECT_EQ(image.pixelColor(80, 90), QColor(Qt::black)) << "white on black turns black";
}

// A label printed as one picture on a label printer draws its pictures from their one-bit rendering.
TEST_F(PictureFixture, APagePrintedAsOnePictureDrawsTheOneBitRendering) {
  LabelPrinter printer;
  printer.bind(label);
  QImage grey(40, 20, QImage::Format_RGB32);
  // A middle grey is neither black nor white, so pixels of the picture itself can be told from
  // those of a one-bit rendering.
  grey.fill(qRgb(128, 128, 128));
  const QString path = graphics.filePath(QStringLiteral("grey.bmp"));
  ASSERT_TRUE(dibSaveEx(TDib::FromImage(grey), path, true, 0, 0));
  TGraphics* picture = addPicture(path);
  picture->Rect = TLRect(0, 0, 1000, 500);
  // Switches the label to printer coordinates before Update, which then prepares pPrintDib for the
  // printer.
  label.SetCurrentXY(label.GetPrinterXY());
  picture->Update();
  ASSERT_NE(picture->pPrintDib, nullptr);
  const TRect device = label.GetPrinterXY().LPtoDP(picture->Rect);
  // Draws the picture afresh on white and counts the pixels that are neither black nor white. The
  // three calls differ only in the label's setting.
  const auto greyPixels = [&] {
    TBitmap bitmap(device.right, device.bottom, 32);
    TMemoryDC dc(bitmap, 203, 203);
    dc.FillRect(device, TBrush(TColor::White));
    picture->Show(dc, picture->Rect);
    const QImage image = dc.RasterImage()->copy();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        count += image.pixelColor(x, y) != QColor(Qt::black) && image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    return count;
  };
  EXPECT_GT(greyPixels(), 0) << "the picture itself";
  label.SetPrintsAsOnePicture(true);
  EXPECT_EQ(greyPixels(), 0) << "its black-and-white rendering";
  label.SetPrintsAsOnePicture(false);
  EXPECT_GT(greyPixels(), 0) << "the picture is put back";
}

// The 1-bit rendering for the maker's drivers goes in bands of at least one row, however wide.
TEST_F(PictureFixture, TheDriverRenderingOfAVeryWidePictureIsBanded) {
  ShippedLabelPrinters printers;
  printers.bind(label.GetSupervisor(), QStringLiteral("Tandrel Thermal 300"));
  // The driver rendering under test belongs to this kind of printer, so the test stops if another
  // one is bound.
  ASSERT_TRUE(label.GetSupervisor().IsVoraPrinter());
  label.SetCurrentXY(label.GetPrinterXY());
  TGraphics* picture = addPicture(writeRaster("logo.bmp", 40, 20));
  // The first width is an ordinary one. At 600000 dots a single row takes 1.8 million bytes at
  // three bytes a pixel, so a band height found by dividing a buffer by the row size could come
  // out as zero.
  for (int32_t dots : {300, 600000}) {
    const int32_t width = label.GetPrinterXY().DPtoLP(dots, true);
    picture->Rect = TLRect(0, 0, width, label.GetPrinterXY().DPtoLP(3, false));
    picture->Update();
    ASSERT_NE(picture->pPrintDib, nullptr) << dots;
    EXPECT_EQ(picture->pPrintDib->Width(), dots);
    EXPECT_EQ(picture->pPrintDib->BitsPixel(), 1);
    const QImage image = picture->pPrintDib->ToImage();
    // Each row is checked, since a band that was left out would show only in its own rows. The
    // samples lie an eighth of the width from either edge, at 37 and 263 for 300 dots, well clear
    // of the middle where black meets white.
    for (int y = 0; y < image.height(); ++y) {
      EXPECT_EQ(image.pixelColor(dots / 8, y), QColor(Qt::black)) << dots << " row " << y;
      EXPECT_EQ(image.pixelColor(dots - dots / 8, y), QColor(Qt::white)) << dots << " row " << y;
    }
  }
}

}  // namespace
