#pragma once
// The program started as `main` starts it on a display, here Qt's offscreen platform: the start-up
// scans of the command line, every window installed (InstallProgramWindows), the program's services
// and application object (RunningProgram) and its main window with the side bars. One start serves
// every test of the suite; the settings, the system folder and the labels folder are the suite's
// own. A journey drives the main window as a user does: its menus, its tool buttons, the design
// view with the mouse and the keyboard, and the windows these open with their own controls.

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "outside/bars/ui/CommandBars.h"
#include <QPushButton>
#include <algorithm>
#include "platform/CupsThread.h"
#include "platform/KeyState.h"
#include "printing/ui/voraClientWindow.h"
#include "shell/MainWindowPlacement.h"
#include "shell/ui/ProgramWindows.h"
#include "shell/StartUp.h"
#include "shell/TVoraBars.h"
#include "shell/ui/TSideBarWindow.h"
#include "shell/ui/TTextControlBar.h"
#include "shell/ui/TVoraFrame.h"
#include "shell/voraApp.h"
#include "storage/voraDocument.h"
#include "view/voraChild.h"
#include "dialogs/LabelSetupIds.h"
#include "outside/common/ui/TWizzard.h"
#include "outside/servers/ui/QuickPrintDialogForm.h"
#include "storage/voraDocManager.h"
#include "wizards/ui/TLabelWizardWindow.h"
#include "view/voraView.h"

#include "journeys/UserSteps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSpinBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace journeys {

class AssembledProgram : public ::testing::Test {
public:
  static void SetUpTestSuite() {
    home = std::make_unique<QTemporaryDir>();
    for (const auto& [variable, folder] : {std::pair{"TANDREL_USER_CONFIG_DIR", "user"},
                                           {"TANDREL_MACHINE_CONFIG_DIR", "machine"},
                                           {"TANDREL_STATE_DIR", "state"},
                                           {"TANDREL_DOCUMENTS_DIR", "documents"}}) {
      QDir().mkpath(home->filePath(QLatin1String(folder)));
      setenv(variable, QFile::encodeName(home->filePath(QLatin1String(folder))).constData(), 1);
    }
    // As `main` does on a display.
    ASSERT_FALSE(StartUp({}).has_value());
    InstallProgramWindows();
    // A user who left the main window at 800 x 600 in the screen's corner: the rows' clicks and
    // pictures are taken at that size, whatever the screen the tests run on.
    MainWindowPlacement::Save(QRect(0, 0, 800, 600), false, false);
    startProgram();
  }
  // The program's application object and main window, as `main` makes them.
  static void startProgram() {
    program = std::make_unique<RunningProgram>();
    ASSERT_NE(program->Application(), nullptr) << "the start failed";
    ASSERT_TRUE(program->Begin(true));
    ASSERT_NE(frame(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame()));
    // The command line is handled once the event loop runs: the frame takes the product's name.
    ASSERT_TRUE(QTest::qWaitFor([] { return frame()->windowTitle() == QLatin1String(voraApp::kProductName); }));
  }
  static void TearDownTestSuite() {
    endProgram();
    restoreEnvironment();
  }
  // The program and its home gone.
  static void endProgram() {
    program.reset();
    home.reset();
  }
  // The environment as before the suite, once no CUPS question the program stopped waiting for
  // still reads it.
  static void restoreEnvironment() {
    EXPECT_TRUE(QTest::qWaitFor(CupsThread::NoQuestionInProgress, 120'000)) << "a CUPS question never ended";
    for (const char* variable :
         {"TANDREL_USER_CONFIG_DIR", "TANDREL_MACHINE_CONFIG_DIR", "TANDREL_STATE_DIR", "TANDREL_DOCUMENTS_DIR"})
      unsetenv(variable);
  }

  // The program ended and started again, as a user quits it and starts it anew: its settings and
  // files stay. Every label is closed first.
  static void restartProgram() {
    program.reset();
    startProgram();
  }

  static voraApp& app() { return *program->Application(); }
  static TVoraFrame* frame() {
    AppMainWindow* window = program && program->Application() ? program->Application()->GetMainWindow() : nullptr;
    return window ? dynamic_cast<TVoraFrame*>(&window->Window()) : nullptr;
  }
  static QString documents(const QString& name) { return home->filePath(QStringLiteral("documents/") + name); }

  // The design window the user works in, and its label.
  static voraChild* activeChild() {
    return qobject_cast<voraChild*>(frame()->GetClientWindow().GetActiveChild());
  }
  static voraView* activeView() { return activeChild() ? activeChild()->GetDesignView() : nullptr; }
  static TLabel* activeLabel() { return activeView() ? activeView()->GetViewData().GetLabel() : nullptr; }

  // Clicks a button near its left edge, where a check box or radio button takes the click.
  static void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
  }

  // Clicks the button of the window whose text (without its mnemonic) is text.
  static void clickButtonText(QWidget& window, const char* text) {
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
      if (button->isVisible() && button->text().remove(QLatin1Char('&')) == QLatin1String(text)) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
        return;
      }
    ADD_FAILURE() << "no button \"" << text << "\" in " << window.metaObject()->className();
  }

