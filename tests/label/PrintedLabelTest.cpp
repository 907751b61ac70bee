// A label with a text, a box and a Code 128 barcode, printed end to end: through the maker's
// protocol to the virtual label printer, and painted through the printer transform into a PDF,
// which also goes through CUPS where a private server can run.

#include "objects/TRectangle.h"
#include "platform/CupsPrinters.h"
#include "support/BarcodeLabel.h"
#include "support/LabelPrinter.h"
#include "support/PrivateCups.h"
#include "support/SymbolDecoder.h"
#include "support/TextFixture.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kCode128 = 24;

class PrintedLabel : private BarcodeEngine, public TextFixture {
protected:
  void SetUp() override {
    TextFixture::SetUp();
    printer_ = BindLabelPrinter(label);
    // The barcode engine takes the printer too: the printer draws the bars.
    label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
    label.ChangePrinter(false, false, true);
    TText* text = addText(TVoraContents("TANDREL"), QStringLiteral("TT Sans"));
    layOut(*text);
    ASSERT_TRUE(text->bPrinterFont);
    // 40 x 20 mm, edges of 1 mm: (80, 200)-(400, 360) in dots.
    label.AttachObject(new TRectangle(&label, label.IncObjectCount(), 1000, 2500, 4000, 2000, false, false, false));
    AddBarcode(label, kCode128, QStringLiteral("TANDREL-42"), "Barcode", 1000, 5000);
  }
  void TearDown() override {
    TextFixture::TearDown();
    printer_.reset();
  }

  // The box's edges are dark and its inside light on the page (dots).
  static void ExpectTheBox(const QImage& page) {
    EXPECT_EQ(LabelPrinter::InkIn(page, QRect(81, 210, 5, 140)), 5 * 140) << "left edge";
    EXPECT_EQ(LabelPrinter::InkIn(page, QRect(394, 210, 5, 140)), 5 * 140) << "right edge";
    EXPECT_EQ(LabelPrinter::InkIn(page, QRect(90, 201, 300, 5)), 300 * 5) << "top edge";
    EXPECT_EQ(LabelPrinter::InkIn(page, QRect(95, 215, 290, 130)), 0) << "inside";
  }

  // The label painted through the printer transform onto a 100 x 150 mm PDF page.
  void paintPdf(const QString& path) {
    TPrintDC dc(path, QSizeF(100, 150), label.GetResX());
    ASSERT_GT(dc.StartDoc(QStringLiteral("label")), 0);
    ASSERT_GT(dc.StartPage(), 0);
    label.SetCurrentXY(label.GetPrinterXY());
    label.PaintAllObjects(dc, TLRect(0, 0, 10000, 15000));
    label.SetCurrentXY(label.GetScreenXY());
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
  }
  // The PDF's page as a PNG at the printer's resolution; its path.
  QString renderPdf(const QString& pdf, const QString& stem) {
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(label.GetResX()), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, stem});
    EXPECT_TRUE(render.waitForFinished(-1));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    return stem + QStringLiteral(".png");
  }

  std::unique_ptr<LabelPrinter> printer_;
};

TEST_F(PrintedLabel, OnTheVirtualLabelPrinter) {
  ASSERT_EQ(printer_->printPage(label), 0);
  EXPECT_EQ(printer_->logOf(6115).size(), 1) << "the resident text";
  EXPECT_EQ(printer_->logOf(6096).size(), 1) << "the box";
  EXPECT_EQ(printer_->logOf(6097).size(), 1) << "the barcode";
  const QImage page = printer_->lastPage();
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.format(), QImage::Format_Mono) << "a monochrome printer's page is a 1-bit image";
  ExpectTheBox(page);
  const QRect text = printer_->headerRects().first();
  EXPECT_EQ(text.topLeft(), QPoint(80, 80));
  EXPECT_GT(LabelPrinter::InkIn(page, text), 50);
  EXPECT_EQ(LabelPrinter::InkIn(page, QRect(text.right() + 1, 0, 400, 190)), 0) << "no text ink outside its element";
  REQUIRE_TOOL("zbarimg");
  EXPECT_EQ(symboldecoder::DecodeFile(printer_->driver().pageFiles().last(), QStringLiteral("zbarimg")),
            QStringLiteral("TANDREL-42"));
}

TEST_F(PrintedLabel, PaintedIntoAPdf) {
  REQUIRE_TOOL("pdftoppm");
  REQUIRE_TOOL("zbarimg");
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
  paintPdf(pdf);
  const QString png = renderPdf(pdf, dir.filePath(QStringLiteral("page")));
  const QImage page(png);
  ASSERT_FALSE(page.isNull());
  ExpectTheBox(page);
  EXPECT_EQ(symboldecoder::DecodeFile(png, QStringLiteral("zbarimg")), QStringLiteral("TANDREL-42"));
}

// The same PDF through a private CUPS server's PDF printer.
TEST_F(PrintedLabel, PrintedThroughCups) {
  privatecups::Server cups;
  START_PDF_PRINTER(cups);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
  paintPdf(pdf);
  const privatecups::CasePdfs pdfs;
  QString error;
  const int job = CupsPrinters::printFile(privatecups::kPrinter, pdf, pdfs.title(), 1, &error);
  ASSERT_GT(job, 0) << error.toStdString();
  ASSERT_EQ(privatecups::WaitForJob(job), IPP_JSTATE_COMPLETED) << cups.errorLog().toStdString();
  const QString printed = pdfs.printed();
  ASSERT_FALSE(printed.isEmpty()) << cups.errorLog().toStdString();
  const QString png = renderPdf(printed, dir.filePath(QStringLiteral("cups")));
  EXPECT_EQ(symboldecoder::DecodeFile(png, QStringLiteral("zbarimg")), QStringLiteral("TANDREL-42"));
}

}  // namespace
