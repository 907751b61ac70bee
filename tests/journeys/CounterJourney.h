#pragma once
// Journeys with a counter: the barcode counter placed through Object > With a variable > Barcode,
// counter, printed with Ctrl+P in the print dialog, and the pages the virtual printer wrote since
// the last look, decoded.

#include "journeys/PrintedJourney.h"

#include "dialogs/ui/TVarDialogWindow.h"
#include "objects/TBarcode.h"
#include "support/PrintedPages.h"
#include "support/ProgramRun.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"
#include "view/voraView.h"
#include "wizards/ui/TVariableWizardWindow.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace journeys {

// The menu command of Object > With a variable > Barcode, counter, and the counter page's start value.
constexpr int kBarcodeCounterCommand = 417;
constexpr int kCounterStartValue = 314;
// A point inside the barcode counter placed at (1000, 1000), clear of its selection handles.
const TLPoint kOnBarcode(1300, 1300);

// Count values from the first, as a page each.
inline QStringList ValuesFrom(const char* first, int count) {
  QStringList values;
  for (int value = QByteArray(first).toInt(); values.size() < count; ++value)
    values << QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
  return values;
}
inline QStringList FiveFrom(const char* first) { return ValuesFrom(first, 5); }

// The printer's numeric format, which counts; Code 128.
constexpr int kCountingFormat = 1002;
constexpr int kCode128 = 24;

class CounterRuns : public PrintedJourney {
public:
  // A counter that keeps its last value beside the label, stepping after every labels labels,
  // shown as a Code 128 barcode at top.
  static void addKeptCounter(TLabel& label, const QByteArray& name, const QByteArray& start, int labels, int32_t top) {
    auto* counter = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted(name));
    counter->FormatID = kCountingFormat;
    counter->Format = label.FindFormat(kCountingFormat);
    counter->DefaultType = TPromptVar::kDefaultValue;
    counter->bDynamicValue = true;
    counter->bValueRequired = false;
    counter->DefaultValue = TVoraContents(start);
    counter->IncrementType = 1;
    counter->Count = labels;
    counter->Length = static_cast<int>(start.size());
    auto* barcode = new TBarcode(&label, label.IncObjectCount(), 1000, top);
    barcode->Name = name;
    barcode->BarcodeData.Symbology = kCode128;
    label.AttachObject(barcode);
    ASSERT_EQ(barcode->SetVariable(counter->ID), 0);
    barcode->Update();
  }
  // What the label keeps beside it (its .dvv), or "(none)".
  static QByteArray keptBeside(const QString& label) {
    QFile file(QFileInfo(label).dir().filePath(QFileInfo(label).completeBaseName() + QStringLiteral(".dvv")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
  }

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
    pressCtrlP(user);
    printInTheDialog(user, quantity);
  }
  static void pressCtrlP(UserSteps& user) {
    user.At(*frame(), QStringLiteral("Ctrl+P"), [](QWidget&) {
      // The offscreen platform activates no window by itself after a dialog: the user's main
      // window is the active one, the design view has the keys.
      QApplication::setActiveWindow(frame());
      activeView()->setFocus();
      QTest::keyClick(activeView(), Qt::Key_P, Qt::ControlModifier);
    });
  }

  // The object at the point clicked, then Object > Variable...: the variable dialog opens on its
  // variable, and act works in it.
  static void editVariableAt(UserSteps& user, const TLPoint& at, std::function<void(TVarDialogWindow&)> act) {
    dragOnLabel(user, at, at);
    user.At(*frame(), QStringLiteral("Object > Variable..."),
            [](QWidget&) { chooseMenuItem(voraView::CmObjectVariableEditId); });
    user.InA<TVarDialogWindow>(QStringLiteral("the variable dialog"), std::move(act));
  }
  // A new label with the barcode counter from 0099, its variable dialog's dynamic-value box ticked:
  // it keeps its last value beside the label.
  static void dynamicCounter(UserSteps& user) {
    newLabel(user);
    barcodeCounter(user, TLPoint(1000, 1000), QStringLiteral("0099"));
    editVariableAt(user, kOnBarcode, [](TVarDialogWindow& dialog) {
      tick(dialog, "DynamicValueBox");
      confirm(dialog);
    });
  }
  // In the variable dialog: the page that holds the field shown by a click on its tab, and the
  // field.
  template <class Control>
  static Control* fieldOn(TVarDialogWindow& dialog, const char* name) {
    Control* control = dialog.Field<Control>(name);
    EXPECT_NE(control, nullptr) << name;
    if (!control)
      return nullptr;
    QTabWidget* pages = dialog.Pages();
    for (int page = 0; page < pages->count(); ++page)
      if (pages->widget(page)->isAncestorOf(control) && pages->currentIndex() != page)
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
    return control;
  }
  // Types the text into the field, over what it held.
  static void typeField(TVarDialogWindow& dialog, const char* name, const QString& text) {
    QWidget* control = fieldOn<QWidget>(dialog, name);
    ASSERT_NE(control, nullptr);
    control->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
      edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
      spin->selectAll();
    QTest::keyClicks(control, text);
  }
  // Ticks a box or chooses a choice of the dialog.
  static void tick(TVarDialogWindow& dialog, const char* name) {
    QAbstractButton* button = fieldOn<QAbstractButton>(dialog, name);
    ASSERT_NE(button, nullptr);
    if (!button->isChecked())
      click(button);
    EXPECT_TRUE(button->isChecked()) << name;
  }
  static void confirm(TVarDialogWindow& dialog) { clickButtonText(dialog, "OK"); }

  // In the print dialog: the value of the row typed over, as a user double-clicks its cell, types and
  // presses Return.
  static void typeValue(QuickPrintDialogForm& dialog, int row, const QString& text) {
    // The offscreen platform activates no window by itself after a message box.
    QApplication::setActiveWindow(&dialog);
    QTableWidget* table = dialog.VariableTable();
    const QPoint cell = table->visualItemRect(table->item(row, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, cell);
    (void)QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }, 2000);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the value's cell did not open for editing";
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
  }
  // The row's caption and value as the print dialog shows them.
  static QStringList row(QuickPrintDialogForm& dialog, int row) {
    QTableWidget* table = dialog.VariableTable();
    return {table->item(row, 0)->text(), table->item(row, 1)->text()};
  }

  // "tandrel -x" of a job file of the lines (the file named in the documents folder), printing into
  // the state folder of that name: the pages it printed, decoded. A run that fails fails the step.
  static QStringList jobPrints(const QString& jobName, const QStringList& lines, const QString& stateName) {
    const QString job = documents(jobName);
    QFile file(job);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    file.close();
    const QString state = home->filePath(stateName);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
    const ProgramRun run = RunProgram({QStringLiteral("-x"), job}, environment);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    QStringList decoded;
    for (const QString& page : printedpages::PageFiles(state + QStringLiteral("/printer-output")))
      decoded << printedpages::Symbols(page);
    return decoded;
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

}  // namespace journeys
