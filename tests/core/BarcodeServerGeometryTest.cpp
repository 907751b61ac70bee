// The barcode engine's label server driven with the label's own geometry types, as the barcode
// objects call it: the printer transform, the two axes and the size in label units.

#include "core/TAxisData.h"
#include "core/TXY.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/barcode/Symbologies.h"
#include "outside/barcode/TLabelBarServer.h"
#include "platform/TMemoryDC.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class BarcodeServerGeometry : public testing::Test {
protected:
  TBarServerBase base{1, QString(), true, nullptr, false, 12};
  TLabelBarServer server{&base};
  TXY printer;
  TBarcodeData data;
  TAxisData alongLength{true};
  TAxisData alongBars{false};
  TLSize size{0, 0};

  void SetUp() override { printer.SetupRes(203, 203); }

  int Process(const std::u16string& value) {
    return server.ProcessBarcode(printer, data, value.data(), int(value.size()), alongLength, alongBars, size);
  }
};

TEST_F(BarcodeServerGeometry, LayoutFillsTheAxesInDotsAndTheSizeInLabelUnits) {
  server.SetDefaults(printer, data);
  ASSERT_EQ(Process(u"TANDREL 42"), 0);
  // Along the length: modules x module widths in whole dots from 0.19 mm to 1.0 mm at 203 dpi.
  EXPECT_EQ(alongLength.nMin, data.LayoutModules);
  ASSERT_GT(alongLength.nFactors, 0);
  EXPECT_EQ(alongLength.pFactors[0], 2);
  EXPECT_EQ(alongLength.pFactors[alongLength.nFactors - 1], 7);
  // Along the bars: a continuous range with the text line as margin.
  EXPECT_EQ(alongBars.nFactors, 0);
  EXPECT_EQ(alongBars.margins.cx, std::abs(data.TextFont.lfHeight));
  // "TANDREL 42" in the default symbology is 145 modules long.
  EXPECT_EQ(data.LayoutModules, 145);
  EXPECT_EQ(size.cx, printer.DPtoLP(145 * data.ModuleDots, true));
  EXPECT_EQ(size.cy, printer.DPtoLP(data.BarHeightDots + std::abs(data.TextFont.lfHeight), false));

  // A quarter turn exchanges the size's members.
  const TLSize flat = size;
  data.DataRotation = 1;
  ASSERT_EQ(Process(u"TANDREL 42"), 0);
  EXPECT_EQ(size.cx, flat.cy);
  EXPECT_EQ(size.cy, flat.cx);
}

TEST_F(BarcodeServerGeometry, ResizeFitsTheWantedSizeAndTheStandardReportsInLabelUnits) {
  data.Symbology = 7;
  ASSERT_EQ(Process(u"400638133393"), 0);
  const int modules = data.LayoutModules;
  // 0.5 mm modules are 4 dots at 8 dots per millimetre.
  server.ResizeBarcode(printer, data, TLSize(printer.DPtoLP(modules * 4, true), 3000));
  EXPECT_EQ(data.ModuleDots, 4);
  ASSERT_EQ(Process(u"400638133393"), 0);
  EXPECT_EQ(size.cx, printer.DPtoLP(modules * 4, true));

  TBarcodeStandard standard;
  const std::u16string value = u"400638133393";
  EXPECT_EQ(server.BarcodeStandard(printer, data, value.data(), int(value.size()), standard, &base), 0);
  EXPECT_GT(standard.MinSize.cx, 0);
  EXPECT_LT(standard.MinSize.cx, size.cx);
  EXPECT_GT(standard.MaxSize.cx, size.cx);
  data.ModuleDots = 2;
  EXPECT_EQ(server.BarcodeStandard(printer, data, value.data(), int(value.size()), standard, &base), 1);
}

TEST_F(BarcodeServerGeometry, TwoDimensionalSymbolsStepOnBothAxes) {
  data.Symbology = Symbologies::kQrCode;
  ASSERT_EQ(Process(u"https://example.com"), 0);
  EXPECT_GT(alongBars.nFactors, 0);
  EXPECT_EQ(alongBars.nMin, data.LayoutRowModules);
  EXPECT_EQ(size.cx, size.cy);
}

TEST_F(BarcodeServerGeometry, PaintsIntoADeviceContextThroughTheCurrentTransform) {
  data.Symbology = 24;
  data.DataColor = TColor(0, 0, 255);
  ASSERT_EQ(Process(u"DC"), 0);
  // A screen at 96 dpi and 200 %, scrolled by (10, 5) device units.
  TXY screen;
  screen.SetupRes(96, 96);
  screen.SetZoomFactor(200);
  const TLRect rect(1000, 1000, 1000 + size.cx, 1000 + size.cy);
  const TRect device = screen.LPtoDP(rect);
  TBitmap bitmap(device.right + 20, device.bottom + 20, 32);
  TMemoryDC dc(bitmap, 96, 96);
  const std::u16string value = u"DC";
  server.PaintBarcode(screen, dc, rect, TSize(10, 5), data, value.data(), int(value.size()));
  const QImage* pixels = dc.RasterImage();
  ASSERT_NE(pixels, nullptr);
  // The start bar sits at the rectangle's left edge, moved by the scroll offset.
  const int y = (device.top + device.bottom) / 2 - 5;
  EXPECT_EQ(pixels->pixel(device.left - 10 + 1, y), qRgb(0, 0, 255));
  EXPECT_NE(pixels->pixel(device.left - 10 - 2, y), qRgb(0, 0, 255));
}

}  // namespace
