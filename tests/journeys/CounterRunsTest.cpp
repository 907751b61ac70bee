// A counter made through Object > With a variable > Barcode, counter, printed run after run with
// Ctrl+P: five labels, five again, then the label closed, opened again and five more, every page
// read back. The counter the wizard makes keeps a fixed start value, so every run starts at that
// value again; the same counter keeping its last value beside the label (its .dvv) goes on after
// the last value printed, also after the label was opened again. The prints never mark the label
// changed.
#include "journeys/AssembledProgram.h"

#include "platform/TDocument.h"
#include "variables/TVar.h"
#include "variables/TVars.h"
#include "support/PrintedPages.h"
#include "wizards/ui/TVariableWizardWindow.h"

#include <QSpinBox>

#include <array>

namespace journeys {
namespace {

// The menu command of Object > With a variable > Barcode, counter, and the counter page's start value.
constexpr int kBarcodeCounterCommand = 417;
constexpr int kCounterStartValue = 314;

class CounterRuns : public AssembledProgram {
protected:
  // Opens the menu bar's menu that holds the submenu of the command, the submenu, and clicks the
  // command's item, as a user goes through a nested menu.
  static void chooseNestedMenuItem(int command) {
    VoraMenuBar& bar = frame()->GetMenuBar();
    QMenu* submenu = bar.MenuOf(command);
    ASSERT_NE(submenu, nullptr) << "no menu holds command " << command;
    QMenu* top = nullptr;
    for (QAction* entry : bar.actions())
      if (entry->menu() && entry->menu()->actions().contains(submenu->menuAction()))
        top = entry->menu();
    ASSERT_NE(top, nullptr) << "the submenu of command " << command << " is not in a menu of the bar";
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(top->menuAction()).center());
    ASSERT_TRUE(top->isVisible());
    const QPoint entry = top->actionGeometry(submenu->menuAction()).center();
    QTest::mouseMove(top, entry);
    QTest::mouseClick(top, Qt::LeftButton, {}, entry);
    ASSERT_TRUE(QTest::qWaitFor([submenu] { return submenu->isVisible(); })) << "the submenu did not open";
    for (QAction* item : submenu->actions())
      if (item->data().toInt() == command) {
        QTest::mouseClick(submenu, Qt::LeftButton, {}, submenu->actionGeometry(item).center());
        return;
      }
    ADD_FAILURE() << "no item of command " << command;
  }

  // The barcode counter placed with a click on the label, its start value typed on the wizard's
  // counter page, Finish.
  static void barcodeCounter(UserSteps& user, const TLPoint& at, const QString& start) {
    user.At(*frame(), QStringLiteral("Object > With a variable > Barcode, counter"),
            [](QWidget&) { chooseNestedMenuItem(kBarcodeCounterCommand); });
    dragOnLabel(user, at, at);
    user.In("TBarcodeWizard", [start](QWidget& window) {
      auto& wizard = static_cast<TVariableWizardWindow&>(window);
      auto* value = qobject_cast<QLineEdit*>(wizard.Control(kCounterStartValue));
      ASSERT_NE(value, nullptr);
      ASSERT_TRUE(value->isVisible()) << "the wizard did not open on the counter page";
      value->setFocus();
      value->selectAll();
      QTest::keyClicks(value, start);
      click(wizard.FinishButton());
    });
  }

  // Ctrl+P in the design window, the quantity typed in the print dialog, Print; the dialog opens
  // again for the next run, and Close ends the print.
  static void printWithCtrlP(UserSteps& user, int quantity) {
    user.At(*frame(), QStringLiteral("Ctrl+P"), [](QWidget&) {
      // The offscreen platform activates no window by itself after a dialog: the user's main
      // window is the active one, the design view has the keys.
      QApplication::setActiveWindow(frame());
      activeView()->setFocus();
      QTest::keyClick(activeView(), Qt::Key_P, Qt::ControlModifier);
    });
    printInTheDialog(user, quantity);
  }

  // What the page images the virtual printer wrote since the last look decode to, page by page.
  QStringList newlyPrinted() {
    const QStringList pages = printedpages::PageFiles(printerOutput());
    QStringList decoded;
    for (const QString& page : pages.mid(seen))
      decoded << printedpages::Symbols(page);
    seen = pages.size();
    return decoded;
  }

  qsizetype seen = 0;
};

// One counter, printed three times: what each run's pages read, and the value the label keeps
// beside it afterwards (empty: no file).
struct CounterKind {
  const char* name;
  // The counter keeps its last value beside the label: the flag automation sets (a variable's
  // DynamicValue), which no window offers.
  bool dynamic;
  std::array<const char*, 3> firstOfRun;
  const char* kept;
};

class CounterKinds : public CounterRuns, public ::testing::WithParamInterface<CounterKind> {};

// Five values from the first, as a page each.
QStringList FiveFrom(const char* first) {
  QStringList values;
  for (int value = QByteArray(first).toInt(); values.size() < 5; ++value)
    values << QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
  return values;
}

TEST_P(CounterKinds, PrintTwiceCloseReopenPrint) {
  REQUIRE_TOOL("zbarimg");
  const CounterKind& kind = GetParam();
  const QString path = documents(QStringLiteral("counter-%1.lbl").arg(QLatin1String(kind.name)));
  UserSteps user;
  newLabel(user);
  barcodeCounter(user, TLPoint(1000, 1000), QStringLiteral("0099"));
  if (kind.dynamic)
    user.At(*frame(), QStringLiteral("the counter keeps its last value"), [](QWidget&) {
      for (TVar* var : activeLabel()->GetVariables())
        if (var->IsPrompted() && var->IncrementType != 0)
          var->Set_bDynamicValue(true);
    });
  saveAs(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  newlyPrinted();

  printWithCtrlP(user, 5);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(newlyPrinted(), FiveFrom(kind.firstOfRun[0])) << "first run";
  printWithCtrlP(user, 5);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(newlyPrinted(), FiveFrom(kind.firstOfRun[1])) << "second run";
  EXPECT_FALSE(activeLabel()->GetDocument()->IsDirty()) << "printing changed the label";

  // Closed without a question, as nothing changed, and opened again.
  closeLabel(user);
  open(user, path);
  printWithCtrlP(user, 5);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(newlyPrinted(), FiveFrom(kind.firstOfRun[2])) << "after opening the label again";
  QFile kept(QFileInfo(path).dir().filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".dvv")));
  EXPECT_EQ(kept.open(QIODevice::ReadOnly) ? kept.readAll().split('\t').value(1) : QByteArray(), QByteArray(kind.kept));
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// The wizard's counter has a fixed start value: every run starts there again. The same counter
// keeping its last value goes on after it, also after the label was opened again.
INSTANTIATE_TEST_SUITE_P(Kinds, CounterKinds,
                         ::testing::Values(CounterKind{"FixedStart", false, {"0099", "0099", "0099"}, ""},
                                           CounterKind{"KeepsItsLastValue", true, {"0099", "0104", "0109"}, "0114"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys
