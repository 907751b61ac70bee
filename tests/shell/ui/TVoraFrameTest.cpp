// The main window (TVoraFrame) over the real application object on Qt's offscreen platform: a label
// file opened into it, its menus, side bars and status bar, the view's grabbed pixels, a drag that
// moves the box and a save that keeps it, printing through the scripted quick-print dialog, the idle
// enabling of the bars' buttons, the help keys, the recent files and the job label's binding.
#include "shell/ui/TVoraFrame.h"

#include "core/Globals.h"
#include "core/HelpUtilities.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "dialogs/TVoraStatusBar.h"
#include "dialogs/ui/TVoraStatusBarWindow.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TRectangle.h"
#include "outside/bars/ToolbarLibrary.h"
#include "outside/bars/ui/BarsMessage.h"
#include "outside/bars/ui/CommandBars.h"
#include "outside/checkdigit/TAlgo.h"
#include "outside/servers/QuickPrintDialogServer.h"
#include "platform/KeyState.h"
#include "platform/ShippedData.h"
#include "platform/TScroller.h"
#include "platform/TXOwl.h"
#include "printing/ui/voraClientWindow.h"
#include "shell/TVoraBars.h"
#include "shell/ui/TSideBarWindow.h"
#include "shell/voraApp.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/MainFrameFixture.h"
#include "support/LabelPrinter.h"
#include "support/PostedCommands.h"
#include "support/ReadOnlyPath.h"
#include "support/ShippedLabelPrinters.h"
#include "text/TText.h"
#include "variables/TVar.h"
#include "view/voraChild.h"
#include "view/voraView.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using mainframe::kPrinter;
using MainFrame = mainframe::MainFrameFixture;

TEST_F(MainFrame, OpensALabelMaximisedInTheWindowListWithItsBarsAndView) {
  voraDocument& document = open(writeLabel(QStringLiteral("a.lbl")));
  voraChild* child = activeChild();
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->isMaximized());
  ASSERT_EQ(ToolbarLibrary().WindowList().size(), 1u);
  EXPECT_EQ(ToolbarLibrary().WindowList()[0].title, document.GetTitle());
  EXPECT_EQ(ToolbarLibrary().ActiveChild(), child->GetFrameHandle());
  // Menus, side bars and hints come from the language module.
  QStringList menus;
  for (const QAction* action : frame->GetMenuBar().actions())
    menus << action->text();
  EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&Object", "&Database", "&Options", "&Window", "&Help"}));
  TSideBarWindow* top = frame->GetSideBar(TSideBarWindow::Top);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->isVisible());
  ASSERT_NE(top->GetBar()->ButtonOf(24331), nullptr);
  EXPECT_EQ(top->GetBar()->ButtonOf(24331)->toolTip(), QStringLiteral("New label"));
  EXPECT_FALSE(frame->GetSideBar(TSideBarWindow::Right)->isVisible()) << "no layout for the right side";
  EXPECT_EQ(frame->GetHintText(24331, 0), QStringLiteral("Creates a new label"));
  // The window menu lists the child, checked as the active one.
  const QList<QAction*> windows = frame->GetMenuBar().WindowMenu()->actions();
  ASSERT_FALSE(windows.isEmpty());
  EXPECT_TRUE(windows.constLast()->text().endsWith(document.GetTitle()));
  EXPECT_TRUE(windows.constLast()->isChecked());
  EXPECT_FALSE(StatusBar->GetPane(TVoraStatusBar::PanePrinter).isEmpty());

  // The box's edges and the text are drawn where the label has them.
  const QImage shown = plainView().viewport()->grab().toImage();
  EXPECT_LT(qGray(shown.pixel(100, 150)), 128) << "the box's left edge";
  EXPECT_LT(qGray(shown.pixel(200, 100)), 128) << "the box's top edge";
  EXPECT_GT(qGray(shown.pixel(200, 150)), 128) << "inside the box";
  int inked = 0;
  for (int y = 300; y < 330; ++y)
    for (int x = 100; x < 160; ++x)
      inked += qGray(shown.pixel(x, y)) < 128;
  EXPECT_GT(inked, 20) << "the text";
}

