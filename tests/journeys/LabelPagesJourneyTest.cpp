// Labels on the roll printers print at the label's size: the label set-up offers the printer's own
// size with the automatic page size, and the window, a job file and an automation client print
// pages exactly as large as the label (measured on the page images and in the escape log). The unit
// chosen in the set-up is the unit the window shows, also after the label is saved and opened again.
#include "journeys/PrintedJourney.h"

#include "core/TSilentError.h"
#include "label/TLabelSettings.h"
#include "outside/labelprinter/VirtualLabelDriver.h"
#include "platform/CupsPrinters.h"
#include "platform/Spooler.h"
#include "printer/InstalledPrinters.h"
#include "support/PrivateCups.h"
#include "support/AutomationCalls.h"
#include "support/ProgramRun.h"
#include "view/TRuler.h"
#include "dialogs/ui/TVoraStatusBarWindow.h"
#include "dialogs/TVoraStatusBar.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace journeys {
namespace {

using namespace labelsetup;

struct Printer {
  const char* name;
  int dpi;
  int minWidthMm, minHeightMm;  // the profile's smallest page
  const char* range;            // the pages it takes, as a refusal names them
};
constexpr Printer kLabelPrinters[] = {
    {"Tandrel Thermal 203", 203, 15, 10, "the printer takes 15.00 x 10.00 mm to 108.00 x 999.00 mm"},
    {"Tandrel Thermal 300", 300, 15, 10, "the printer takes 15.00 x 10.00 mm to 108.00 x 999.00 mm"},
    {"Tandrel RFID 600", 600, 25, 15, "the printer takes 25.00 x 15.00 mm to 110.00 x 500.00 mm"}};

// The dots of a length in 0.1 mm at a resolution, as the printer counts them.
double Dots(int tenths, int dpi) { return tenths * dpi / 254.0; }

class LabelPages : public PrintedJourney {
protected:
  // A unit chosen in the set-up becomes the one new labels start in: the next test starts in the
  // user's unit again.
  void SetUp() override { unitOfNewLabels = DeskTop.nCurrentUnit; }
  void TearDown() override {
    DeskTop.nCurrentUnit = unitOfNewLabels;
    PrintedJourney::TearDown();
  }
  int unitOfNewLabels = 0;

  static QString outputOf(const char* printer) {
    return QDir(printerOutput()).filePath(VirtualLabelDriver::fileNameOf(QLatin1String(printer)));
  }
  // The "StartPage n (w x h dots)" sizes of the printer's escape log, in order.
  static QList<QSize> loggedPages(const char* printer) { return loggedPagesIn(outputOf(printer)); }
  static QList<QSize> loggedPagesIn(const QString& folder) {
    static const QRegularExpression started(QStringLiteral("^StartPage \\d+ \\((\\d+) x (\\d+) dots\\)"));
    QList<QSize> sizes;
    for (const QString& line : EscapeLogLines(folder))
      if (const QRegularExpressionMatch match = started.match(line); match.hasMatch())
        sizes << QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return sizes;
  }

  static QAbstractButton* buttonOf(QWidget* control) { return qobject_cast<QAbstractButton*>(control); }

