/*
 * Runs whole print jobs through TVoraBasePrinter::Print and checks them from two sides: the order
 * in which the loop calls the printout, and what the virtual printer leaves in its output folder.
 * A scripted printout logs each callback and can raise an error or change the printed-pages count
 * during a page's set-up call. The loop calls PrintPage twice for a page it prints, first for
 * set-up with a marker rectangle, then for drawing. Printout and test share one printer object,
 * through which errors and page counts reach the loop. Each test writes to its own temporary
 * folder, so pages and log entries can be counted exactly.
 */
#include "outside/labelprinter/DriverLog.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "outside/vprint/ui/AbortWindow.h"
#include "platform/Spooler.h"
#include "platform/TPrintDC.h"
#include "platform/TPrintout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <climits>

#include <gtest/gtest.h>

namespace {
// A printout of `pages` pages, each with a black square whose size grows with the page number;
// it records the calls of the print loop and can fail the job on a page.
class SquaresPrintout : public TPrintout {
public:
  // The printout keeps a reference to the printer, so it must be given the same printer that runs
  // the job, and that printer must outlive it.
  SquaresPrintout(TVoraBasePrinter& printer, int pages) : TPrintout(QStringLiteral("squares")), printer_(printer), pages_(pages) {}

  QStringList calls;
  // Pages are numbered from 1, so 0 means that no page fails.
  int failOnPage = 0;
  // The run cannot start: BeginPrinting marks the error, as a print run whose first values fail does.
  bool failAtStart = false;
  // The printed-pages count the set-up call of a page sets (page -> count).
  QMap<int, int> printedPages;

  void BeginPrinting() override {
    calls << QStringLiteral("BeginPrinting");
    if (failAtStart) printer_.SetError(TVoraBasePrinter::SP_ERROR);
  }
  void BeginDocument(int from, int to, unsigned flags) override {
    // An open-ended range arrives as INT_MAX and is logged as -1, which keeps the expected strings
    // readable.
    calls << QStringLiteral("BeginDocument %1 %2 %3").arg(from).arg(to == INT_MAX ? -1 : to).arg(flags);
  }
  // The loop ends at the first page for which this is false, as BeginDocument is given no real
  // last page.
  bool HasPage(int page) override { return page <= pages_; }
  void PrintPage(int page, QRect& rect, unsigned) override {
    // A rectangle at -2, -2 marks the set-up call. It must return before the drawing code, since
    // it only prepares the page.
    if (rect.left() == -2 && rect.top() == -2) {
      // The count is logged before this call changes it, so the log shows the value the loop
      // itself has set for the page.
      calls << QStringLiteral("setup %1 printed %2").arg(page).arg(printer_.GetPrintedPages());
      if (page == failOnPage) printer_.SetError(TVoraBasePrinter::SP_ERROR);
      if (printedPages.contains(page)) printer_.SetPrintedPages(printedPages[page]);
      return;
    }
    calls << QStringLiteral("page %1 %2x%3").arg(page).arg(rect.width()).arg(rect.height());
    // The side is 20 pixels times the page number, starting at 10: page 1 covers 10 to 30, page 2
    // covers 10 to 50. A page can thus be told by its picture.
    GetPrintDC()->FillRect(TRect(10, 10, 10 + 20 * page, 10 + 20 * page), TBrush(TColor::Black));
  }
  void EndDocument() override { calls << QStringLiteral("EndDocument"); }
  void EndPrinting() override { calls << QStringLiteral("EndPrinting"); }

private:
  TVoraBasePrinter& printer_;
  int pages_;
};

class PrintLoopTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(output_.isValid());
    printers_ = std::make_shared<VirtualPrinters>(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"), output_.path());
    Spooler::addSource(printers_);
    printer_.SetPrinter(QStringLiteral("winspool"), QStringLiteral("Tandrel Thermal 203"), QString());
  }
  void TearDown() override { Spooler::clearSources(); }

  // Sorting by name makes the position in the list follow the order of the file names, which lets
  // a test take the second entry as page 2.
  QStringList pageFiles() const {
    const QDir folder(printers_->outputFolder(QStringLiteral("Tandrel Thermal 203")));
    QStringList files;
    for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) files << folder.filePath(name);
    return files;
  }

  QTemporaryDir output_;
  std::shared_ptr<VirtualPrinters> printers_;
  TVoraBasePrinter printer_;
};
}  // namespace

