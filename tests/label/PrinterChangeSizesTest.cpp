// A label moved to another of the shipped printers and back: every object keeps its size in
// millimetres within the rounding to the printers' dots, a barcode within the rounding of its
// module to whole dots, and its bars as high as they were also where they are lower than their
// symbology's standard asks (a printer change does not check the standard).
#include "objects/TGraphics.h"
#include "outside/barcode/Symbologies.h"
#include "support/BarcodeLabel.h"
#include "text/TCurvedText.h"
#include "text/TParagraph.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kEan13 = 7;
constexpr double kUnitsPerInch = 2540;

struct PrinterPair {
  const char* name;
  const char* first;
  int firstDpi;
  const char* second;
  int secondDpi;
};

class PrinterChangeSizes : public BarcodeLabel, public ::testing::WithParamInterface<PrinterPair> {
protected:
  template <typename T>
  T* place(T* object, const QByteArray& name) {
    object->Name = name;
    label.AttachObject(object);
    object->GetLimits();
    object->Update();
    return object;
  }

  // One object of each kind that the label lays out for its printer.
  std::vector<TObject*> objectOfEachKind(const QString& picture) {
    std::vector<TObject*> objects;
    objects.push_back(addBarcode(kEan13, QStringLiteral("590123412345"), "EAN-13"));
    objects.push_back(AddBarcode(label, Symbologies::kQrCode, QStringLiteral("TANDREL"), "QR Code", 1000, 5000));
    objects.push_back(AddBarcode(label, Symbologies::kCode128, QStringLiteral("TANDREL-77"), "Code 128", 1000, 8000));
    auto* text = new TText(&label, label.IncObjectCount(), 500, 500);
    text->Contents = TVoraContents("Hello");
    objects.push_back(place(text, "Text"));
    auto* paragraph = new TParagraph(&label, label.IncObjectCount(), 500, 1500);
    paragraph->Contents = TVoraContents("Words across the line");
    objects.push_back(place(paragraph, "Paragraph"));
    auto* curved = new TCurvedText(&label, label.IncObjectCount(), 500, 2500);
    curved->Contents = TVoraContents("Curved");
    objects.push_back(place(curved, "Curved text"));
    objects.push_back(place(new TRectangle(&label, label.IncObjectCount(), 100, 100, 1000, 500, false, false, false), "Box"));
    objects.push_back(place(new TRectangle(&label, label.IncObjectCount(), 100, 700, 1000, 0, true, false, false), "Line"));
    objects.push_back(place(new TRectangle(&label, label.IncObjectCount(), 100, 900, 1000, 500, false, false, true), "Ellipse"));
    objects.push_back(place(new TRectangle(&label, label.IncObjectCount(), 100, 1500, 1000, 500, false, true, false), "Inverse"));
    objects.push_back(place(new TGraphics(&label, label.IncObjectCount(), 3000, 100, picture), "Picture"));
    return objects;
  }
};

// The rounding a printer change may bring along an axis, in label units: a barcode's modules each
// round to whole dots of each printer on the way (half a dot each time), bars and every other
// object round by a dot of the coarser printer.
double Rounding(const TObject& object, bool alongLength, int coarserDpi, int finerDpi) {
  const double coarserDot = kUnitsPerInch / coarserDpi;
  const auto* barcode = dynamic_cast<const TBarcode*>(&object);
  if (!barcode)
    return coarserDot;
  const int rows = barcode->BarcodeData.LayoutRowModules;
  const int modules = alongLength ? barcode->BarcodeData.LayoutModules : rows;
  if (modules <= 0)
    return coarserDot;
  return modules * (coarserDot + kUnitsPerInch / finerDpi) / 2;
}

void ExpectSizeKept(const TObject& object, const TLSize& was, int coarserDpi, int finerDpi, const char* where) {
  const bool turned = object.Rotation % 2 == 1;
  const TLSize now = object.Rect.Size();
  EXPECT_NEAR(now.cx, was.cx, Rounding(object, !turned, coarserDpi, finerDpi)) << object.Name.constData() << where;
  EXPECT_NEAR(now.cy, was.cy, Rounding(object, turned, coarserDpi, finerDpi)) << object.Name.constData() << where;
}

TEST_P(PrinterChangeSizes, EveryObjectKeepsItsSizeThereAndBack) {
  const PrinterPair& pair = GetParam();
  QTemporaryDir folder;
  const QString picture = folder.filePath(QStringLiteral("logo.bmp"));
  QImage logo(60, 40, QImage::Format_RGB32);
  logo.fill(Qt::black);
  ASSERT_TRUE(logo.save(picture));
  bindPrinter(QString::fromLatin1(pair.first));
  label.SetNewLabel(false);
  const std::vector<TObject*> objects = objectOfEachKind(picture);
  // Bars lower than the standard's 18.28 mm, as the Define dialog lets a user make them.
  auto* ean = static_cast<TBarcode*>(objects.front());
  ean->BarcodeData.BarHeightDots = static_cast<int>(std::lround(12.0 * pair.firstDpi / 25.4));
  ean->Update();
  std::vector<TLSize> sizes;
  for (const TObject* object : objects)
    sizes.push_back(object->Rect.Size());
  const int coarser = std::min(pair.firstDpi, pair.secondDpi);
  const int finer = std::max(pair.firstDpi, pair.secondDpi);

  ASSERT_TRUE(label.SetPrinterA(QString::fromLatin1(pair.second)));
  ASSERT_EQ(label.GetResX(), pair.secondDpi);
  for (size_t i = 0; i < objects.size(); ++i)
    ExpectSizeKept(*objects[i], sizes[i], coarser, finer, " there");
  ASSERT_TRUE(label.SetPrinterA(QString::fromLatin1(pair.first)));
  for (size_t i = 0; i < objects.size(); ++i)
    ExpectSizeKept(*objects[i], sizes[i], coarser, finer, " back");
  // The EAN-13 has the same dots again: its module and its bars.
  EXPECT_NEAR(ean->Rect.Height(), sizes.front().cy, kUnitsPerInch / pair.firstDpi);
  EXPECT_TRUE(reports.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ShippedPrinters, PrinterChangeSizes,
    ::testing::Values(PrinterPair{"From203To300", "Tandrel Thermal 203", 203, "Tandrel Thermal 300", 300},
                      PrinterPair{"From203To600", "Tandrel Thermal 203", 203, "Tandrel RFID 600", 600},
                      PrinterPair{"From300To203", "Tandrel Thermal 300", 300, "Tandrel Thermal 203", 203},
                      PrinterPair{"From300To600", "Tandrel Thermal 300", 300, "Tandrel RFID 600", 600},
                      PrinterPair{"From600To203", "Tandrel RFID 600", 600, "Tandrel Thermal 203", 203},
                      PrinterPair{"From600To300", "Tandrel RFID 600", 600, "Tandrel Thermal 300", 300}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