  // The one page printed on the printer since the last look, with what its log says of it.
  struct PrintedPage {
    QSize image;
    QSize logged;
  };
  static PrintedPage printOnePage(UserSteps& user, const char* printer) {
    const qsizetype before = loggedPages(printer).size();
    const qsizetype filesBefore = printedpages::PageFiles(outputOf(printer)).size();
    printOne(user);
    EXPECT_TRUE(user.Go()) << user.Failure().toStdString();
    return lastPage(printer, before, filesBefore);
  }
  static PrintedPage lastPage(const char* printer, qsizetype loggedBefore, qsizetype filesBefore) {
    return lastPageIn(outputOf(printer), loggedBefore, filesBefore);
  }
  static PrintedPage lastPageIn(const QString& folder, qsizetype loggedBefore, qsizetype filesBefore) {
    const QList<QSize> logged = loggedPagesIn(folder);
    const QStringList files = printedpages::PageFiles(folder);
    EXPECT_EQ(logged.size(), loggedBefore + 1) << folder.toStdString();
    EXPECT_EQ(files.size(), filesBefore + 1) << folder.toStdString();
    if (logged.size() != loggedBefore + 1 || files.size() != filesBefore + 1)
      return {};
    return {QImage(files.last()).size(), logged.last()};
  }
  // Both the page image and the page the log names are w x h mm within a dot.
  // An automation client's SetLabelSize of the label in the window, in 0.01 mm from the top-left.
  static AutoVariant setLabelSize(int width, int height) {
    using namespace automationcalls;
    const AutoObjectPtr settings = Get(activeLabel()->GetUnknown(), "LabelSettings").ToObject();
    return Call(settings, "SetLabelSize", {Long(width), Long(height), Long(0), Long(0), Long(0), Long(0)});
  }
  // Sizes below the printer's smallest page and beyond its largest are refused, naming its range,
  // and the label keeps its size.
  static void expectRefusals(const Printer& printer, const std::string& what) {
    const TLSize kept(activeLabel()->GetSettings().LabelSizeX, activeLabel()->GetSettings().LabelSizeY);
    for (const auto& [width, height] : {std::pair{printer.minWidthMm * 100 - 100, printer.minHeightMm * 100},
                                        std::pair{printer.minWidthMm * 100, printer.minHeightMm * 100 - 100},
                                        std::pair{12000, 3000}, std::pair{5000, 100000}}) {
      SilentError.nErrorID = 0;
      EXPECT_EQ(setLabelSize(width, height), automationcalls::Long(0)) << what << ": " << width << " x " << height;
      EXPECT_TRUE(SilentError.DetailedMessage().contains(QLatin1String(printer.range)))
          << what << ": " << SilentError.DetailedMessage().toStdString();
    }
    EXPECT_EQ(TLSize(activeLabel()->GetSettings().LabelSizeX, activeLabel()->GetSettings().LabelSizeY), kept) << what;
  }
  static void expectPageOf(const PrintedPage& page, int dpi, int widthMm, int heightMm, const std::string& what) {
    for (const QSize& size : {page.image, page.logged}) {
      EXPECT_LE(std::abs(size.width() - Dots(widthMm * 10, dpi)), 1.0) << what << ": " << size.width() << " dots wide";
      EXPECT_LE(std::abs(size.height() - Dots(heightMm * 10, dpi)), 1.0) << what << ": " << size.height() << " dots high";
    }
  }
};

// A label of a size on a shipped label printer: 50 x 30 mm, the printer's smallest size (15 x 10 mm
// on the thermal printers, 25 x 15 mm on the RFID printer) and 100 x 150 mm.
struct LabelOfSize {
  const Printer* printer;
  int widthMm, heightMm;
};

void PrintTo(const LabelOfSize& row, std::ostream* out) {
  *out << row.printer->name << " " << row.widthMm << " x " << row.heightMm;
}

std::vector<LabelOfSize> EveryPrinterAndSize() {
  std::vector<LabelOfSize> rows;
  for (const Printer& printer : kLabelPrinters) {
    const std::pair<int, int> sizes[] = {{50, 30}, {printer.minWidthMm, printer.minHeightMm}, {100, 150}};
    for (const auto& [width, height] : sizes)
      rows.push_back({&printer, width, height});
  }
  return rows;
}

class EveryLabelPrinter : public LabelPages, public ::testing::WithParamInterface<LabelOfSize> {};

// A label made in the set-up with the automatic page size prints one page of exactly the label's
// size, as the page image and the escape log's page command show; on a 50 x 30 mm label, a size
// outside the printer's pages is refused with its range.
TEST_P(EveryLabelPrinter, PrintsPagesOfTheLabelsSize) {
  const Printer& printer = *GetParam().printer;
  const int width = GetParam().widthMm, height = GetParam().heightMm;
  const std::string what = std::string(printer.name) + " " + std::to_string(width) + " x " + std::to_string(height);
  UserSteps user;
  newLabelOfSize(user, printer.name, width, height);
  ASSERT_TRUE(user.Go()) << what << ": " << user.Failure().toStdString();
  EXPECT_EQ(activeLabel()->GetSettings().LabelSizeX, width * 100) << what;
  EXPECT_EQ(activeLabel()->GetSettings().LabelSizeY, height * 100) << what;
  EXPECT_FALSE(activeLabel()->GetSettings().bSheetLayout) << what;
  const PrintedPage page = printOnePage(user, printer.name);
  std::printf("[ page ] %s: image %d x %d dots, log %d x %d dots\n", what.c_str(), page.image.width(),
              page.image.height(), page.logged.width(), page.logged.height());
  expectPageOf(page, printer.dpi, width, height, what);
  if (width == 50)
    expectRefusals(printer, what);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// Named by the printer's kind and resolution and the size: "Thermal203_50x30".
INSTANTIATE_TEST_SUITE_P(Sizes, EveryLabelPrinter, ::testing::ValuesIn(EveryPrinterAndSize()), [](const auto& info) {
  const QString printer = QString::fromLatin1(info.param.printer->name).remove(QStringLiteral("Tandrel ")).remove(QLatin1Char(' '));
  return QStringLiteral("%1_%2x%3").arg(printer).arg(info.param.widthMm).arg(info.param.heightMm).toStdString();
});

// A label of 50 x 30 mm saved from the window prints pages of its size from a job file too; opened
// again, an automation client's SetLabelSize makes it 60 x 40 mm and the next print follows, while a size the
// printer cannot feed is refused with the printer's range and changes nothing.
TEST_F(LabelPages, AJobFileAndAnAutomationClientPrintTheLabelsSize) {
  const Printer printer = kLabelPrinters[0];
  const QString path = documents(QStringLiteral("roll-50x30.lbl"));
  UserSteps user;
  newLabelOfSize(user, printer.name, 50, 30);
  saveAs(user, path);
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_TRUE(QFile::exists(path));

  const QString job = documents(QStringLiteral("roll.job"));
  QFile file(job);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringLiteral("LABEL \"%1\"\nPRINT 1\n").arg(path).toUtf8());
  file.close();
  qsizetype logged = loggedPages(printer.name).size(), files = printedpages::PageFiles(outputOf(printer.name)).size();
  EXPECT_EQ(app().AutoPrint(job, PrintAutomatic).ExitStatus(), 0);
  expectPageOf(lastPage(printer.name, logged, files), printer.dpi, 50, 30, "job file");

  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  EXPECT_EQ(setLabelSize(6000, 4000), automationcalls::Long(1));
  expectPageOf(printOnePage(user, printer.name), printer.dpi, 60, 40, "SetLabelSize");
  EXPECT_EQ(setLabelSize(12000, 4000), automationcalls::Long(0)) << "wider than the printer's 108 mm";
  EXPECT_EQ(activeLabel()->GetSettings().LabelSizeX, 6000);
  expectPageOf(printOnePage(user, printer.name), printer.dpi, 60, 40, "after a refused size");
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// A 50 x 30 mm label taken to an office printer and back to the label printer prints pages of its
// size again: on a roll printer the page follows the label.
TEST_F(LabelPages, ALabelTakenToAnOfficePrinterAndBackPrintsItsSize) {
  privatecups::Server cups;
  if (const QString reason = cups.Start(); !reason.isEmpty())
    NOT_AVAILABLE(reason);
  QString error;
  ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
  const auto office = std::make_shared<CupsPrinters>();
  Spooler::addSource(office);
  const auto restore = qScopeGuard([&] { Spooler::removeSource(office); });

  const Printer printer = kLabelPrinters[0];
  UserSteps user;
  newLabelOfSize(user, printer.name, 50, 30);
  const QByteArray queue = privatecups::kPrinter.toLatin1();
  // The office printer does not offer the label's paper, and says which it takes.
  changePrinter(user, queue.constData(), QMessageBox::Ok);
  changePrinter(user, printer.name);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(activeLabel()->GetSettings().LabelSizeX, 5000);
  EXPECT_EQ(activeLabel()->GetSettings().LabelSizeY, 3000);
  expectPageOf(printOnePage(user, printer.name), printer.dpi, 50, 30, "back on the label printer");
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// --- A label on the printer's first paper -------------------------------------------------------

// A new 50 x 30 mm label left on the roll printer's first paper prints pages of 50 x 30 mm at once,
// as it does when it is opened again after its save.
TEST_F(LabelPages, ANewLabelOnTheFirstPaperPrintsPagesOfItsSize) {
  const Printer printer = kLabelPrinters[0];
  const QString path = documents(QStringLiteral("new-on-first-paper.lbl"));
  UserSteps user;
  newLabelOfSize(user, printer.name, 50, 30, kFirstPaper);
  expectPageOf(printOnePage(user, printer.name), printer.dpi, 50, 30, "before the save");
  saveAs(user, path);
  closeLabel(user);
  open(user, path);
  expectPageOf(printOnePage(user, printer.name), printer.dpi, 50, 30, "opened again");
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// Where a label saved as a set-up without the printer's own size made it prints from: the window,
// the program started with -p, or with -x and a job file.
enum class WayIn { Window, PrintSwitch, JobFile };

void PrintTo(WayIn way, std::ostream* out) {
  *out << (way == WayIn::Window ? "Window" : way == WayIn::PrintSwitch ? "PrintSwitch" : "JobFile");
}

class FirstPaperLabel : public LabelPages, public ::testing::WithParamInterface<WayIn> {
protected:
  // A label of the size on the paper, as the set-up made it, saved; on the printer's first paper it
  // is put back as a set-up before the printer's own size left every label: that paper, as sheets.
  static void saveOnPaper(UserSteps& user, const char* printer, const char* paper, int widthMm, int heightMm,
                          const QString& path) {
    newLabelOfSize(user, printer, widthMm, heightMm, paper);
    user.At(*frame(), QStringLiteral("the label as saved"), [=](QWidget&) {
      if (qstrcmp(paper, kFirstPaper) == 0)
        asAnOlderSetUpLeftIt(*activeLabel(), printer);
      EXPECT_TRUE(activeLabel()->GetSettings().bSheetLayout);
    });
    saveAs(user, path);
    closeLabel(user);
  }
  static void asAnOlderSetUpLeftIt(TLabel& label, const char* printer) {
    const DevMode* first = GetCXDevMode(QLatin1String(printer));
    ASSERT_NE(first, nullptr);
    label.GetPrinter().GetSetup().SetDevMode(first);
    TLabelSettings& s = label.GetSettings();
    s.bSheetLayout = true;
    s.PaperFormat = first->paperSize();
    // The DEVMODE's tenths of a millimetre in the label's hundredths.
    s.PaperSizeX = first->paperWidth() * 10;
    s.PaperSizeY = first->paperLength() * 10;
    s.SetUnits(&label);
  }
  // The program started with the arguments and a state folder of its own: the page it printed.
  static PrintedPage printedByProgram(const QStringList& arguments, const char* printer, const QString& stateName) {
    const QString state = home->filePath(stateName);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
    const ProgramRun run = RunProgram(arguments, environment);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return lastPageIn(QDir(state + QStringLiteral("/printer-output")).filePath(VirtualLabelDriver::fileNameOf(QLatin1String(printer))), 0, 0);
  }
};

// A 50 x 30 mm label saved on the roll printer's first paper prints pages of 50 x 30 mm, opened in
// the window, printed with -p and from a job file: on a roll printer the page follows the label.
TEST_P(FirstPaperLabel, PrintsPagesOfTheLabelsSize) {
  const Printer printer = kLabelPrinters[0];
  std::ostringstream way;
  PrintTo(GetParam(), &way);
  const QString path = documents(QStringLiteral("first-paper-%1.lbl").arg(QString::fromStdString(way.str())));
  UserSteps user;
  saveOnPaper(user, printer.name, kFirstPaper, 50, 30, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_TRUE(QFile::exists(path));

  PrintedPage page;
  switch (GetParam()) {
    case WayIn::Window:
      open(user, path);
      page = printOnePage(user, printer.name);
      closeUnsaved(user);
      ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
      break;
    case WayIn::PrintSwitch:
      page = printedByProgram({QStringLiteral("-p"), path}, printer.name, QStringLiteral("first-paper-p"));
      break;
    case WayIn::JobFile: {
      const QString job = documents(QStringLiteral("first-paper.job"));
      QFile file(job);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(QStringLiteral("LABEL \"%1\"\nPRINT 1\n").arg(path).toUtf8());
      file.close();
      page = printedByProgram({QStringLiteral("-x"), job}, printer.name, QStringLiteral("first-paper-x"));
      break;
    }
  }
  expectPageOf(page, printer.dpi, 50, 30, way.str());
}

// A paper the user chose stays: a 50 x 30 mm label saved on the printer's 100 x 50 mm paper prints
// pages of 100 x 50 mm when it is opened again.
TEST_F(FirstPaperLabel, APaperTheUserChoseStays) {
  const Printer printer = kLabelPrinters[0];
  const QString path = documents(QStringLiteral("chosen-paper.lbl"));
  UserSteps user;
  saveOnPaper(user, printer.name, "Label 100 x 50 mm", 50, 30, path);
  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  expectPageOf(printOnePage(user, printer.name), printer.dpi, 100, 50, "the paper chosen");
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

INSTANTIATE_TEST_SUITE_P(WaysIn, FirstPaperLabel, ::testing::Values(WayIn::Window, WayIn::PrintSwitch, WayIn::JobFile),
                         [](const auto& info) {
                           std::ostringstream name;
                           PrintTo(info.param, &name);
                           return name.str();
                         });

// --- The unit shown -----------------------------------------------------------------------------

struct UnitCase {
  const char* name;  // the unit button's caption
  int unit;
  // The status bar's position of the label point (25.4 mm, 25.4 mm): the number it shows.
  double shown;
};

class UnitShown : public LabelPages, public ::testing::WithParamInterface<UnitCase> {
protected:
  // The pointer over the label at (25.4 mm, 25.4 mm): the status bar's X and Y.
  static std::pair<double, double> positionShown() {
    QWidget* surface = activeView()->viewport();
    const QPoint at = onView(TLPoint(2540, 2540));
    QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(surface, &move);
    const QString text = frame()->GetStatusBarWindow().PaneText(TVoraStatusBar::PanePosition);
    static const QRegularExpression numbers(QStringLiteral("X:\\s*(-?[\\d.]+)\\s+Y:\\s*(-?[\\d.]+)"));
    const QRegularExpressionMatch match = numbers.match(text);
    EXPECT_TRUE(match.hasMatch()) << text.toStdString();
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
  }
  // File > New on the printer in the unit, Finish.
  static void newLabelIn(UserSteps& user, const UnitCase& u) {
    user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
    user.In("TLabelWizardWindow", [u](QWidget& window) {
      auto& wizard = static_cast<TLabelWizardWindow&>(window);
      chooseText(wizard.Control(kPrinterList), QLatin1String(kPrinter));
      unitTo(wizard, u.name);
      click(wizard.FinishButton());
    });
    waitForView(user);
  }
  // Both rulers, the design view and the status bar show the unit.
  static void expectUnitShown(const UnitCase& u, const char* when) {
    ASSERT_NE(activeChild(), nullptr) << when;
    EXPECT_EQ(activeLabel()->GetUnit(), u.unit) << when;
    EXPECT_EQ(activeChild()->GetHorizontalRuler().GetUnit(), u.unit) << when;
    EXPECT_EQ(activeChild()->GetVerticalRuler().GetUnit(), u.unit) << when;
    EXPECT_EQ(activeView()->GetUnit(), u.unit) << when;
    const auto [x, y] = positionShown();
    // A pixel of the view either way.
    const double pixel = u.shown * 0.03;
    EXPECT_NEAR(x, u.shown, pixel) << when;
    EXPECT_NEAR(y, u.shown, pixel) << when;
  }
};

// The unit set on the set-up's label page is the one the rulers, the view and the status bar show
// after Finish, and again after the label is saved, closed and opened; the next new label starts in
// it.
TEST_P(UnitShown, TheUnitChosenInTheSetUpIsShownAndKept) {
  const UnitCase u = GetParam();
  const QString path = documents(QStringLiteral("unit-%1.lbl").arg(QLatin1String(u.name)));
  UserSteps user;
  newLabelIn(user, u);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  expectUnitShown(u, "after Finish");
  saveAs(user, path);
  closeLabel(user);
  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  expectUnitShown(u, "opened again");
  closeUnsaved(user);
  // A new label starts in the unit chosen last.
  user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
  user.In("TLabelWizardWindow", [u](QWidget& window) {
    auto& wizard = static_cast<TLabelWizardWindow&>(window);
    pageWith(wizard, kUnitButton);
    EXPECT_EQ(buttonOf(wizard.Control(kUnitButton))->text().remove(QLatin1Char('&')), QLatin1String(u.name));
    click(wizard.FinishButton());
  });
  waitForView(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(activeLabel()->GetUnit(), u.unit) << "a new label";
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// The vertical ruler of a label over 100 mm high, the whole label in view, shows its numbers whole
// in every unit: those of three and four digits (mm, dots) stay within the ruler's band, where
// they were cut at its edge.
TEST_P(UnitShown, TheVerticalRulerShowsItsNumbersWhole) {
  const UnitCase u = GetParam();
  auto shown = std::make_shared<QImage>();
  UserSteps user;
  newLabelIn(user, u);
  command(user, "View > Zoom to page", voraView::CmZoomToPageId);
  user.At(*frame(), QStringLiteral("the vertical ruler"), [shown](QWidget&) {
    ASSERT_GE(activeLabel()->GetHeight(), 10000);
    *shown = activeChild()->GetVerticalRuler().grab().toImage().convertToFormat(QImage::Format_RGB32);
  });
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const auto inkIn = [&shown](int from, int to) {
    int ink = 0;
    for (int y = 0; y < shown->height(); ++y)
      for (int x = from; x < std::min(to, shown->width()); ++x)
        ink += qGray(shown->pixel(x, y)) < 128;
    return ink;
  };
  EXPECT_GT(inkIn(4, 7), 20) << "numbers along the ruler";
  EXPECT_EQ(inkIn(TRuler::kMarkerEnd + 1, shown->width()), 0) << "numbers past the band";
}

// 25.4 mm is 1 inch, 203 dots of the 203-dpi printer, 2.54 cm.
INSTANTIATE_TEST_SUITE_P(Units, UnitShown,
                         ::testing::Values(UnitCase{"inch", 1, 1.0}, UnitCase{"dots", 2, 203.0}, UnitCase{"mm", 3, 25.4},
                                           UnitCase{"cm", 0, 2.54}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys
