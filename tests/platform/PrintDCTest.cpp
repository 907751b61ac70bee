// Printer device contexts: escapes and pages handed to a printer driver, and PDF files.

#include "DrawingTestSupport.h"

#include "platform/DeviceCaps.h"
#include "platform/TPrintDC.h"

#include <QDir>
#include <QFile>
#include <QPicture>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A driver of a 203 dpi monochrome label printer with a 4 x 6 inch label that records what reaches it
// and answers the pass-through escape in place by negating the packet's command word.
class RecordingDriver : public PrinterDriver {
public:
  std::vector<int> escapes;
  std::vector<QImage> pages;
  QString document;
  // Counts the calls of EndDoc, which returns the new count: 1 means that the document was ended
  // just once.
  int ended = 0;

  // The label is 4 x 203 = 812 by 6 x 203 = 1218 dots. Physical and printable sizes are equal, so
  // there are no margins. Anything not listed is answered with 0.
  int DeviceCaps(int index) const override {
    switch (index) {
    case DeviceCaps::LOGPIXELSX:
    case DeviceCaps::LOGPIXELSY:
      return 203;
    case DeviceCaps::HORZRES:
    case DeviceCaps::PHYSICALWIDTH:
      return 812;
    case DeviceCaps::VERTRES:
    case DeviceCaps::PHYSICALHEIGHT:
      return 1218;
    case DeviceCaps::BITSPIXEL:
      return 1;
    default:
      return 0;
    }
  }
  // The packet starts with two 16-bit words, the length and the command, so at least 4 bytes are
  // needed to reach the command. It is negated in the caller's own buffer, and the number 1234
  // goes to the output only if it has room for 32 bits. Other escapes return 0, meaning not
  // supported, but are recorded too.
  int Escape(int escape, std::span<uint8_t> input, std::span<uint8_t> output) override {
    escapes.push_back(escape);
    if (escape == Escapes::PASSTHROUGH && input.size() >= 4) {
      const int16_t command = qFromLittleEndian<int16_t>(input.data() + 2);
      qToLittleEndian<int16_t>(static_cast<int16_t>(-command), input.data() + 2);
      if (output.size() >= 4)
        qToLittleEndian<int32_t>(1234, output.data());
      return 1;
    }
    return 0;
  }
  int StartDoc(const QString& name, const QString&) override {
    document = name;
    return 1;
  }
  int StartPage() override { return 1; }
  // The page arrives as recorded drawing commands. Replaying them into an image of the label's
  // size in dots lets the tests look at single pixels. The fill is needed because a new QImage has
  // undefined contents.
  int EndPage(const QPicture& page) override {
    QImage image(812, 1218, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, page);
    // Ends the painting before the image is copied into the list, as a QImage should not be copied
    // while a painter is active on it.
    painter.end();
    pages.push_back(image);
    return 1;
  }
  int EndDoc() override { return ++ended; }
  int AbortDoc() override { return 1; }
};

TEST(PrintDC, DriverAnswersEscapesInPlaceAndIntoTheOutput) {
  RecordingDriver driver;
  TPrintDC dc(driver);
  EXPECT_EQ(dc.GetDeviceCaps(DeviceCaps::LOGPIXELSX), 203);
  EXPECT_EQ(dc.GetDeviceCaps(DeviceCaps::HORZRES), 812);
  // The driver answers 0 for this index, so the context itself supplies the raster printer
  // technology.
  EXPECT_EQ(dc.GetDeviceCaps(DeviceCaps::TECHNOLOGY), DeviceCaps::DT_RASPRINTER);
  EXPECT_TRUE(dc.IsMonochrome());

  uint8_t packet[10] = {6, 0, 0xEF, 0x17, 0, 0, 1, 2, 3, 4};  // length 6, command 6127
  EXPECT_EQ(dc.Escape(Escapes::PASSTHROUGH, sizeof packet, packet), 1);
  // 0x17EF is 6127. Reading its negative from the packet shows that the driver worked on the
  // caller's bytes and not on a copy.
  EXPECT_EQ(qFromLittleEndian<int16_t>(packet + 2), -6127);
  uint8_t reply[4] = {};
  // The packet already holds -6127, so this call turns it back to 6127; what counts here is the
  // reply in the separate output buffer.
  EXPECT_EQ(dc.ExtEscape(Escapes::PASSTHROUGH, sizeof packet, packet, sizeof reply, reply), 1);
  EXPECT_EQ(qFromLittleEndian<int32_t>(reply), 1234);
  int32_t asked = Escapes::GETPHYSPAGESIZE;
  EXPECT_EQ(dc.Escape(Escapes::QUERYESCSUPPORT, 4, &asked), 0);
  // The support query is in the list as well: the context leaves the answer to the driver, which
  // returned 0.
  EXPECT_EQ(driver.escapes, (std::vector<int>{Escapes::PASSTHROUGH, Escapes::PASSTHROUGH, Escapes::QUERYESCSUPPORT}));
}

