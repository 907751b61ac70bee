// Whole print jobs of a label through its printout and the printer's page loop, on a virtual label
// printer of the maker's (the driver's escape log shows every page and element) and on a PDF file
// (a printer without the maker's driver).
#include "printing/APXPrintOut.h"

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/TRectangle.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/TPrintDC.h"
#include "support/DigitsFormat.h"
#include "support/ErrorServerSandbox.h"
#include "support/LabelLinks.h"
#include "support/LabelPrinter.h"
#include "support/Waits.h"
#include "text/TRTFText.h"
#include "variables/TPromptVar.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Printout : public ::testing::Test, protected ErrorServerSandbox {
protected:
  // A label of 2 x 2 labels of 40 x 30 mm with a box, on a virtual printer with those changes.
  void bind(const QMap<QString, QString>& changes = {}, int across = 2, int down = 2) {
    printer = BindLabelPrinter(label, changes);
    label.SetLabelsOnPage(across, down);
    settings.LabelSizeX = 4000, settings.LabelSizeY = 3000;
    auto* box = new TRectangle(&label, label.IncObjectCount(), 500, 500, 2000, 1000, false, false, false);
    label.AttachObject(box);
    box->Update();
  }
  // A counter every label changes, shown on the label.
  TPromptVar* addCounter() {
    auto* counter = static_cast<TPromptVar*>(links::AddVar(label, 10002, InputPrompted, "Counter"));
    counter->Format = &digits;
    counter->DefaultType = TPromptVar::kFixedDefault;
    counter->DefaultValue = counter->CurrentValue = TVoraContents(QByteArray("100"));
    counter->Length = 3;
    counter->IncrementType = 1;
    counter->IncStep.StepInt = 1;
    counter->bValueRequired = false;
    links::AddObject(label, counter);
    return counter;
  }
  TVoraBasePrinter& basePrinter() { return *label.GetSupervisor().GetPrinter(); }
  // Prints the job on the virtual printer; true when every page printed.
  bool print(int quantity) {
    job.Quantity = quantity;
    return PrintJob(label, job);
  }
  // The escape log lines of the jobs printed, those beginning with the word.
  QStringList logLines(const QString& word) const {
    const QString home = LabelPrinterOutput();
    return EscapeLogLines(home).filter(QRegularExpression(QStringLiteral("^%1\\b").arg(word)));
  }
  // How many lines begin with the word on each page printed.
  std::vector<int> perPage(const QString& word) const {
    std::vector<int> pages;
    for (const QString& line : logLines(QStringLiteral("(StartPage|%1)").arg(word))) {
      if (line.startsWith(QStringLiteral("StartPage")))
        pages.push_back(0);
      else if (!pages.empty())
        ++pages.back();
    }
    return pages;
  }
  // The copies each page header asks of the driver.
  std::vector<int> pageCopies() const {
    static const QRegularExpression copies(QStringLiteral("copies (\\d+),"));
    std::vector<int> pages;
    for (const QString& line : logLines(QStringLiteral("6098")))
      pages.push_back(copies.match(line).captured(1).toInt());
    return pages;
  }
  QString allLines() const { return logLines(QStringLiteral("\\w+")).join(QLatin1Char('\n')); }

  TFormat digits = DigitsFormat();
  TLabel label;
  TLabelSettings& settings = label.GetSettings();
  TProdInfo job;
  std::unique_ptr<LabelPrinter> printer;
};

struct PageCase {
  const char* name;
  int quantity;
  bool counter;
  int skip;
  int bands;
  int forms;
  std::vector<int> copies;  // of each page header
  std::vector<int> boxes;   // boxes drawn on each page
};

class PrintoutPages : public Printout, public ::testing::WithParamInterface<PageCase> {};

