// Journeys that take objects from a label on one printer to a printer of another resolution, by
// pasting them into a label on that printer or by changing the label's printer and back: they
// print at the size they printed before, in millimetres.
#include "journeys/PrintedJourney.h"

#include "objects/TBarcode.h"
#include "platform/CupsPrinters.h"
#include "support/PrivateCups.h"
#include "text/TText.h"

#include <QComboBox>
#include <QImage>
#include <QLocale>
#include <QScopeGuard>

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

// The virtual printers' resolutions.
constexpr double kSourceDpi = 203, kTargetDpi = 300;
constexpr double kMmPerInch = 25.4;

// The active label's text.
const TText* theText() {
  const auto& objects = PrintedJourney::activeLabel()->GetObjects();
  const auto found = std::find_if(objects.begin(), objects.end(), [](const TObject* o) { return dynamic_cast<const TText*>(o); });
  return found == objects.end() ? nullptr : static_cast<const TText*>(*found);
}

// A text in a face of the 300-dpi printer that the 203-dpi printer lacks (TT Condensed: made on
// the 300-dpi printer, whose label then moved to the 203-dpi one, where a stand-in face shows it)
// and a Code 128 made on the 203-dpi label, copied into a label on the 300-dpi printer: on its page
// the code prints as long and as high as on the first, within the rounding of its module to whole
// dots of the new printer (half a dot a module), and the text takes its own face again and prints
// as it did where it was made, within a dot.
TEST_F(PasteAcrossPrinters, PastedObjectsKeepTheirPrintedSize) {
  UserSteps user;
  newLabelOn(user, "Tandrel Thermal 300");
  fixedText(user, TLPoint(500, 6000), QStringLiteral("TANDREL"));
  chooseFace(user, QStringLiteral("TT Condensed"));
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const std::vector<InkBand> made = InkBands(printedPage(), 10);
  ASSERT_EQ(made.size(), 1u);
  ASSERT_NE(theText(), nullptr);
  ASSERT_EQ(theText()->LogFont.FaceName(), QStringLiteral("TT Condensed"));

  changePrinter(user, "Tandrel Thermal 203");
  fixedBarcode(user, TLPoint(500, 500), "Code 128", QStringLiteral("TANDREL-77"));
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(activeLabel()->GetResX(), 203);
  ASSERT_NE(theText()->LogFont.FaceName(), QStringLiteral("TT Condensed")) << "the 203-dpi printer lacks the face";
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

  const double dot = kMmPerInch / kTargetDpi;
  const double codeRounding = 0.5 * dot / moduleMm;
  EXPECT_NEAR(after[0].width, before[0].width, before[0].width * codeRounding) << "the code's length";
  EXPECT_NEAR(after[0].height, before[0].height, before[0].height * codeRounding) << "the code's height";
  ASSERT_NE(theText(), nullptr);
  EXPECT_EQ(theText()->LogFont.FaceName(), QStringLiteral("TT Condensed"));
  EXPECT_NEAR(after[1].width, made[0].width, dot) << "the text's width";
  EXPECT_NEAR(after[1].height, made[0].height, dot) << "the text's height";
  closeUnsaved(user);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// An EAN-13 with bars 1.2 cm high (lower than its standard asks, as the Define dialog lets a user
// make it for a narrow label; the label measures in centimetres), moved to the 300-dpi printer and back: it prints as long and as
// high as before, and reads.
TEST_F(PasteAcrossPrinters, AChangeOfPrinterAndBackKeepsTheBarcodesSize) {
  UserSteps user;
  newLabelOn(user, "Tandrel Thermal 203");
  place(user, voraView::CmObjectBarcodeId, TLPoint(500, 500));
  user.In("TBarcodeWizard", [](QWidget& window) {
    click(buttonOf(static_cast<TVariableWizardWindow&>(window).Control(kWizardDefine)));
  });
  user.In("BarcodeDefineDialog", [](QWidget& window) {
    auto& define = static_cast<BarcodeDefineDialog&>(window);
    chooseText(&define.Symbologies(), QStringLiteral("EAN-13"));
    define.BarHeight().setFocus();
    define.BarHeight().selectAll();
    QTest::keyClicks(&define.BarHeight(), QLocale().toString(1.2));
    clickButtonText(window, "OK");
  });
  user.In("TBarcodeWizard", [](QWidget& window) {
    auto& wizard = static_cast<TVariableWizardWindow&>(window);
    typeInto(wizard.Control(kWizardContents), QStringLiteral("590123412345"));
    click(wizard.FinishButton());
  });
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QString first = printedPage();
  const std::vector<InkBand> before = InkBands(first, 10);
  ASSERT_EQ(before.size(), 1u);
  // The bars and the digits below them.
  ASSERT_LT(before[0].height, 16.0);

  changePrinter(user, "Tandrel Thermal 300");
  changePrinter(user, "Tandrel Thermal 203");
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(activeLabel()->GetResX(), 203);
  const QString again = printedPage();
  EXPECT_EQ(printedpages::Symbols(again), QStringLiteral("5901234123457"));
  const std::vector<InkBand> after = InkBands(again, 10);
  ASSERT_EQ(after.size(), 1u);
  const double dot = kMmPerInch / kSourceDpi;
  EXPECT_NEAR(after[0].width, before[0].width, dot) << "the code's length";
  EXPECT_NEAR(after[0].height, before[0].height, dot) << "the code's height";
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// A Code 128 made on the 203-dpi label printer, then a new one on a sheet label of the office
// printer (the private CUPS server's PDF queue): the new one takes the kept settings at the same
// module in millimetres, not as dots of the office printer's resolution, and its page reads.
TEST_F(PasteAcrossPrinters, KeptBarcodeSettingsKeepTheirSizeOnAnOfficePrinter) {
  privatecups::Server cups;
  if (const QString reason = cups.Start(); !reason.isEmpty())
    NOT_AVAILABLE(reason);
  REQUIRE_TOOL("pdftoppm");
  QString error;
  ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
  // The program asks the server libcups finds, now the private one; a source more tells the
  // installed-printer list to look again, as the program's watch would.
  const auto office = std::make_shared<CupsPrinters>();
  Spooler::addSource(office);
  const auto removeOffice = qScopeGuard([&] { Spooler::removeSource(office); });
  const privatecups::CasePdfs pdfs;

  UserSteps user;
  newLabelOn(user, "Tandrel Thermal 203");
  fixedBarcode(user, TLPoint(500, 500), "Code 128", QStringLiteral("TANDREL-77"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const auto moduleMm = [] {
    const auto& objects = activeLabel()->GetObjects();
    const auto found = std::find_if(objects.begin(), objects.end(), [](const TObject* o) { return dynamic_cast<const TBarcode*>(o); });
    EXPECT_NE(found, objects.end());
    return found == objects.end() ? 0.0
                                  : static_cast<const TBarcode*>(*found)->BarcodeData.ModuleDots * kMmPerInch /
                                        activeLabel()->GetResX();
  };
  const double thermalModule = moduleMm();

  const QByteArray queue = privatecups::kPrinter.toLatin1();
  newLabelOn(user, queue.constData());
  fixedBarcode(user, TLPoint(2000, 2000), "Code 128", QStringLiteral("OFFICE-42"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const int officeDpi = activeLabel()->GetResX();
  EXPECT_GT(officeDpi, kSourceDpi);
  EXPECT_NEAR(moduleMm(), thermalModule, 0.5 * kMmPerInch / officeDpi);
  // The job goes under the case's own title, as an automation client names the next print.
  PrintJobName = pdfs.title();
  user.At(*frame(), QStringLiteral("File > Print"), [](QWidget&) { chooseMenuItem(voraView::CmFilePrintId); });
  printInTheDialog(user, 1);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QString printed = pdfs.printed();
  ASSERT_FALSE(printed.isEmpty()) << cups.errorLog().toStdString();
  const QStringList pages = printedpages::PdfPages(printed, home->filePath(QStringLiteral("office")));
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(printedpages::Symbols(pages.first()), QStringLiteral("OFFICE-42"));
  closeUnsaved(user);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace journeys::across
