// Journeys that copy objects from a label on one printer into a label on a printer of another
// resolution: what is pasted prints at the size it printed before, in millimetres.
#include "journeys/PrintedJourney.h"

#include "objects/TBarcode.h"

#include <QImage>

#include <algorithm>
#include <vector>

// A namespace of its own: the folder's files are compiled together.
namespace journeys::across {

// The printed ink of a page in bands one above the other, each band's extent in millimetres.
struct InkBand {
  double width = 0;
  double height = 0;
};

// Rows of ink apart by more than the gap (mm) belong to separate bands.
std::vector<InkBand> InkBands(const QString& page, double gap) {
  const QImage image = QImage(page).convertToFormat(QImage::Format_Grayscale8);
  EXPECT_FALSE(image.isNull()) << page.toStdString();
  const double dotsPerMmX = image.dotsPerMeterX() / 1000.0;
  const double dotsPerMmY = image.dotsPerMeterY() / 1000.0;
  std::vector<InkBand> bands;
  int top = -1, bottom = -1, left = image.width(), right = -1;
  const auto close = [&] {
    if (top >= 0)
      bands.push_back({(right - left + 1) / dotsPerMmX, (bottom - top + 1) / dotsPerMmY});
    top = -1;
    left = image.width();
    right = -1;
  };
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
      if (row[x] < 128) {
        if (first < 0)
          first = x;
        last = x;
      }
    if (first < 0)
      continue;
    if (top >= 0 && (y - bottom) / dotsPerMmY > gap)
      close();
    if (top < 0)
      top = y;
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  close();
  return bands;
}

class PasteAcrossPrinters : public PrintedJourney {};

// The virtual printers' resolutions and the 300-dpi printer's font cell (TT Sans, dots).
constexpr double kSourceDpi = 203, kTargetDpi = 300, kTargetCellWidth = 14, kTargetCellHeight = 20;
constexpr double kMmPerInch = 25.4;

// A Code 128 and a text on a 203-dpi label, copied into a label on a 300-dpi printer: on its page
// the code prints as long and as high as on the first, within the rounding of its module to whole
// dots of the new printer (half a dot a module), and the text within half a step of the new
// printer's font.
TEST_F(PasteAcrossPrinters, PastedObjectsKeepTheirPrintedSize) {
  UserSteps user;
  newLabelOn(user, "Tandrel Thermal 203");
  fixedBarcode(user, TLPoint(500, 500), "Code 128", QStringLiteral("TANDREL-77"));
  fixedText(user, TLPoint(500, 6000), QStringLiteral("TANDREL"));
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const std::vector<InkBand> before = InkBands(printedPage(), 10);
  ASSERT_EQ(before.size(), 2u);
  const auto& objects = activeLabel()->GetObjects();
  const auto found = std::find_if(objects.begin(), objects.end(), [](const TObject* o) { return dynamic_cast<const TBarcode*>(o); });
  ASSERT_NE(found, objects.end());
  const auto* code = static_cast<const TBarcode*>(*found);
  const double moduleMm = code->BarcodeData.ModuleDots * kMmPerInch / kSourceDpi;

  pasteAllIntoNewLabelOn(user, "Tandrel Thermal 300");
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const std::vector<InkBand> after = InkBands(printedPage(), 10);
  ASSERT_EQ(after.size(), 2u);

  const double halfDot = 0.5 * kMmPerInch / kTargetDpi;
  const double codeRounding = halfDot / moduleMm;
  EXPECT_NEAR(after[0].width, before[0].width, before[0].width * codeRounding) << "the code's length";
  EXPECT_NEAR(after[0].height, before[0].height, before[0].height * codeRounding) << "the code's height";
  const int characters = 7;
  EXPECT_NEAR(after[1].width, before[1].width, characters * kTargetCellWidth * halfDot) << "the text's width";
  EXPECT_NEAR(after[1].height, before[1].height, kTargetCellHeight * halfDot) << "the text's height";
  closeUnsaved(user);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace journeys::across