TEST_F(PrintLoopTest, PagesRunInTheClassLibrarysOrderAndReachTheDriver) {
  SquaresPrintout printout(printer_, 2);
  ASSERT_TRUE(printer_.Print(nullptr, printout, false));
  const QSize page = printer_.GetPageSize();
  // A paper of 1000 x 1500 tenths of a millimetre at 203 dots per inch, with 254 tenths to the
  // inch, gives 799 x 1198 pixels, as the integer division drops the fraction.
  EXPECT_EQ(page, QSize(1000 * 203 / 254, 1500 * 203 / 254));
  const QString size = QStringLiteral("%1x%2").arg(page.width()).arg(page.height());
  EXPECT_EQ(printout.calls, (QStringList{"BeginPrinting", "BeginDocument 1 -1 3", "setup 1 printed 1", "page 1 " + size,
                                         "setup 2 printed 1", "page 2 " + size, "EndDocument", "EndPrinting"}));
  const QStringList files = pageFiles();
  ASSERT_EQ(files.size(), 2);
  const QImage second(files[1]);
  // Pixel 45 lies inside the span of 10 to 50 and pixel 55 outside it, so the pair proves the size
  // of the square and not just that something was drawn.
  EXPECT_LT(qGray(second.pixel(45, 45)), 128);  // 40 x 40 square on page 2
  EXPECT_EQ(qGray(second.pixel(55, 55)), 255);
  // A job that succeeds leaves a positive value here, not zero.
  EXPECT_GT(printer_.GetError(), 0);
  EXPECT_FALSE(printer_.WasPrintingAborted());
}

TEST_F(PrintLoopTest, AnErrorOfThePrintoutEndsTheJobWithoutItsPage) {
  SquaresPrintout printout(printer_, 3);
  printout.failOnPage = 2;
  EXPECT_FALSE(printer_.Print(nullptr, printout, false));
  EXPECT_EQ(printer_.GetError(), TVoraBasePrinter::SP_ERROR);
  // The first four entries are BeginPrinting, BeginDocument and the two calls of page 1. After the
  // failed set-up of page 2 there is no drawing call, yet both closing callbacks still run.
  EXPECT_EQ(printout.calls.mid(4), (QStringList{"setup 2 printed 1", "EndDocument", "EndPrinting"}));
  EXPECT_FALSE(printer_.ReportError().isEmpty());
}

// The job fails, and no document reaches the printer, not even an empty one.
TEST_F(PrintLoopTest, ARunThatCannotStartFailsWithoutADocument) {
  SquaresPrintout printout(printer_, 1);
  printout.failAtStart = true;
  EXPECT_FALSE(printer_.Print(nullptr, printout, false));
  EXPECT_EQ(printer_.GetError(), TVoraBasePrinter::SP_ERROR);
  // An error set in BeginPrinting skips BeginDocument and EndDocument as a pair, while EndPrinting
  // still matches the BeginPrinting that ran.
  EXPECT_EQ(printout.calls, (QStringList{"BeginPrinting", "EndPrinting"}));
  EXPECT_FALSE(QFile::exists(QDir(printers_->outputFolder(QStringLiteral("Tandrel Thermal 203"))).filePath(QStringLiteral("escapes.log"))));
}

TEST_F(PrintLoopTest, APrinterWithoutDevModeCannotPrint) {
  // This test needs a printer of its own, because the fixture's has a valid DEVMODE. The job is
  // refused before BeginPrinting, so the printout sees no call at all.
  TVoraBasePrinter gone;
  gone.SetPrinter(QStringLiteral("winspool"), QStringLiteral("Gone"), QString());
  SquaresPrintout printout(gone, 1);
  EXPECT_FALSE(gone.Print(nullptr, printout, false));
  EXPECT_TRUE(printout.calls.isEmpty());
  EXPECT_EQ(gone.GetError(), TVoraBasePrinter::SP_ERROR);
}