  // Opens the menu of the menu bar that holds the command and clicks its item.
  static void chooseMenuItem(int command) {
    VoraMenuBar& bar = frame()->GetMenuBar();
    QMenu* menu = bar.MenuOf(command);
    ASSERT_NE(menu, nullptr) << "no menu holds command " << command;
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(menu->isVisible()) << "the menu did not open";
    for (QAction* item : menu->actions())
      if (item->data().toInt() == command) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        return;
      }
    ADD_FAILURE() << "no item of command " << command;
  }

  // A right-click on the label at the point, and the item of the pop-up menu that opens whose text
  // (without its mnemonic) is text.
  static void choosePopupItem(UserSteps& user, const TLPoint& at, const char* text) {
    user.At(*frame(), QStringLiteral("pop-up menu > %1").arg(QLatin1String(text)), [at, text](QWidget&) {
      QTest::mouseClick(activeView()->viewport(), Qt::RightButton, {}, onView(at));
      QMenu* menu = activeView()->GetContextMenu();
      ASSERT_NE(menu, nullptr) << "no pop-up menu opened";
      ASSERT_TRUE(menu->isVisible());
      for (QAction* item : menu->actions())
        if (item->text().remove(QLatin1Char('&')) == QLatin1String(text)) {
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
          return;
        }
      ADD_FAILURE() << "the pop-up menu has no item \"" << text << "\"";
      menu->hide();
    });
  }

  // --- What a user does in the main window ---

  // The virtual label printer the journeys print on, and where its pages go.
  static constexpr const char* kPrinter = "Tandrel Thermal 203";
  static constexpr int kPrinterDpi = 203;
  static QString printerOutput() { return home->filePath(QStringLiteral("state/printer-output")); }
  // The printer's dots of an area of the label (label units, 0.01 mm): the label begins at the
  // page's corner.
  static QRect onPage(const TLRect& area) {
    const auto dots = [](int32_t units) { return int(std::lround(units * double(kPrinterDpi) / 2540)); };
    return QRect(QPoint(dots(area.left), dots(area.top)), QPoint(dots(area.right) - 1, dots(area.bottom) - 1));
  }

  // File > New through the label set-up wizard: the virtual label printer and its page, Finish.
  static void newLabel(UserSteps& user) {
    user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
    user.In("TLabelWizardWindow", [](QWidget& window) {
      auto& wizard = static_cast<TLabelWizardWindow&>(window);
      chooseText(wizard.Control(labelsetup::kPrinterList), QLatin1String(kPrinter));
      click(wizard.FinishButton());
    });
    waitForView(user);
  }
  // Waits until a design window is active and the bars show its label, as the user sees them: the
  // text bar then has set the font new texts take from the label's printer.
  static void waitForView(UserSteps& user) {
    user.When(
        QStringLiteral("a design window with its bars"),
        []() -> QWidget* {
          voraView* view = activeView();
          return view && frame()->GetTextBar().GetCurrentView() == view ? view : nullptr;
        },
        [](QWidget&) {});
  }

  // Clicks the tool's button on the left side bar, or its item of the menu bar for a tool the bar
  // does not show. The bar's buttons take their states from the idle pass after a design window
  // opens: until then the button is grey and a click on it is lost, so the user waits for it.
  static void chooseTool(UserSteps& user, int command) {
    user.When(
        QStringLiteral("tool %1").arg(command),
        [command]() -> QWidget* {
          if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return nullptr;
          QWidget* button = frame()->GetSideBar(TSideBarWindow::Left)->GetBar()->ButtonOf(command);
          return !button ? frame() : button->isEnabled() ? button : nullptr;
        },
        [command](QWidget& target) {
          if (&target != frame())
            QTest::mouseClick(&target, Qt::LeftButton);
          else
            chooseMenuItem(command);
        });
  }
  // The design window's point of a label point (0.01 mm).
  static QPoint onView(const TLPoint& point) {
    const TPoint device = activeLabel()->GetScreenXY().LPtoDP(point);
    const TSize scrolled = activeView()->GetScrollerSize();
    return QPoint(device.x - scrolled.cx, device.y - scrolled.cy);
  }
  // A press on the label at from and a release at to (a click when they are the same).
  static void dragOnLabel(UserSteps& user, const TLPoint& from, const TLPoint& to) {
    user.At(*frame(), QStringLiteral("drag on the label"), [from, to](QWidget&) {
      QWidget* surface = activeView()->viewport();
      // The pointer is where the user presses and goes where the user moves it: the view reads it
      // after it moves it to the corner of a box it sizes.
      QCursor::setPos(surface->mapToGlobal(onView(from)));
      QTest::mousePress(surface, Qt::LeftButton, {}, onView(from));
      if (to.x != from.x || to.y != from.y) {
        // QTest moves without buttons; the view reads the held button from the event.
        const QPoint at = onView(to);
        QCursor::setPos(surface->mapToGlobal(at));
        QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(surface, &move);
      }
      QTest::mouseRelease(surface, Qt::LeftButton, {}, onView(to));
    });
  }

  // A double click on the label at the point.
  static void doubleClickOnLabel(UserSteps& user, const TLPoint& at) {
    user.At(*frame(), QStringLiteral("a double click on the label"), [at](QWidget&) {
      QTest::mouseDClick(activeView()->viewport(), Qt::LeftButton, {}, onView(at));
    });
  }

  // File > Save As: the name typed into the file dialog, Save.
  static void saveAs(UserSteps& user, const QString& path) {
    user.At(*frame(), QStringLiteral("File > Save As"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILESAVEAS); });
    typeFileName(user, path);
  }
  // File > Open: the name typed into the file dialog, Open.
  static void open(UserSteps& user, const QString& path) {
    user.At(*frame(), QStringLiteral("File > Open"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILEOPEN); });
    typeFileName(user, path);
    waitForView(user);
  }
  // The name typed into the file dialog (of the class given), and Return.
  static void typeFileName(UserSteps& user, const QString& path, const char* dialogClass = "LibraryFileDialog") {
    user.In(dialogClass, [path](QWidget& dialog) {
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setFocus();
      name->selectAll();
      QTest::keyClicks(name, path);
      QTest::keyClick(name, Qt::Key_Return);
    });
  }
  // File > Close of a label without changes.
  static void closeLabel(UserSteps& user) {
    user.At(*frame(), QStringLiteral("File > Close"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILECLOSE); });
    user.When(QStringLiteral("no design window"), [] { return activeView() ? nullptr : frame(); }, [](QWidget&) {});
  }
  // File > Close of the label, its changes (if any: then the close asks) not saved. The question
  // may come after the step's first look, so the step waits for either, whichever comes.
  static void closeUnsaved(UserSteps& user) {
    auto closing = std::make_shared<QPointer<QWidget>>();
    user.At(*frame(), QStringLiteral("File > Close"), [closing](QWidget&) {
      *closing = activeChild();
      chooseMenuItem(voraDocManager::CM_FILECLOSE);
    });
    user.When(
        QStringLiteral("the question, or the window gone"),
        [closing]() -> QWidget* {
          QWidget* modal = QApplication::activeModalWidget();
          if (qobject_cast<QMessageBox*>(modal))
            return modal;
          return !modal && closing->isNull() ? frame() : nullptr;
        },
        [](QWidget& window) {
          if (auto* box = qobject_cast<QMessageBox*>(&window))
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
    user.When(QStringLiteral("the window gone"), [closing] { return closing->isNull() ? frame() : nullptr; },
              [](QWidget&) {});
  }
  // Types the quantity in the print dialog and clicks Print; the dialog stays open.
  static void printFromTheDialog(UserSteps& user, int quantity) {
    user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"),
                                   [quantity](QuickPrintDialogForm& dialog) { printQuantity(dialog, quantity); });
  }
  // In the print dialog that File > Print or Ctrl+P opened: the quantity typed, Print, and Close once
  // the labels are out and the dialog opens again for the next run.
  static void printInTheDialog(UserSteps& user, int quantity) {
    printFromTheDialog(user, quantity);
    closeThePrintDialogAgain(user);
  }
  // In the print dialog: the quantity typed, then Print.
  static void printQuantity(QuickPrintDialogForm& dialog, int quantity) {
    dialog.QuantityBox()->setFocus();
    dialog.QuantityBox()->selectAll();
    QTest::keyClicks(dialog.QuantityBox(), QString::number(quantity));
    QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
  }
  // Once the labels are out the dialog opens again for the next run; Close ends the print.
  static void closeThePrintDialogAgain(UserSteps& user) {
    user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog again"),
                                   [](QuickPrintDialogForm& dialog) { clickButtonText(dialog, "Close"); });
  }
  static void answerBox(UserSteps& user, QMessageBox::StandardButton button) {
    user.In("MessageBox", [button](QWidget& window) {
      QAbstractButton* answer = static_cast<QMessageBox&>(window).button(button);
      ASSERT_NE(answer, nullptr);
      QTest::mouseClick(answer, Qt::LeftButton);
    });
  }

  // Opens the menu bar's menu that holds the sub-menu with the command, the sub-menu, and clicks
  // the command's item.
  static void chooseSubMenuItem(int command) {
    VoraMenuBar& bar = frame()->GetMenuBar();
    QMenu* sub = bar.MenuOf(command);
    ASSERT_NE(sub, nullptr) << "no menu holds command " << command;
    for (QAction* top : bar.actions()) {
      QMenu* menu = top->menu();
      if (!menu || !menu->actions().contains(sub->menuAction()))
        continue;
      QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(top).center());
      ASSERT_TRUE(menu->isVisible());
      menu->setActiveAction(sub->menuAction());
      ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }));
      for (QAction* item : sub->actions())
        if (item->data().toInt() == command) {
          QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(item).center());
          return;
        }
    }
    ADD_FAILURE() << "no menu of the bar opens the menu of command " << command;
  }

  // Answers the message box when one is asked, for a step after which the program may or may not
  // ask; goes on once no modal window is open, or another one is (a dialog that came back, which the
  // next step answers). A step that expects a question uses answerBox.
  static void answerIfAsked(UserSteps& user, QMessageBox::StandardButton button) {
    user.When(
        QStringLiteral("a question or none"),
        [] {
          QWidget* modal = QApplication::activeModalWidget();
          return modal ? modal : static_cast<QWidget*>(frame());
        },
        [button](QWidget& window) {
          if (auto* box = qobject_cast<QMessageBox*>(&window))
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
  }

  // A user who has made no object yet: no shape, picture or barcode has settings kept from an
  // earlier object (a barcode's height, a box's line, a shape's answer to the printer's question:
  // DE.DOB and its kin), so that a row makes what it makes whichever rows ran before it. The texts'
  // defaults stay: the text bar sets their font from the printer's fonts as the label opens.
  static void forgetNewObjectDefaults() {
    for (const TDeskTop::DefaultObjectKind kind : {TDeskTop::Rectangle, TDeskTop::Line, TDeskTop::Ellipse,
                                                   TDeskTop::InverseArea, TDeskTop::Picture, TDeskTop::Barcode})
      forgetDefaultsOf(kind);
  }
  // The settings a new object of the kind takes from the last one made, in memory and in its file.
  static void forgetDefaultsOf(TDeskTop::DefaultObjectKind kind) {
    QFile::remove(DeskTop.SystemFile(QLatin1String(TDeskTop::DefaultObjectFile(kind))));
    DeskTop.SetDefaultObjectBlock(kind, nullptr);
  }

  // Chooses the entry of a combo box with the keyboard, as a user steps through it.
  static void chooseText(QWidget* control, const QString& text) {
    auto* box = qobject_cast<QComboBox*>(control);
    ASSERT_NE(box, nullptr);
    box->setFocus();
    const int wanted = box->findText(text);
    ASSERT_GE(wanted, 0) << text.toStdString() << " is not offered";
    for (int step = 0; step < box->count() && box->currentIndex() != wanted; ++step)
      QTest::keyClick(box, wanted > box->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(box->currentIndex(), wanted);
  }

  static std::unique_ptr<QTemporaryDir> home;
  static std::unique_ptr<RunningProgram> program;
};

inline std::unique_ptr<QTemporaryDir> AssembledProgram::home;
inline std::unique_ptr<RunningProgram> AssembledProgram::program;

}  // namespace journeys
