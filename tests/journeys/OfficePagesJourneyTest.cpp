// Journeys that print on an office printer, the private CUPS server's PDF queue, and read the page
// the queue printed: what prints is what the design window shows.
#include "journeys/OfficeQueueJourney.h"
#include "journeys/PrintedText.h"

#include <QComboBox>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>

#include <memory>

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

  // The one page printed (300 dpi) reads the words expected, all its ink within a box of the size.
  static void expectPrintedWithin(const QStringList& pages, int widthMm, int heightMm, const QString& words) {
    ASSERT_EQ(pages.size(), 1);
    const QImage page(pages.first());
    const QRect inked = InkedArea(page, 20);
    EXPECT_LT(inked.width(), widthMm / 25.4 * 300 + 40);
    EXPECT_LT(inked.height(), heightMm / 25.4 * 300 + 40);
    EXPECT_TRUE(PrintedTextIs(page, inked, words));
  }
};

// A rich text, its first word bold, prints its words at the size the design window shows them.
TEST_F(OfficePages, ARichTextPrintsItsWords) {
  const QByteArray queue = privatecups::kPrinter.toLatin1();
  UserSteps user;
  newLabelOn(user, queue.constData());
  answerIfAsked(user, QMessageBox::Ok);
  richText(user, TLPoint(1000, 1000), TLPoint(9000, 3000), QStringLiteral("Bold and plain"));
  // The words, 9 pt high, stand within the box of 80 x 20 mm.
  expectPrintedWithin(printOnTheQueue(user), 80, 20, QStringLiteral("Bold and plain"));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// A dose of 110 characters in a best-fit paragraph of 36 x 19 mm prints every word inside its box on
// the queue's page.
TEST_F(OfficePages, ABestFitDosePrintsEveryWordInsideItsBox) {
  const QByteArray queue = privatecups::kPrinter.toLatin1();
  UserSteps user;
  newLabelOn(user, queue.constData());
  answerIfAsked(user, QMessageBox::Ok);
  paragraph(user, TLPoint(1000, 1000), TLPoint(4600, 2900), QLatin1String(kFittedDose), true);
  expectPrintedWithin(printOnTheQueue(user), 36, 19, QLatin1String(kFittedDose));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// A queue added to CUPS while the program runs is in the label set-up's printer list the next time
// the set-up opens, where the list kept the queues the program had seen until it started again.
TEST_F(OfficeQueueJourney, AQueueAddedWhileTheProgramRunsIsOfferedInTheSetup) {
  const QString added = QStringLiteral("TandrelPDFAdded");
  QString error;
  ASSERT_TRUE(privatecups::Lpadmin(cups.socket(),
                                   {QStringLiteral("-p"), added, QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                                    QStringLiteral("-P"), privatecups::pdfPpd(), QStringLiteral("-E")},
                                   &error))
      << error.toStdString();
  const auto removed = qScopeGuard([&] {
    QString ignored;
    privatecups::Lpadmin(cups.socket(), {QStringLiteral("-x"), added}, &ignored);
  });
  QStringList offered;
  UserSteps user;
  user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
  user.In("TLabelWizardWindow", [&offered](QWidget& window) {
    auto& wizard = static_cast<TLabelWizardWindow&>(window);
    const auto* printers = qobject_cast<QComboBox*>(wizard.Control(labelsetup::kPrinterList));
    ASSERT_NE(printers, nullptr);
    for (int i = 0; i < printers->count(); ++i)
      offered << printers->itemText(i);
    click(wizard.CancelButton());
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(offered.contains(added)) << offered.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(offered.contains(privatecups::kPrinter));
}

// A queue's default medium as lpadmin sets it, and the paper a new label on the queue starts on.
struct QueueMedium {
  const char* name;
  const char* option;  // lpadmin's -o option=media: "media", or "media-default", which the server
                       // reports as it stands
  const char* media;
  const char* paper;  // a pattern of the names of the paper
};

class QueueMedia : public OfficeQueueJourney, public ::testing::WithParamInterface<QueueMedium> {};

// A new label on the queue starts on the queue's default medium, and the set-up's paper list names
// every size the queue offers by a name, where it listed raw media keywords.
TEST_P(QueueMedia, ANewLabelStartsOnTheQueuesMediumAndNamesEveryPaper) {
  const QueueMedium row = GetParam();
  QString error;
  ASSERT_TRUE(changeQueue({QStringLiteral("-o"), QStringLiteral("%1=%2").arg(QLatin1String(row.option), QLatin1String(row.media))},
                          &error))
      << error.toStdString();
  auto listed = std::make_shared<std::pair<QString, QStringList>>();
  UserSteps user;
  user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
  user.In("TLabelWizardWindow", [listed](QWidget& window) {
    auto& wizard = static_cast<TLabelWizardWindow&>(window);
    chooseText(wizard.Control(labelsetup::kPrinterList), privatecups::kPrinter);
    while (!wizard.Control(labelsetup::kPaperList)->isVisible() && wizard.NextButton()->isEnabled())
      click(wizard.NextButton());
    const auto* papers = qobject_cast<QComboBox*>(wizard.Control(labelsetup::kPaperList));
    ASSERT_NE(papers, nullptr);
    listed->first = papers->currentText();
    for (int i = 0; i < papers->count(); ++i)
      listed->second << papers->itemText(i);
    click(wizard.FinishButton());
  });
  waitForView(user);
  answerIfAsked(user, QMessageBox::Ok);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^(%1)$").arg(QLatin1String(row.paper))).match(listed->first).hasMatch())
      << listed->first.toStdString();
  EXPECT_GT(listed->second.size(), 10);
  // A media keyword: "iso_a4_210x297mm", "custom_363.01x514.7mm_363.01x514.7mm".
  static const QRegularExpression keyword(QStringLiteral("^[a-z0-9]+_.*_[0-9.]+x[0-9.]+(mm|in)"));
  for (const QString& name : listed->second)
    EXPECT_FALSE(keyword.match(name).hasMatch()) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Media, QueueMedia,
                         ::testing::Values(QueueMedium{"A4ByItsName", "media", "A4", "A4"},
                                           QueueMedium{"A5ByKeyword", "media", "iso_a5_148x210mm", "A5"},
                                           QueueMedium{"LetterByKeyword", "media", "na_letter_8.5x11in", "Letter"},
                                           // The server leaves the queue's default empty: the
                                           // paper libcups takes for the locale.
                                           QueueMedium{"LetterUnmapped", "media", "Letter", "A4|Letter"},
                                           // The default as lpadmin -o media-default= sets it: the
                                           // name of the PPD file or the legacy one, where the
                                           // queue's first paper (Envelope Monarch) was taken.
                                           QueueMedium{"A4AsPpdDefault", "media-default", "A4", "A4"},
                                           QueueMedium{"LetterAsPpdDefault", "media-default", "Letter", "Letter"},
                                           QueueMedium{"LegalAsPpdDefault", "media-default", "Legal", "Legal"},
                                           QueueMedium{"A5AsPpdDefault", "media-default", "A5", "A5"},
                                           QueueMedium{"LetterAsKeywordDefault", "media-default", "na_letter_8.5x11in",
                                                       "Letter"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace journeys::office