// The frame loads the module the preferences name, whatever the length of its name; a missing
// one stops the frame.
// The label shipped for `make run` and the README's picture opens with its objects.
TEST_F(MainFrame, TheShippedSampleLabelOpensWithItsObjects) {
  voraDocument& document = open(ShippedData::folder() + QStringLiteral("/labels/sample.lbl"));
  TLabel& label = *document.GetLabel();
  EXPECT_TRUE(label.GetPrinter().GetSetup().GetDeviceName().startsWith(QString::fromLatin1(kPrinter)));
  EXPECT_EQ(std::pair(label.GetWidth(), label.GetHeight()), std::pair(10000, 15000));
  for (const auto& [name, kind] : {std::pair{"Frame", TObject::KindRectangle}, std::pair{"Sender", TObject::KindText},
                                   std::pair{"Customer", TObject::KindText}, std::pair{"Number", TObject::KindText},
                                   std::pair{"Parcel", TObject::KindBarcode}}) {
    const TObject* object = named(label, name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_EQ(object->Kind, kind) << name;
  }
  // The README's example fills Customer; the parcel counter is printed as a number and a barcode.
  for (const auto& [object, variable] : {std::pair{"Customer", "Customer"}, std::pair{"Number", "Parcel"}, std::pair{"Parcel", "Parcel"}}) {
    ASSERT_NE(named(label, object)->GetVariable(), nullptr) << object;
    EXPECT_EQ(named(label, object)->GetVariable()->LongName, QByteArray(variable)) << object;
  }
}

TEST_F(MainFrame, AMissingLanguageModuleStopsTheFrame) {
  const QScopedValueRollback module(DeskTop.sLanguageModule, QStringLiteral("NOSUCHMODULE32.DLL"));
  try {
    TVoraFrame second(*application, QStringLiteral("tandrel"));
    ADD_FAILURE() << "a frame without its language module";
  } catch (const TXOwl& error) {
    EXPECT_EQ(error.Text(), QStringLiteral("Error loading language resources!"));
  }
  EXPECT_EQ(application->GetMainWindow(), frame.get()) << "the first frame stays the main window";
}

// A second label opens maximised while the first is; with the first in normal state, normal.
TEST_F(MainFrame, ASecondLabelFollowsTheFirstWindowsState) {
  open(writeLabel(QStringLiteral("a.lbl")));
  open(writeLabel(QStringLiteral("b.lbl")));
  EXPECT_TRUE(activeChild()->isMaximized());
  EXPECT_EQ(application->GetChildCount(), 2);
  activeChild()->showNormal();
  open(writeLabel(QStringLiteral("c.lbl")));
  EXPECT_FALSE(activeChild()->isMaximized());
  EXPECT_EQ(ToolbarLibrary().WindowList().size(), 3u);
}

TEST_F(MainFrame, ADragMovesTheBoxAndSaveKeepsIt) {
  const QString path = writeLabel(QStringLiteral("a.lbl"));
  voraDocument& document = open(path);
  QWidget* surface = plainView().viewport();
  const QPoint edge(101, 150), inside(200, 150), moved(250, 180);
  QTest::mouseClick(surface, Qt::LeftButton, {}, edge);
  QTest::mousePress(surface, Qt::LeftButton, {}, inside);
  QCursor::setPos(surface->mapToGlobal(moved));
  QMouseEvent move(QEvent::MouseMove, moved, surface->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(surface, &move);
  QTest::mouseRelease(surface, Qt::LeftButton, {}, moved);
  TLabel& label = *document.GetLabel();
  EXPECT_EQ(named(label, "Box")->GetRect(), TLRect(1500, 1300, 3500, 2300));
  EXPECT_TRUE(document.IsDirty());
  EXPECT_EQ(StatusBar->GetPane(TVoraStatusBar::PaneModified), QStringLiteral("*"));

  ASSERT_TRUE(frame->EvCommand(voraDocManager::CM_FILESAVE));
  EXPECT_FALSE(document.IsDirty());
  ASSERT_TRUE(frame->EvCommand(voraDocManager::CM_FILECLOSE));
  QApplication::processEvents();
  EXPECT_TRUE(application->GetDocManager()->GetDocuments().empty());
  EXPECT_TRUE(ToolbarLibrary().WindowList().empty());
  voraDocument& again = open(path);
  EXPECT_EQ(named(*again.GetLabel(), "Box")->GetRect(), TLRect(1500, 1300, 3500, 2300));
}

TEST_F(MainFrame, PrintReachesTheQuickPrintDialogWhoseAnswerPrints) {
  open(writeLabel(QStringLiteral("a.lbl")));
  const QString output = qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/shipped-printer-output");
  const int before = int(EscapeLogLines(output).filter(QStringLiteral("EndDoc")).size());
  int dialogs = 0;
  QuickPrintDialogServer::SetDialog([&dialogs](HWND, QuickPrintRequest&) {
    return ++dialogs == 1 ? voraClient::kQuickPrint : 0;
  });
  ASSERT_NE(frame->GetClientWindow().ActiveDesignView(), nullptr);
  EXPECT_TRUE(frame->EvCommand(voraView::CmFilePrintId));
  QuickPrintDialogServer::SetDialog({});
  EXPECT_EQ(dialogs, 2) << "the dialog opens again after printing until it is closed";
  EXPECT_EQ(int(EscapeLogLines(output).filter(QStringLiteral("EndDoc")).size()), before + 1);
}

// The states reach the bars on every second idle call with count 0, only when one changed and
// never while errors are silent. The frame's own idle timer is stopped so the test makes every call.
TEST_F(MainFrame, IdleEnablingPushesChangedStatesOnEverySecondCall) {
  frame->findChild<QTimer*>(QStringLiteral("IdleTimer"))->stop();
  int pushes = 0;
  const int listener = ToolbarLibrary().AddListener([&pushes] { ++pushes; });
  const auto calls = [&](std::initializer_list<long> counts, bool silent) {
    pushes = 0;
    bSilentError = silent;
    for (const long count : counts)
      frame->IdleAction(count);
    bSilentError = false;
    return pushes;
  };
  // Every state starts as changed: one of two calls pushes them.
  frame->MarkCommandStatesChanged();
  EXPECT_EQ(calls({0}, false) + calls({0}, false), 1);
  EXPECT_EQ(calls({1, 1, 1}, false), 0) << "calls with a count";
  EXPECT_EQ(calls({0, 0, 0, 0}, true), 0) << "silent";
  EXPECT_EQ(calls({0, 0}, false), 0) << "nothing changed";
  // No document: save is off, new is on; the library took the states and cleared Changed.
  EXPECT_FALSE(ToolbarLibrary().StateOf(voraDocManager::CM_FILESAVE).enabled);
  EXPECT_TRUE(ToolbarLibrary().StateOf(voraDocManager::CM_FILENEW).enabled);
  for (const TExBarEnablerData& state : frame->GetCommandStates())
    EXPECT_EQ(state.Changed, 0) << state.Id;

  open(writeLabel(QStringLiteral("a.lbl")));
  // A silent run pushes nothing, however the states changed.
  DeskTop.bSilent = true;
  EXPECT_EQ(calls({0, 0}, false), 0) << "silent run";
  DeskTop.bSilent = false;
  // The states, and with them the side bars' print layout and zoom of the new label, are pushed once.
  EXPECT_GE(calls({0, 0}, false), 1);
  EXPECT_EQ(calls({0, 0}, false), 0) << "nothing changed";
  EXPECT_TRUE(ToolbarLibrary().StateOf(voraDocManager::CM_FILESAVEAS).enabled);
  EXPECT_TRUE(ToolbarLibrary().StateOf(voraView::CmObjectBoxId).enabled);
  // The print client's commands answer through its own table: print and preview are on.
  EXPECT_TRUE(ToolbarLibrary().StateOf(voraClient::CmFilePrintId).enabled);
  EXPECT_TRUE(ToolbarLibrary().StateOf(voraClient::CmFilePrintPreviewId).enabled);
  // A view command without an enabler of its own is on while the view is there.
  EXPECT_TRUE(ToolbarLibrary().StateOf(voraView::CmZoomInId).enabled);
  ToolbarLibrary().RemoveListener(listener);
}

// Shift+F1 and then a command shows the command's help and does not run it; Escape ends the mode.
TEST_F(MainFrame, ContextHelpShowsTheCommandsHelpInsteadOfRunningIt) {
  QTest::keyClick(frame.get(), Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_TRUE(application->IsContextHelp());
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
  EXPECT_TRUE(frame->EvCommand(voraDocManager::CM_FILENEW));
  EXPECT_TRUE(application->GetDocManager()->GetDocuments().empty()) << "the command did not run";
  EXPECT_FALSE(application->IsContextHelp());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  for (const TExBarEnablerData& state : frame->GetCommandStates())
    EXPECT_EQ(state.Changed, 1) << state.Id;

  QTest::keyClick(frame.get(), Qt::Key_F1, Qt::ShiftModifier);
  QTest::keyClick(frame.get(), Qt::Key_Escape);
  EXPECT_FALSE(application->IsContextHelp());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // F1 on a highlighted menu item chooses it in help mode.
  QMenu* help = frame->GetMenuBar().MenuOf(voraApp::kHelpAboutCommand);
  ASSERT_NE(help, nullptr);
  help->popup(QPoint(0, 0));
  help->setActiveAction(help->actions().constLast());
  QTest::keyClick(help, Qt::Key_F1);
  EXPECT_TRUE(tfF1Pressed);
  QApplication::processEvents();
  EXPECT_FALSE(tfF1Pressed) << "the about command showed its help";
}

TEST_F(MainFrame, ARecentFileGoneIsReportedAndLeavesTheListAnOpenOneIsActivated) {
  const QString first = writeLabel(QStringLiteral("a.lbl"));
  const QString second = writeLabel(QStringLiteral("b.lbl"));
  open(first);
  voraChild* firstChild = activeChild();
  open(second);
  application->SaveMenuChoice(second);
  application->SaveMenuChoice(first);
  ASSERT_NE(activeChild(), firstChild);
  application->CmRecentFile(0, 0);
  EXPECT_EQ(activeChild(), firstChild);
  EXPECT_EQ(application->GetDocManager()->GetDocuments().size(), 2u) << "nothing opened again";

  const QString gone = folder.filePath(QStringLiteral("gone.lbl"));
  application->SaveMenuChoice(gone);
  application->CmRecentFile(0, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, 32504);
  EXPECT_EQ(std::count(ToolbarLibrary().RecentFiles().begin(), ToolbarLibrary().RecentFiles().end(), gone), 0);
}

// The menu bar's lists reach the application: a window chosen is activated, a recent file chosen
// opens; hidden commands leave their menus.
TEST_F(MainFrame, TheMenusListsActivateWindowsAndOpenRecentFiles) {
  const QString first = writeLabel(QStringLiteral("a.lbl"));
  const QString second = writeLabel(QStringLiteral("b.lbl"));
  open(first);
  voraChild* firstChild = activeChild();
  open(second);
  const QList<QAction*> windows = frame->GetMenuBar().WindowMenu()->actions();
  const auto entry = std::find_if(windows.begin(), windows.end(), [](const QAction* action) {
    return action->text().startsWith(QStringLiteral("&1 "));
  });
  ASSERT_NE(entry, windows.end());
  (*entry)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(activeChild(), firstChild);

  application->GetDocManager()->DeleteDoc(application->GetDocManager()->FindDocument(second));
  application->SaveMenuChoice(second);
  const QList<QAction*> files = frame->GetMenuBar().FileMenu()->actions();
  const auto recent = std::find_if(files.begin(), files.end(), [&second](const QAction* action) {
    return action->text() == QStringLiteral("&1 ") + second;
  });
  ASSERT_NE(recent, files.end());
  (*recent)->trigger();
  QApplication::processEvents();
  ASSERT_NE(application->GetDocManager()->FindDocument(second), nullptr);
  EXPECT_EQ(activeChild()->windowTitle(), application->GetDocManager()->FindDocument(second)->GetTitle());

  const int hidden[] = {voraDocManager::CM_FILESAVEAS};
  VoraBars.HideCommands(hidden, 1);
  QMenu* fileMenu = frame->GetMenuBar().MenuOf(voraDocManager::CM_FILESAVEAS);
  ASSERT_NE(fileMenu, nullptr);
  for (const QAction* action : fileMenu->actions())
    if (action->data().toInt() == voraDocManager::CM_FILESAVEAS)
      EXPECT_FALSE(action->isVisible());
}

TEST_F(MainFrame, AReadOnlyRecentFileOpensReadOnly) {
  const QString path = writeLabel(QStringLiteral("a.lbl"));
  const ReadOnlyPath locked(path);
  application->SaveMenuChoice(path);
  application->CmRecentFile(0, 0);
  ASSERT_EQ(application->GetDocManager()->GetDocuments().size(), 1u);
  auto& document = dynamic_cast<voraDocument&>(*application->GetDocManager()->GetDocuments().front());
  EXPECT_TRUE(document.IsReadOnly());
  EXPECT_FALSE(application->GetDocManager()->IsReadOnlyOpen());
}

// The job binding goes with the job label's own window, also when the label has no file.
TEST_F(MainFrame, ClosingTheJobLabelsWindowClearsTheJobBinding) {
  KeyState::SetShiftHeld(true);
  application->GetDocManager()->CmFileNew();
  KeyState::SetShiftHeld(std::nullopt);
  ASSERT_EQ(application->GetDocManager()->GetDocuments().size(), 1u);
  TDocument* job = application->GetDocManager()->GetDocuments().front().get();
  application->SetJobDocument(job, true);
  open(writeLabel(QStringLiteral("other.lbl")));
  application->GetDocManager()->DeleteDoc(application->GetDocManager()->GetCurrentDoc());
  EXPECT_EQ(application->GetJobDocument(), job) << "another label closed";
  application->GetDocManager()->DeleteDoc(job);
  EXPECT_EQ(application->GetJobDocument(), nullptr);
  EXPECT_EQ(application->GetChildCount(), 0);
}

// A side bar's new thickness sizes its side: width on the left, height at the bottom.
TEST_F(MainFrame, ASideBarsThicknessSizesItsSide) {
  for (const auto& [side, across] : {std::pair{TSideBarWindow::Left, true}, std::pair{TSideBarWindow::Bottom, false}}) {
    TSideBarWindow* bar = frame->GetSideBar(side);
    bar->show();
    BarsMessage::Post(bar, BarsMessage::kUpdateBarSize, 120);
    QApplication::processEvents();
    EXPECT_EQ(across ? bar->width() : bar->height(), 120) << side;
  }
}

TEST_F(MainFrame, DoubleClicksOnTheStatusBarsPanesPostTheirCommandsToTheFrame) {
  PostedCommands posted(*frame);
  TVoraStatusBarWindow& status = frame->GetStatusBarWindow();
  QTest::mouseDClick(status.PaneLabel(TVoraStatusBar::PanePrinter), Qt::LeftButton, Qt::ControlModifier);
  QTest::mouseDClick(status.PaneLabel(TVoraStatusBar::PanePrinter), Qt::LeftButton);
  QTest::mouseDClick(status.PaneLabel(TVoraStatusBar::PaneForm), Qt::LeftButton);
  QTest::mouseDClick(status.PaneLabel(TVoraStatusBar::PanePosition), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(posted.commands, (QList<int>{TVoraStatusBar::kPrintSetupCommand, TVoraStatusBar::kPrinterPropertiesCommand,
                                         TVoraStatusBar::kFormCommand}));
}

// The application's commands in the File menu reach the application: the import without any
// converter tells the user so, and the check-digit item opens the algorithm dialog.
TEST_F(MainFrame, TheApplicationsCommandsOfTheFileMenuReachTheApplication) {
  const auto choose = [this](int command) {
    QMenu* menu = frame->GetMenuBar().MenuOf(command);
    ASSERT_NE(menu, nullptr) << command;
    for (QAction* action : menu->actions())
      if (action->data().toInt() == command)
        action->trigger();
    QApplication::processEvents();
  };
  const QScopedValueRollback<int> filters(DeskTop.nFilters, 0);
  choose(voraApp::kImportCommand);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, voraApp::kNoConverters);
  EXPECT_EQ(reports[0].message, "No label converter is installed.");

  std::unique_ptr<TAlgo> kept = std::exchange(Algo, std::make_unique<TAlgo>());
  int shown = 0;
  TAlgo::SetAlgorithmDialog([&shown](HWND, const TAlgo&, int selected) { shown += selected == -1; });
  choose(voraApp::kAlgosCommand);
  EXPECT_EQ(shown, 1);
  TAlgo::SetAlgorithmDialog({});
  Algo = std::move(kept);
}

// Clearing the printer cache has every label shown re-bind its printer, which takes up the new zoom
// each was asked for.
TEST_F(MainFrame, ClearingThePrinterCacheRebindsEveryLabelShown) {
  std::vector<TLabel*> labels;
  for (const char* name : {"a.lbl", "b.lbl"}) {
    labels.push_back(open(writeLabel(QString::fromLatin1(name))).GetLabel());
    labels.back()->RequestNewZoom();
  }
  EXPECT_TRUE(frame->EvCommand(voraApp::kClearPrinterCacheCommand));
  for (const TLabel* label : labels)
    EXPECT_FALSE(label->IsNewZoomRequested());
}

}  // namespace