TEST(PrintDC, DriverReceivesEachPageInDots) {
  RecordingDriver driver;
  TPrintDC dc(driver);
  ASSERT_GT(dc.StartDoc("labels"), 0);
  // A second document cannot start while the first is open; the refused call must not disturb it,
  // as the name checked below shows.
  EXPECT_LT(dc.StartDoc("again"), 0);
  for (int page = 0; page < 2; ++page) {
    ASSERT_GT(dc.StartPage(), 0);
    dc.SelectObject(TPen::Null());
    dc.SelectObject(TBrush(TColor(30, 30, 30)));  // dark grey prints black on a monochrome printer
    // The square moves 200 dots to the right: x from 100 on the first page, from 300 on the
    // second. The pixel at x = 350 is therefore white on page one and black on page two, which
    // tells the pages apart and shows their order.
    dc.Rectangle(TRect(100 + page * 200, 100, 301 + page * 200, 201));
    ASSERT_GT(dc.EndPage(), 0);
  }
  EXPECT_EQ(dc.EndDoc(), 1);
  EXPECT_EQ(driver.document, "labels");
  ASSERT_EQ(driver.pages.size(), 2u);
  EXPECT_EQ(driver.pages[0].pixelColor(150, 150), QColor(Qt::black));
  EXPECT_EQ(driver.pages[0].pixelColor(350, 150), QColor(Qt::white));
  EXPECT_EQ(driver.pages[1].pixelColor(350, 150), QColor(Qt::black));
  EXPECT_LT(dc.EndPage(), 0);  // no page open
}

// Without banding the page is one band; the empty band after it ends the page's bands.
TEST(PrintDC, NextBandGivesThePageThenAnEmptyBand) {
  QTemporaryDir dir;
  // The page is 100 x 50 mm: 100 / 25.4 x 300 = 1181.1 and 50 / 25.4 x 300 = 590.6, which round to
  // the 1181 x 591 dots expected below.
  TPrintDC dc(dir.filePath("bands.pdf"), QSizeF(100, 50), 300);
  int32_t asked = Escapes::NEXTBAND;
  EXPECT_EQ(dc.Escape(Escapes::QUERYESCSUPPORT, 4, &asked), 1);
  // The second round shows that the empty band resets the sequence, so the next page gets its full
  // band again.
  for (int round = 0; round < 2; ++round) {
    // Filled with -1 so that the zeros of the empty band have to be written by the call.
    int32_t band[4] = {-1, -1, -1, -1};
    ASSERT_EQ(dc.Escape(Escapes::NEXTBAND, 0, nullptr, band), 1);
    EXPECT_EQ(std::vector<int32_t>(band, band + 4), (std::vector<int32_t>{0, 0, 1181, 591}));
    ASSERT_EQ(dc.Escape(Escapes::NEXTBAND, 0, nullptr, band), 1);
    EXPECT_EQ(std::vector<int32_t>(band, band + 4), (std::vector<int32_t>{0, 0, 0, 0}));
  }
}