TEST_F(PrintLoopTest, SplitJobsStartANewDocumentEveryCountPages) {
  // Five pages split by two make documents of 2, 2 and 1 pages, hence three StartDoc entries. The
  // number of page files stays five.
  printer_.SetJobSplit(true, 2);
  SquaresPrintout printout(printer_, 5);
  ASSERT_TRUE(printer_.Print(nullptr, printout, false));
  // A log that can't be read becomes an empty list, so the test fails on the count instead of on a
  // missing value.
  auto driverLog = [&] {
    const QString path = QDir(printers_->outputFolder(QStringLiteral("Tandrel Thermal 203"))).filePath(QStringLiteral("escapes.log"));
    return DriverLog::readFile(path, nullptr).value_or(QStringList());
  };
  EXPECT_EQ(driverLog().filter(QRegularExpression(QStringLiteral("^StartDoc "))).size(), 3);
  EXPECT_EQ(pageFiles().size(), 5);
}

// A page that stands for several lets the loop go on after them; a set-up call that leaves no page
// to print ends the loop before the page starts.
TEST_F(PrintLoopTest, ThePrintedPagesCountStepsAndStopsTheLoop) {
  SquaresPrintout printout(printer_, 9);
  // Page 1 counts as three, so the loop goes on at 1 + 3 = 4; page 4 keeps the count of 1 and
  // leads to 5; page 5 sets 0 and ends the loop undrawn. The printout has nine pages, so it isn't
  // HasPage that stops it.
  printout.printedPages = {{1, 3}, {5, 0}};
  ASSERT_TRUE(printer_.Print(nullptr, printout, false));
  // The count reads 1 at each set-up, even after page 1 raised it to 3: the loop sets it back
  // before every page.
  EXPECT_EQ(printout.calls.filter(QStringLiteral("setup")),
            (QStringList{"setup 1 printed 1", "setup 4 printed 1", "setup 5 printed 1"}));
  EXPECT_EQ(printout.calls.filter(QStringLiteral("page")).size(), 2);
  EXPECT_EQ(pageFiles().size(), 2);
}

// With progress the abort window shows each page; its Cancel stops the job after the page, which
// the document then aborts.
TEST_F(PrintLoopTest, CancelInTheAbortWindowAbortsTheJob) {
  // The print run owns the window through the unique_ptr. This pointer only observes it and may be
  // used only while Print is running.
  AbortWindow* shown = nullptr;
  TVoraBasePrinter::SetAbortWindowFactory([&shown](TVoraBasePrinter& printer, void*) -> std::unique_ptr<TAbortWindow> {
    auto window = std::make_unique<AbortWindow>(printer);
    shown = window.get();
    return window;
  });
  class CancelOnPageTwo : public SquaresPrintout {
  public:
    using SquaresPrintout::SquaresPrintout;
    // Print creates the window after the printout is set up, so the printout holds the address of
    // the test's pointer and reads it during the page.
    AbortWindow** window = nullptr;
    void PrintPage(int page, QRect& rect, unsigned flags) override {
      SquaresPrintout::PrintPage(page, rect, flags);
      // The set-up call for page 2 comes with a left edge of -2; the test on the edge limits the
      // click to the drawing call.
      if (page == 2 && rect.left() >= 0) {
        EXPECT_EQ((*window)->PageText(), QStringLiteral("Printing page 2"));
        // The click lands while page 2 is being drawn. That page is still completed, which is why
        // two drawing calls are expected out of five pages.
        QTest::mouseClick((*window)->CancelButton(), Qt::LeftButton);
      }
    }
  };
  CancelOnPageTwo printout(printer_, 5);
  printout.window = &shown;
  EXPECT_FALSE(printer_.Print(nullptr, printout, false, {}, true));
  // The factory is static and captures a local of this test by reference, so it must be removed
  // before the test ends.
  TVoraBasePrinter::SetAbortWindowFactory({});
  EXPECT_TRUE(printer_.WasPrintingAborted());
  EXPECT_EQ(printer_.GetError(), TVoraBasePrinter::SP_USERABORT);
  EXPECT_EQ(printout.calls.filter(QStringLiteral("page")).size(), 2);
  EXPECT_TRUE(printout.calls.endsWith(QStringLiteral("EndPrinting")));
  // Without progress no window is made.
  shown = nullptr;
  SquaresPrintout quiet(printer_, 1);
  ASSERT_TRUE(printer_.Print(nullptr, quiet, false));
  EXPECT_EQ(shown, nullptr);
}