// Identical labels that fill several pages go as one page the driver repeats; labels that
// change each get their place; a skip of a page or more skips none; a label printed in bands or
// in two forms prints the same labels on each of its physical pages.
TEST_P(PrintoutPages, FollowTheStepsOfTheRun) {
  const PageCase& c = GetParam();
  bind();
  if (c.counter)
    addCounter();
  if (c.bands > 1)
    settings.bMultiband = true, settings.nBands = c.bands;
  if (c.forms > 1) {
    settings.nLabelParts = c.forms;
    label.SetCurrentPage(2);
    auto* back = new TRectangle(&label, label.IncObjectCount(), 500, 500, 2000, 1000, false, false, false);
    label.AttachObject(back);
    back->Update();
    label.SetCurrentPage(1);
  }
  job.SkipLabels = c.skip;
  job.Quantity = c.quantity;
  APXPrintOut printout(label, basePrinter(), job, PrintAutomatic, QStringLiteral("job"));
  ASSERT_TRUE(basePrinter().Print(nullptr, printout, false, [](const TPrintSetup& setup) -> std::unique_ptr<TPrintDC> {
    return std::make_unique<TVoraPrintDC>(setup);
  })) << allLines().toStdString();
  EXPECT_EQ(pageCopies(), c.copies) << allLines().toStdString();
  EXPECT_EQ(perPage(QStringLiteral("6096")), c.boxes) << allLines().toStdString();
  EXPECT_EQ(job.PrintedCount, c.quantity);
  // The page after the last one printed is not there.
  EXPECT_FALSE(printout.HasPage(static_cast<int>(c.boxes.size()) + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PrintoutPages,
    ::testing::Values(PageCase{"TenIdenticalOnFourGoOnePageTwiceAndTheRest", 10, false, 0, 1, 1, {2, 1}, {4, 2}},
                      PageCase{"ThreeIdenticalOnFourGoOnce", 3, false, 0, 1, 1, {1}, {3}},
                      PageCase{"FiveChangingLabelsEndAfterTheFirstOfPageTwo", 5, true, 0, 1, 1, {1, 1}, {4, 1}},
                      PageCase{"ASkipOfAPageSkipsNone", 4, true, 4, 1, 1, {1}, {4}},
                      PageCase{"ThreeBandsPrintTheSameLabels", 4, true, 0, 3, 1, {1, 1, 1}, {4, 4, 4}},
                      PageCase{"TwoFormsPrintTheSameLabels", 4, true, 0, 1, 2, {1, 1}, {4, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each form prints its own elements: a box on the main form, a line on the header label or the
// second form, an inverse area on the tail label. The letters name what each page printed.
struct FormCase {
  const char* name;
  bool headerAndTail;  // in batches of two, else a second form
  int quantity;
  std::vector<QString> pages;
};

class PrintoutForms : public Printout, public ::testing::WithParamInterface<FormCase> {
protected:
  void addShape(int form, bool line, bool inverse) {
    label.SetCurrentPage(form);
    auto* shape = new TRectangle(&label, label.IncObjectCount(), 500, 500 + 500 * form, 2000, 300, line, inverse, false);
    label.AttachObject(shape);
    shape->Update();
    label.SetCurrentPage(1);
  }
  // B for a box, L for a line, I for an inverse area, in the order the page printed them.
  std::vector<QString> printedPages() const {
    std::vector<QString> pages;
    for (const QString& line : logLines(QStringLiteral("(StartPage|6096|6129|6131)"))) {
      if (line.startsWith(QStringLiteral("StartPage")))
        pages.emplace_back();
      else if (!pages.empty())
        pages.back() += line.startsWith(QStringLiteral("6096")) ? 'B' : line.startsWith(QStringLiteral("6129")) ? 'L' : 'I';
    }
    return pages;
  }
};

TEST_P(PrintoutForms, PrintTheirOwnElements) {
  const FormCase& c = GetParam();
  bind({}, 1, 1);
  addCounter();
  if (c.headerAndTail) {
    settings.bHeaderLabel = settings.bTailLabel = true;
    settings.nLabelParts = 3;
    settings.BatchMode = 1;
    settings.BatchCount = 2;
    addShape(2, true, false);
    addShape(3, false, true);
  } else {
    settings.nLabelParts = 2;
    addShape(2, true, false);
  }
  ASSERT_TRUE(print(c.quantity)) << allLines().toStdString();
  EXPECT_EQ(printedPages(), c.pages) << allLines().toStdString();
  EXPECT_EQ(job.PrintedCount, c.quantity);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PrintoutForms,
    ::testing::Values(FormCase{"HeaderAndTailOpenAndCloseEachBatch", true, 4, {"L", "B", "B", "I", "L", "B", "B", "I"}},
                      FormCase{"TheSecondFormFollowsEachLabel", false, 2, {"B", "L", "B", "L"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A double-sided label on a printer that prints the back of labels: with two labels across, each
// side's elements go in their own pass, announced for their side.
TEST_F(Printout, TheBackSideOfEachLabelPrintsItsOwnElements) {
  bind({{QStringLiteral("Driver/BackSides"), QStringLiteral("1")}}, 2, 1);
  settings.bDoubleSided = true;
  label.SetCurrentSide(1);
  auto* back = new TRectangle(&label, label.IncObjectCount(), 500, 1500, 2000, 300, true, false, false);
  label.AttachObject(back);
  back->Update();
  label.SetCurrentSide(0);
  addCounter();
  ASSERT_TRUE(print(2)) << allLines().toStdString();
  const QStringList boxes = logLines(QStringLiteral("6096")), lines = logLines(QStringLiteral("6129"));
  EXPECT_EQ(boxes.size(), 2) << allLines().toStdString();
  EXPECT_EQ(lines.size(), 2) << allLines().toStdString();
  const QStringList headers = logLines(QStringLiteral("6095"));
  EXPECT_EQ(headers.filter(QStringLiteral("side 1")).size(), 2) << headers.join('\n').toStdString();
  EXPECT_EQ(job.PrintedCount, 2);
}

TEST_F(Printout, ASkipPlacesTheLabelsAfterIt) {
  bind();
  addCounter();
  job.SkipLabels = 2;
  ASSERT_TRUE(print(2));
  const QStringList boxes = logLines(QStringLiteral("6095"));
  ASSERT_EQ(boxes.size(), 2);
  // The second row of the page: 30 mm down at 203 dpi.
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("rect (40,280)"))) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[1].contains(QStringLiteral("rect (360,280)"))) << boxes[1].toStdString();
}

// A run with no natural end prints as many labels as the driver makes copies of one page.
TEST_F(Printout, AnEndlessRunPrintsTheDriversCopiesOfAPage) {
  bind({{QStringLiteral("Printer/MaxCopies"), QStringLiteral("3")}});
  job.ProdKind = TProdInfo::kUnlimited;
  job.bUnlimited = true;
  ASSERT_TRUE(print(1));
  EXPECT_EQ(job.ProdKind, TProdInfo::kFixedQuantity);
  EXPECT_EQ(job.Quantity, 3 * 4);
  EXPECT_EQ(job.PrintedCount, 12);
}

// A driver that asks for nothing gets the page header alone; the page counts as one label.
TEST_F(Printout, ADriverThatRequiresNothingGetsTheHeaderOnly) {
  bind({{QStringLiteral("Driver/RequiresItems"), QStringLiteral("0")}}, 1, 1);
  ASSERT_TRUE(print(1));
  EXPECT_EQ(logLines(QStringLiteral("6098")).size(), 1u);
  EXPECT_EQ(logLines(QStringLiteral("6094")).size(), 1u);
  EXPECT_TRUE(logLines(QStringLiteral("6095")).isEmpty());
  EXPECT_EQ(job.PrintedCount, 1);
}

// During an export to form each page begins with the export header, which names the export
// variant chosen; a prompted value longer than its field is described by its first 32 characters
// and sent whole after the record.
TEST_F(Printout, AnExportedLongValueIsSentWhole) {
  bind({}, 1, 1);
  const QByteArray value(40, 'v');
  auto* prompted = static_cast<TPromptVar*>(links::AddVar(label, 10002, InputPrompted, "Counter"));
  prompted->Length = 40;
  prompted->DefaultType = TPromptVar::kFixedDefault;
  prompted->bValueRequired = false;
  prompted->DefaultValue = prompted->CurrentValue = TVoraContents(value);
  links::AddObject(label, prompted, true);
  DeskTop.bExportingToForm = 1;
  DeskTop.nExportVariant = 3;
  const bool printed = print(1);
  DeskTop.bExportingToForm = 0;
  DeskTop.nExportVariant = 0;
  ASSERT_TRUE(printed) << allLines().toStdString();
  const QStringList headers = logLines(QStringLiteral("6120"));
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_TRUE(headers[0].contains(QStringLiteral("to form 1, name \"NEWLABEL\", variant 3"))) << headers[0].toStdString();
  const QStringList records = logLines(QStringLiteral("6121"));
  ASSERT_EQ(records.size(), 1u) << allLines().toStdString();
  EXPECT_TRUE(records[0].contains(QStringLiteral("value \"%1\"").arg(QString::fromLatin1(value.left(32))))) << records[0].toStdString();
  const QStringList texts = logLines(QStringLiteral("6144"));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].startsWith(QStringLiteral("6144 54 bytes: long text of variable 10002, part 1: \"%1\"")
                                      .arg(QString::fromLatin1(value)))) << texts[0].toStdString();
}

// A rich text prints its document, also when it has the variable of its document that the rich-text
// tool, a paste and a label read from a file give it: nothing fills that variable, so it has no value
// to hand to the object.
class RichTextPrintout : public Printout, public ::testing::WithParamInterface<bool> {};

TEST_P(RichTextPrintout, PrintsItsDocument) {
  const bool documentVariable = GetParam();
  bind({}, 1, 1);
  auto* rich = new TRTFText(&label, label.IncObjectCount(), 500, 1700);
  rich->Rect = TLRect(500, 1700, 3500, 2900);
  // As the rich-text editor writes it.
  rich->Contents = TVoraContents(QByteArrayLiteral(
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 Liberation Sans;}}"
      "{\\colortbl;\\red0\\green0\\blue0;}\n\\pard\\ql\\fs18\\f0\\b\\i0\\ulnone\\cf1 Bold "
      "\\fs18\\f0\\b0\\i0\\ulnone\\cf1 and plain}"));
  label.AttachObject(rich);
  if (documentVariable)
    rich->LinkVariable(links::AddVar(label, 10002, InputRichText, "RTFText1"));
  rich->Update();
  ASSERT_TRUE(print(1)) << allLines().toStdString();
  const QStringList pages = PrintedPageFiles();
  ASSERT_EQ(pages.size(), 1);
  // The rich text's box, below the box of the label, in dots of 203 dpi.
  const double dotsPerUnit = 203 / 2540.0;
  const QRect area(QPoint(int(500 * dotsPerUnit), int(1700 * dotsPerUnit)),
                   QPoint(int(3500 * dotsPerUnit), int(2900 * dotsPerUnit)));
  EXPECT_GT(LabelPrinter::InkIn(QImage(pages[0]), area), 100);
  EXPECT_EQ(rich->Contents.GetNarrow().right(10), QByteArray("and plain}"));
}

INSTANTIATE_TEST_SUITE_P(Variables, RichTextPrintout, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "WithTheVariableOfItsDocument" : "WithoutAVariable");
});

struct PlainCopiesCase {
  const char* name;
  bool printerCopies;  // the label lets the printer make the copies of identical labels
  int pagesDrawn;      // calls that drew a page
};

class PlainPrinterPages : public Printout, public ::testing::WithParamInterface<PlainCopiesCase> {};

// A printer without the maker's driver (here a PDF file) gets the labels painted on its pages. When
// the printer makes the copies, a page of identical labels that stands for two is drawn twice, as
// the office printers make no copies of single pages.
TEST_P(PlainPrinterPages, GetThePaintedLabels) {
  const PlainCopiesCase& c = GetParam();
  label.SetLabelsOnPage(2, 2);
  label.SetRes(203, 203);
  settings.LabelSizeX = 4000, settings.LabelSizeY = 3000;
  settings.bEnableCopies = c.printerCopies;
  auto* box = new TRectangle(&label, label.IncObjectCount(), 500, 500, 2000, 1000, false, false, false);
  label.AttachObject(box);
  box->Update();
  ASSERT_FALSE(label.GetSupervisor().IsVoraPrinter());
  QTemporaryDir folder;
  const QString pdf = folder.filePath(QStringLiteral("labels.pdf"));
  TVoraBasePrinter plain;
  job.Quantity = 10;
  APXPrintOut printout(label, plain, job, PrintAutomatic, QStringLiteral("job"));
  ASSERT_TRUE(plain.Print(nullptr, printout, false, [&pdf](const TPrintSetup&) -> std::unique_ptr<TPrintDC> {
    return std::make_unique<TPrintDC>(pdf, QSizeF(100, 150), 203);
  }));
  EXPECT_EQ(job.PrintedCount, 10);
  EXPECT_EQ(printout.GetPagesPrinted(), c.pagesDrawn);
  // Pages 2 and 3 of the PDF: four labels with their boxes, then the first row alone.
  QProcess render;
  render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-r"),
                                            QStringLiteral("254"), QStringLiteral("-png"), pdf,
                                            folder.filePath(QStringLiteral("page"))});
  ASSERT_TRUE(render.waitForFinished(kOutsideWaitMs)) << "pdftoppm";
  const QStringList pages = QDir(folder.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
  ASSERT_EQ(pages.size(), 2) << pages.join(' ').toStdString();
  // 10 pixels a millimetre; labels of 40 x 30 mm.
  const auto cell = [](int column, int row) { return QRect(column * 400, row * 300, 400, 300); };
  const QImage second(folder.filePath(pages[0])), last(folder.filePath(pages[1]));
  ASSERT_FALSE(second.isNull() || last.isNull());
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      EXPECT_GT(LabelPrinter::InkIn(second, cell(column, row)), 0) << column << "," << row;
      EXPECT_EQ(LabelPrinter::InkIn(last, cell(column, row)) > 0, row == 0) << column << "," << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Printout, PlainPrinterPages,
                         ::testing::Values(PlainCopiesCase{"EachPageDrawn", false, 3},
                                           PlainCopiesCase{"APageOfCopiesDrawnAgain", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