TEST(PrintDC, PdfFileIsWrittenWhenTheDocumentEnds) {
  QTemporaryDir dir;
  const QString path = dir.filePath("label.pdf");
  TPrintDC dc(path, QSizeF(100, 50), 300);
  EXPECT_EQ(dc.GetDeviceCaps(DeviceCaps::HORZRES), 1181);
  EXPECT_EQ(dc.GetDeviceCaps(DeviceCaps::VERTRES), 591);
  int32_t size[2] = {};
  ASSERT_EQ(dc.Escape(Escapes::GETPHYSPAGESIZE, 0, nullptr, size), 1);
  EXPECT_EQ(size[0], 1181);
  EXPECT_EQ(size[1], 591);
  int32_t asked = Escapes::GETPRINTINGOFFSET;
  EXPECT_EQ(dc.Escape(Escapes::QUERYESCSUPPORT, 4, &asked), 1);
  // Pass-through needs a printer driver, and a PDF file has none, so it must be reported as
  // unsupported.
  asked = Escapes::PASSTHROUGH;
  EXPECT_EQ(dc.Escape(Escapes::QUERYESCSUPPORT, 4, &asked), 0);

  ASSERT_GT(dc.StartDoc("label"), 0);
  ASSERT_GT(dc.StartPage(), 0);
  dc.SelectObject(TBrush(TColor::Black));
  dc.Rectangle(TRect(100, 100, 500, 300));
  LOGFONT lf;
  lf.lfHeight = -60;
  lf.SetFaceName("Arial");
  dc.SelectObject(TFont(lf));
  dc.TextOut(TPoint(100, 350), QStringView(u"Tandrel"));
  EXPECT_FALSE(QFile::exists(path));  // written under another name until the end
  ASSERT_GT(dc.EndPage(), 0);
  ASSERT_GT(dc.EndDoc(), 0);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF"));
  // The label is the only file left, so the temporary one used while writing is gone.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"label.pdf"});
}

TEST(PrintDC, OfficePrinterPrintsThroughQt) {
  QTemporaryDir dir;
  OfficePrinter printer;
  printer.layout = QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF());
  TPrintDC dc(printer);
  const int dpi = dc.GetDeviceCaps(DeviceCaps::LOGPIXELSX);
  EXPECT_EQ(dpi, OfficePrinter::kResolution);
  EXPECT_GE(dc.GetDeviceCaps(DeviceCaps::PHYSICALWIDTH), dc.GetDeviceCaps(DeviceCaps::HORZRES));
  // A6 is 105 mm wide. Page sizes are kept in whole points of 1/72 inch, so the width in dots may
  // be off by a little; the margin is two points.
  EXPECT_NEAR(dc.GetDeviceCaps(DeviceCaps::PHYSICALWIDTH), 105 / 25.4 * dpi, dpi / 72.0 * 2);  // whole points
  int32_t copies = 2, granted = 0;
  EXPECT_EQ(dc.Escape(Escapes::SETCOPYCOUNT, 4, &copies, &granted), 1);
  EXPECT_EQ(granted, 2);
  const QString path = dir.filePath("office.pdf");
  ASSERT_GT(dc.StartDoc("office", path), 0);
  ASSERT_GT(dc.StartPage(), 0);
  dc.Rectangle(TRect(0, 0, 300, 300));
  ASSERT_GT(dc.EndPage(), 0);
  ASSERT_GT(dc.StartPage(), 0);
  dc.Ellipse(TRect(0, 0, 300, 300));
  // The second page is still open here: ending the document has to finish that page as well.
  ASSERT_GT(dc.EndDoc(), 0);
  EXPECT_TRUE(QFile::exists(path));
}

TEST(PrintDC, AbortedPdfLeavesNoFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("aborted.pdf");
  {
    TPrintDC dc(path, QSizeF(50, 30), 203);
    ASSERT_GT(dc.StartDoc("label"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    dc.Rectangle(TRect(0, 0, 10, 10));
    EXPECT_GT(dc.AbortDoc(), 0);
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
