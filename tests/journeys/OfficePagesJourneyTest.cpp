// Journeys that print on an office printer, the private CUPS server's PDF queue, and read the page
// the queue printed: what prints is what the design window shows.
#include "journeys/OfficeQueueJourney.h"
#include "journeys/PrintedText.h"

#include <QImage>

// A namespace of its own: the folder's files are compiled together.
namespace journeys::office {

// The smallest area of the page that holds all its ink, with a margin of the page's own dots.
QRect InkedArea(const QImage& page, int margin) {
  const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
  QRect inked;
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* row = grey.constScanLine(y);
    for (int x = 0; x < grey.width(); ++x)
      if (row[x] < 128)
        inked |= QRect(x, y, 1, 1);
  }
  return inked.adjusted(-margin, -margin, margin, margin) & page.rect();
}

class OfficePages : public OfficeQueueJourney {
protected:
  void SetUp() override {
    OfficeQueueJourney::SetUp();
    REQUIRE_TOOL("tesseract");
  }

  // File > Print of one label under the case's own job title; the pages the queue printed.
  QStringList printOnTheQueue(UserSteps& user) {
    PrintJobName = pdfs.title();
    command(user, "File > Print", voraView::CmFilePrintId);
    printInTheDialog(user, 1);
    if (!user.Go()) {
      ADD_FAILURE() << user.Failure().toStdString();
      return {};
    }
    const QString printed = pdfs.printed();
    EXPECT_FALSE(printed.isEmpty()) << cups.errorLog().toStdString();
    return printed.isEmpty() ? QStringList() : printedpages::PdfPages(printed, home->filePath(QStringLiteral("office")), 300);
  }
};

// A rich text, its first word bold, prints its words at the size the design window shows them.
TEST_F(OfficePages, ARichTextPrintsItsWords) {
  const QByteArray queue = privatecups::kPrinter.toLatin1();
  UserSteps user;
  newLabelOn(user, queue.constData());
  answerIfAsked(user, QMessageBox::Ok);
  richText(user, TLPoint(1000, 1000), TLPoint(9000, 3000), QStringLiteral("Bold and plain"));
  const QStringList pages = printOnTheQueue(user);
  ASSERT_EQ(pages.size(), 1);
  const QImage page(pages.first());
  const QRect inked = InkedArea(page, 20);
  // The words, 9 pt high, stand within the box of 80 x 20 mm.
  EXPECT_LT(inked.width(), 80 / 25.4 * 300 + 40);
  EXPECT_LT(inked.height(), 20 / 25.4 * 300 + 40);
  EXPECT_TRUE(PrintedTextIs(page, inked, QStringLiteral("Bold and plain")));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace journeys::office
