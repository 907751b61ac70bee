// The main window (TVoraFrame) over the real application object on Qt's offscreen platform: a label
// file opened into it, its menus, side bars and status bar, the view's grabbed pixels, a drag that
// moves the box and a save that keeps it, printing through the scripted quick-print dialog, the idle
// enabling of the bars' buttons, the help keys, the recent files and the job label's binding.
#include "shell/ui/TVoraFrame.h"

#include "core/Globals.h"
#include "core/OutsideServerSettings.h"
#include "core/StockManagerProxy.h"
#include "core/HelpUtilities.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "dialogs/TVoraStatusBar.h"
#include "dialogs/ui/TBitmapOpenDialogWindow.h"
#include "dialogs/ui/TVoraStatusBarWindow.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "outside/barcode/TBarServerBase.h"
#include "objects/TRectangle.h"
#include "outside/bars/ToolbarLibrary.h"
#include "outside/bars/ui/BarcodeList.h"
#include "outside/bars/ui/BarsMessage.h"
#include "outside/bars/ui/ColorBar.h"
#include "outside/bars/ui/CommandBars.h"
#include "outside/checkdigit/TAlgo.h"
#include "outside/image/ui/PictureFileDialog.h"
#include "objects/TGraphics.h"
#include "outside/servers/QuickPrintDialogServer.h"
#include "outside/servers/StockManagerServer.h"
#include "outside/common/DialogHelp.h"
#include "outside/common/ui/THelpDialog.h"
#include "outside/vprint/ui/AbortWindow.h"
#include "outside/servers/ui/StockManagerWindow.h"
#include "platform/InProcessHost.h"
#include "platform/IniFile.h"
#include "platform/KeyState.h"
#include "platform/ShippedData.h"
#include "platform/TScroller.h"
#include "platform/TXOwl.h"
#include "printer/TVoraPrinter.h"
#include "printing/ui/TSimulateDialog.h"
#include "printing/ui/voraClientWindow.h"
#include "shell/TVoraBars.h"
#include "view/ViewToolbars.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/TSideBarWindow.h"
#include "shell/voraApp.h"
#include "storage/voraDocument.h"
#include "support/ClipArtFolder.h"
#include "support/ErrorServerSandbox.h"
#include "support/MainFrameFixture.h"
#include "support/LabelPrinter.h"
#include "support/ModalAnswer.h"
#include "support/PostedCommands.h"
#include "support/ReadOnlyPath.h"
#include "support/ShippedLabelPrinters.h"
#include "text/TText.h"
#include "variables/TVar.h"
#include "view/voraChild.h"
#include "view/voraView.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QTextBrowser>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include <map>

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
  EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&Object", "&Database", "O&ptions", "&Window", "&Help"}));
  TSideBarWindow* top = frame->GetSideBar(TSideBarWindow::Top);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->isVisible());
  ASSERT_NE(top->GetBar()->ButtonOf(24331), nullptr);
  EXPECT_EQ(top->GetBar()->ButtonOf(24331)->toolTip(), QStringLiteral("New label"));
  // The right side holds the barcode list and the colour bar.
  TSideBarWindow* right = frame->GetSideBar(TSideBarWindow::Right);
  EXPECT_TRUE(right->isVisible());
  EXPECT_NE(right->findChild<BarcodeList*>(), nullptr);
  EXPECT_NE(right->findChild<ColorBar*>(), nullptr);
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
// The design views reach the side bars while the main window lives; the views that go with it take
// their window-list entries before the bars are let go.
TEST_F(MainFrame, TheDesignViewsReachTheSideBarsWhileTheFrameLives) {
  ASSERT_NE(InstalledToolbars(), nullptr);
  open(writeLabel(QStringLiteral("a.lbl")));
  ASSERT_EQ(ToolbarLibrary().WindowList().size(), 1u);
  frame.reset();
  EXPECT_EQ(InstalledToolbars(), nullptr);
  EXPECT_TRUE(ToolbarLibrary().WindowList().empty());
}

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

// The states reach the bars only when one changed and never while errors are silent. The frame's
// own schedule is held so the test makes every call.
TEST_F(MainFrame, EnablingPushesOnlyChangedStates) {
  frame->HoldCommandEnabling(true);
  int pushes = 0;
  const int listener = ToolbarLibrary().AddListener([&pushes] { ++pushes; });
  const auto calls = [&](int count, bool silent) {
    pushes = 0;
    bSilentError = silent;
    for (int i = 0; i < count; ++i)
      frame->EnableCommands();
    bSilentError = false;
    return pushes;
  };
  // Every state marked as changed: a silent call pushes nothing, the next one pushes them all once.
  frame->MarkCommandStatesChanged();
  EXPECT_EQ(calls(4, true), 0) << "silent";
  EXPECT_EQ(calls(1, false), 1);
  EXPECT_EQ(calls(2, false), 0) << "nothing changed";
  // No document: save is off, new is on; the library took the states and cleared Changed.
  EXPECT_FALSE(ToolbarLibrary().StateOf(voraDocManager::CM_FILESAVE).enabled);
  EXPECT_TRUE(ToolbarLibrary().StateOf(voraDocManager::CM_FILENEW).enabled);
  for (const TExBarEnablerData& state : frame->GetCommandStates())
    EXPECT_EQ(state.Changed, 0) << state.Id;

  open(writeLabel(QStringLiteral("a.lbl")));
  // A silent run pushes nothing, however the states changed.
  DeskTop.bSilent = true;
  EXPECT_EQ(calls(2, false), 0) << "silent run";
  DeskTop.bSilent = false;
  // The states, and with them the side bars' print layout and zoom of the new label, are pushed once.
  EXPECT_GE(calls(1, false), 1);
  EXPECT_EQ(calls(2, false), 0) << "nothing changed";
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
    if (action->data().toInt() == voraDocManager::CM_FILESAVEAS) {
      EXPECT_FALSE(action->isVisible());
    }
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

// Before the session ends the frame leaves a copy of each open label for the next start, and lets
// the session end.
TEST_F(MainFrame, TheSessionsEndLeavesRestartCopiesOfTheOpenLabels) {
  // The record goes to a system folder of the test's own: a file in the process's system folder
  // would keep the programs that later tests start from filling it.
  QTemporaryDir system;
  qputenv("TANDREL_SYSTEM_DIR", QFile::encodeName(system.path()));
  const auto restore = qScopeGuard([] { qunsetenv("TANDREL_SYSTEM_DIR"); });
  const QString path = writeLabel(QStringLiteral("kept.lbl"));
  open(path).SetDirty(true);
  EXPECT_TRUE(frame->SessionQueryEndProcedure());
  const IniFile ini(voraApp::RestartFilePath());
  EXPECT_EQ(ini.value("GENERAL", "WasRMClosed"), "1");
  EXPECT_EQ(ini.value("FILES", "FileOrig1"), QFile::encodeName(path));
  EXPECT_EQ(ini.value("FILES", "FileDirty1"), "1");
  EXPECT_TRUE(QFile::exists(QFile::decodeName(ini.value("FILES", "FileTemp1"))));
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
  const QScopedValueRollback<int> filters(DeskTop.nFilters, 0);
  chooseMenuCommand(voraApp::kImportCommand);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, voraApp::kNoConverters);
  EXPECT_EQ(reports[0].message, "No label converter is installed.");

  std::unique_ptr<TAlgo> kept = std::exchange(Algo, std::make_unique<TAlgo>());
  int shown = 0;
  TAlgo::SetAlgorithmDialog([&shown](HWND, const TAlgo&, int selected) { shown += selected == -1; });
  chooseMenuCommand(voraApp::kAlgosCommand);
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

// A new stock database starts with the shipped stocks, which the management window lists; closing
// it over a label that names no stock says nothing.
TEST_F(MainFrame, StockManagementListsTheShippedStocksAndClosesWithoutAWord) {
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
  ReleaseStockManager();
  const QScopedValueRollback<QString> systemDir(ServerSettings().systemDir, ShippedData::systemFolder());
  StockManagerServer::SetManageWindow([](HWND, StockManagerServer& server) {
    StockManagerWindow window(server, nullptr);
    window.exec();
    return qint32(0);
  });
  open(writeLabel(QStringLiteral("a.lbl")));
  QStringList types, names;
  ModalAnswer close("StockManagerWindow", [&](QWidget& window) {
    const QTableWidget* table = window.findChild<QTableWidget*>();
    for (int row = 0; table && row < table->rowCount(); ++row) {
      types << table->item(row, 0)->text();
      names << table->item(row, 1)->text();
    }
    QTest::mouseClick(window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close), Qt::LeftButton);
  });
  chooseMenuCommand(voraApp::kManageStocksCommand);
  StockManagerServer::SetManageWindow({});
  ReleaseStockManager();
  qputenv("XDG_DATA_HOME", dataHome);

  ASSERT_TRUE(close.Answered());
  EXPECT_TRUE(types.contains("Rolls") && types.contains("Sheets")) << types.join(", ").toStdString();
  for (const char* name : {"Shipping 100 x 150 mm", "Address 4 x 2 in", "A4 3 x 8, 70 x 37 mm", "Letter 3 x 10, 2.625 x 1 in"})
    EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
  EXPECT_TRUE(reports.empty()) << reports.front().message.toStdString();
}

// F1 and Help > Contents show the shipped help's contents in the program's help window; every page
// the contents names is there, and the window's Back, Forward and Contents walk its pages.
TEST_F(MainFrame, F1AndHelpContentsShowTheShippedHelpInTheHelpWindow) {
  const QString folder = ShippedData::folder() + QStringLiteral("/help/qorveleng.help");
  const QScopedValueRollback<QString> helpFolder(HtmlHelpFileName, folder);
  InstallHelpWindow();
  const auto closeHelp = qScopeGuard([] {
    CallHelp(0, HELP_QUIT, 0);
    HtmlHelpLib.reset();
  });
  const QUrl contents = QUrl::fromLocalFile(folder + QStringLiteral("/index.html"));
  QTest::keyClick(frame.get(), Qt::Key_F1);
  HelpWindow* help = HelpWindowViewer::Shown();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  QTextBrowser& browser = help->Browser();
  EXPECT_EQ(browser.source(), contents);
  EXPECT_EQ(help->windowTitle(), QStringLiteral("tandrel help - Help"));

  for (const char* page : {"designing.html", "printing.html", "job-files.html", "automation.html"}) {
    EXPECT_TRUE(browser.document()->toHtml().contains(QLatin1String(page))) << page;
    EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + QLatin1String(page)).isFile()) << page;
  }
  browser.setSource(QUrl(QStringLiteral("printing.html")));
  EXPECT_EQ(browser.documentTitle(), QStringLiteral("Printing"));
  QTest::mouseClick(&help->BackButton(), Qt::LeftButton);
  EXPECT_EQ(browser.source(), contents);
  QTest::mouseClick(&help->ForwardButton(), Qt::LeftButton);
  EXPECT_EQ(browser.documentTitle(), QStringLiteral("Printing"));
  QTest::mouseClick(&help->ContentsButton(), Qt::LeftButton);
  EXPECT_EQ(browser.source(), contents);

  browser.setSource(QUrl(QStringLiteral("job-files.html")));
  chooseMenuCommand(voraApp::kHelpContentsCommand);
  EXPECT_EQ(HelpWindowViewer::Shown(), help);
  EXPECT_EQ(browser.source(), contents);
}

// F1 in a modal help dialog shows the dialog's own topic; a help dialog without a topic leaves F1
// to the main window, which shows the contents.
TEST_F(MainFrame, F1InAHelpDialogShowsItsTopic) {
  const QString folder = ShippedData::folder() + QStringLiteral("/help/qorveleng.help");
  const QScopedValueRollback<QString> helpFolder(HtmlHelpFileName, folder);
  InstallHelpWindow();
  InstallDialogHelp();
  const auto closeHelp = qScopeGuard([] {
    CallHelp(0, HELP_QUIT, 0);
    HtmlHelpLib.reset();
    SetDialogHelpHandler({});
  });
  for (const auto& [topic, page] : {std::pair{int(TSimulateDialog::kHelpTopic), "24340.html"}, {0, "index.html"}}) {
    THelpDialog dialog(frame.get(), topic);
    dialog.setObjectName(QStringLiteral("helpdialog"));
    QString shown;
    ModalAnswer f1("helpdialog", [&shown](QWidget& window) {
      QTest::keyClick(&window, Qt::Key_F1);
      if (HelpWindow* help = HelpWindowViewer::Shown(); help && help->isVisible())
        shown = QFileInfo(help->Browser().source().toLocalFile()).fileName();
      static_cast<QDialog&>(window).reject();
    });
    dialog.exec();
    ASSERT_TRUE(f1.Answered());
    EXPECT_EQ(shown, QLatin1String(page)) << topic;
    CallHelp(0, HELP_QUIT, 0);
  }
}

// The picture tools over the label shown in the main window: the tool chosen, then a click on the
// label opens the picture's dialog.
class PictureTools : public MainFrame {
protected:
  void SetUp() override {
    MainFrame::SetUp();
    InstallPictureDialogs(&TBitmapOpenDialogWindow::ChooseClipArt);
    document = &open(writeLabel(QStringLiteral("a.lbl")));
    view = &plainView();
    before = document->GetLabel()->GetObjects().size();
  }
  void TearDown() override {
    SetPictureChooser({});
    MainFrame::TearDown();
  }
  void clickOnTheLabel() { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(450, 300)); }
  // The picture placed on the label, or none.
  const TGraphics* placed() const {
    for (const TObject* object : document->GetLabel()->GetObjects())
      if (object->Kind == TObject::KindPicture)
        return static_cast<const TGraphics*>(object);
    return nullptr;
  }

  voraDocument* document = nullptr;
  voraView* view = nullptr;
  size_t before = 0;
};

// Object > Picture: the file chosen is placed and the label changed; Cancel places nothing and the
// label stays unchanged.
TEST_F(PictureTools, ThePictureToolPlacesTheFileChosenAndCancelChangesNothing) {
  ClipArtFolder pictures;
  pictures.AddPicture(QStringLiteral("logo.png"), QSize(40, 30));
  chooseMenuCommand(voraView::CmObjectGraphicsId);
  ModalAnswer cancel("PictureFileDialog", [](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  clickOnTheLabel();
  ASSERT_TRUE(cancel.Answered());
  EXPECT_EQ(document->GetLabel()->GetObjects().size(), before);
  EXPECT_FALSE(document->IsDirty());

  chooseMenuCommand(voraView::CmObjectGraphicsId);
  ModalAnswer choose("PictureFileDialog", [&pictures](QWidget& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(pictures.Path(QStringLiteral("logo.png")));
    QTest::keyClick(name, Qt::Key_Return);
  });
  clickOnTheLabel();
  ASSERT_TRUE(choose.Answered());
  ASSERT_NE(placed(), nullptr);
  EXPECT_EQ(placed()->FileName.GetWide(), pictures.Path(QStringLiteral("logo.png")));
  EXPECT_TRUE(document->IsDirty());
  EXPECT_TRUE(reports.empty());
}

// The clip-art tool opens the gallery of the clip-art server alone; the picture chosen there is
// placed.
TEST_F(PictureTools, TheClipArtToolPlacesThePictureChosenInTheGallery) {
  ClipArtFolder clipArt;
  clipArt.AddPicture(QStringLiteral("animals/cat.png"), QSize(40, 30));
  QTemporaryDir program;
  ASSERT_TRUE(QFile::link(clipArt.Root(), program.filePath(QStringLiteral("ClipArt"))));
  const QByteArray programDir = qgetenv("TANDREL_PROGRAM_DIR");
  qputenv("TANDREL_PROGRAM_DIR", QFile::encodeName(program.path()));
  InProcessHost::SetFormsAllowed(true);
  GalleryAnswer answer([](QWidget& gallery) {
    GalleryAnswer::ChooseCategory(gallery, QStringLiteral("Animals"));
    QTest::mouseClick(GalleryAnswer::Thumbnails(gallery).value(0), Qt::LeftButton);
    QTest::mouseClick(gallery.findChild<QPushButton*>(QStringLiteral("bOK")), Qt::LeftButton);
  });
  EXPECT_TRUE(frame->EvCommand(voraView::CmObjectGraphicsClipartId));
  clickOnTheLabel();
  InProcessHost::SetFormsAllowed(false);
  qputenv("TANDREL_PROGRAM_DIR", programDir);
  ASSERT_TRUE(answer.Answered());
  ASSERT_NE(placed(), nullptr);
  EXPECT_EQ(placed()->FileName.GetWide(), program.filePath(QStringLiteral("ClipArt/animals/cat.png")));
  EXPECT_TRUE(document->IsDirty());
}

// A file that is no label shows one box that says so; the storage's words are its details.
TEST_F(MainFrame, OpeningAFileThatIsNoLabelSaysSoOnce) {
  const QString path = folder.filePath(QStringLiteral("notes.lbl"));
  QFile notes(path);
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("Shopping list: labels, ribbon, glue.\n");
  notes.close();
  voraDocManager& manager = *application->GetDocManager();
  EXPECT_EQ(manager.CreateDoc(manager.MatchTemplate(path), path, 0), nullptr);
  QApplication::processEvents();
  ASSERT_EQ(reports.size(), 1u) << reports.back().message.toStdString();
  EXPECT_EQ(reports[0].id, voraDocument::kNotALabel);
  EXPECT_TRUE(reports[0].message.contains(path) && reports[0].message.contains("not a label"))
      << reports[0].message.toStdString();
  EXPECT_FALSE(reports[0].details.isEmpty());
  EXPECT_FALSE(reports[0].message.contains("OLE"));
}

// During a print with progress the Cancel window belongs to the main window, so that it stays above
// it, and counts the pages; the label stays on screen, and the File commands that would
// open, change or close a label are off. Cancel stops the print.
TEST_F(MainFrame, DuringAPrintTheCancelWindowStaysAboveAndTheLabelStaysShown) {
  open(writeLabel(QStringLiteral("a.lbl")));
  voraView& view = plainView();
  AbortWindow::Install();
  int dialogs = 0;
  QuickPrintDialogServer::SetDialog([&dialogs](HWND, QuickPrintRequest& request) {
    request.jobText = QuickPrintJobText::WithValue(request.jobText, QStringLiteral("Quantity"), QStringLiteral("20"));
    return ++dialogs == 1 ? voraClient::kQuickPrint : 0;
  });
  bool shown = false;
  QWidget* owner = nullptr;
  QString page;
  QImage during;
  QList<int> enabled;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* cancel = static_cast<AbortWindow*>(frame->findChild<QDialog*>(QStringLiteral("AbortWindow")));
    if (shown || !cancel || !cancel->isVisible())
      return;
    shown = true;
    owner = cancel->parentWidget();
    page = cancel->PageText();
    QMenu* files = frame->GetMenuBar().FileMenu();
    emit files->aboutToShow();
    for (QAction* action : files->actions())
      if (action->isEnabled() && !action->isSeparator())
        enabled << action->data().toInt();
    during = view.viewport()->grab().toImage();
    QTest::mouseClick(cancel->CancelButton(), Qt::LeftButton);
  });
  watch.start(5);
  EXPECT_TRUE(frame->EvCommand(voraView::CmFilePrintId));
  watch.stop();
  QuickPrintDialogServer::SetDialog({});
  TVoraBasePrinter::SetAbortWindowFactory({});

  ASSERT_TRUE(shown);
  EXPECT_EQ(owner, frame.get());
  EXPECT_EQ(page, QStringLiteral("Printing page 1 of 20"));
  ASSERT_FALSE(during.isNull());
  EXPECT_GT(LabelPrinter::InkIn(during, during.rect()), 0) << "the view still shows the label";
  for (const int command : std::initializer_list<int>{voraDocManager::CM_FILENEW, voraDocManager::CM_FILEOPEN, voraDocManager::CM_FILESAVE,
                            voraDocManager::CM_FILESAVEAS, voraDocManager::CM_FILECLOSE, voraView::CmFilePrintId,
                            voraApp::kManageStocksCommand, voraApp::kClearPrinterCacheCommand,
                            voraApp::kNewFromTemplateCommand, voraApp::kFileSendCommand, voraApp::kImportCommand})
    EXPECT_FALSE(enabled.contains(command)) << command;
  EXPECT_EQ(dialogs, 2) << "the dialog comes back after the cancelled print";
}

// Clearing the printer cache leaves a label opened from its file as it was, on screen and on the
// printed page: a text in the default font and an EAN-8 look and print the same before and after.
TEST_F(MainFrame, ClearingThePrinterCacheChangesNeitherTheLookNorThePrint) {
  const bool ownEngine = !BarServerBase;
  if (ownEngine)
    BarServerBase = std::make_unique<TBarServerBase>(1, QString(), true, nullptr, false, 12);
  const QString path = writeLabel(QStringLiteral("a.lbl"));
  {
    voraDocument& designed = open(path);
    TLabel& label = *designed.GetLabel();
    auto* text = new TText(&label, label.IncObjectCount(), 3500, 1000);
    text->LoadDefaults();
    text->Contents = TVoraContents(QByteArray("E moji t0 123"));
    text->Name = "Sample";
    label.AttachObject(text);
    text->GetLimits();
    text->Update();
    auto* barcode = new TBarcode(&label, label.IncObjectCount(), 1000, 2200);
    barcode->BarcodeData.Symbology = 8;
    barcode->Name = "Code";
    label.AttachObject(barcode);
    ASSERT_TRUE(barcode->SetCurrentValue(TVoraContents(QStringLiteral("1234567")), -1, -1));
    barcode->GetLimits();
    barcode->Update();
    ASSERT_TRUE(designed.Commit(true));
    ASSERT_TRUE(frame->EvCommand(voraDocManager::CM_FILECLOSE));
  }
  voraDocument& document = open(path);
  TLabel& label = *document.GetLabel();
  auto* text = static_cast<TText*>(named(label, "Sample"));
  auto* barcode = named(label, "Code");
  ASSERT_TRUE(text && barcode);
  const QString output = qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/shipped-printer-output");
  QuickPrintDialogServer::SetDialog([](HWND, QuickPrintRequest&) {
    static int calls = 0;
    return ++calls % 2 == 1 ? voraClient::kQuickPrint : 0;
  });
  const auto lastPage = [&output] {
    const QStringList pages = EscapeLogLines(output).filter(QStringLiteral("EndPage "));
    return pages.isEmpty() ? QImage() : QImage(pages.last().section(QStringLiteral(" -> "), 1));
  };
  const auto shown = [this] { return plainView().viewport()->grab().toImage(); };
  const QImage shownBefore = shown();
  const TLRect barcodeBefore = barcode->GetRect();
  ASSERT_TRUE(frame->EvCommand(voraView::CmFilePrintId));
  const QImage printedBefore = lastPage();

  EXPECT_TRUE(frame->EvCommand(voraApp::kClearPrinterCacheCommand));
  QApplication::processEvents();
  EXPECT_EQ(barcode->GetRect(), barcodeBefore) << "the barcode's size";
  EXPECT_EQ(shown(), shownBefore) << "on screen";
  ASSERT_TRUE(frame->EvCommand(voraView::CmFilePrintId));
  EXPECT_EQ(lastPage(), printedBefore) << "on the printed page";
  QuickPrintDialogServer::SetDialog({});
  if (ownEngine)
    BarServerBase.reset();
}

// The dark pixels of an image, as a mask: white where the image has ink.
QImage InkMask(const QImage& image) {
  QImage mask(image.size(), QImage::Format_Grayscale8);
  mask.fill(0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128)
        mask.setPixel(x, y, qRgb(255, 255, 255));
  return mask;
}

// The share of one mask's ink that has ink of the other within a pixel, the worse of both ways.
double InkAgreement(const QImage& a, const QImage& b) {
  const auto share = [](const QImage& from, const QImage& to) {
    int ink = 0, met = 0;
    for (int y = 0; y < from.height(); ++y)
      for (int x = 0; x < from.width(); ++x) {
        if (qGray(from.pixel(x, y)) == 0)
          continue;
        ++ink;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx)
            near = to.valid(x + dx, y + dy) && qGray(to.pixel(x + dx, y + dy)) != 0;
        met += near ? 1 : 0;
      }
    return ink == 0 ? 0.0 : static_cast<double>(met) / ink;
  };
  return std::min(share(a, b), share(b, a));
}

// The part of an image inside area that holds ink, cut out.
QImage InkCut(const QImage& image, const QRect& area) {
  QRect ink;
  for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
    for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
      if (qGray(image.pixel(x, y)) < 128)
        ink |= QRect(x, y, 1, 1);
  return image.copy(ink);
}

// A text shows on screen as the printer prints it: in the printer's own fonts (drawn with their
// stand-in faces, scalable and stepped, small and large) and in a face of the computer, the text
// cut from the view and from the printed page brought to the view's scale has its characters at
// the same places and of the same shapes.
TEST_F(MainFrame, TextsOnScreenLookAsOnThePrintedPage) {
  // The mark of a printer element is the view's own and never printed.
  const QScopedValueRollback noMarks(DeskTop.bViewPrinterElements, false);
  voraDocument& document = open(writeLabel(QStringLiteral("a.lbl")));
  TLabel& label = *document.GetLabel();
  for (TObject* object : std::vector<TObject*>(label.GetObjects().begin(), label.GetObjects().end()))
    label.DetachObject(object, true);
  struct ShownText {
    const char* face;
    int points;
    const char* contents;
  };
  const std::vector<ShownText> texts = {{"TT Scalable", 10, "E moji t0 123"}, {"TT Scalable", 10, "Wall 4567890"},
                                        {"Arial", 10, "E moji t0 123"},      {"TT Sans", 10, "E moji t0 123"},
                                        {"TT Sans", 24, "t0 Wm"},            {"TT Scalable", 24, "t0 Wm"}};
  std::vector<TText*> made;
  // Two columns, small texts on the left, large ones on the right, kept apart by more than the
  // margin the printed text is looked for in.
  std::map<bool, int32_t> tops = {{false, 300}, {true, 300}};
  for (const ShownText& shown : texts) {
    const bool large = shown.points > 12;
    auto* text = new TText(&label, label.IncObjectCount(), large ? 3300 : 300, tops[large]);
    text->LogFont.SetFaceName(QString::fromLatin1(shown.face));
    text->Contents = TVoraContents(QByteArray(shown.contents));
    label.AttachObject(text);
    text->GetLimits();
    text->PtSizeY = shown.points * 10;
    text->SetupSizes(false);
    text->Update();
    tops[large] = text->GetRect().bottom + 300;
    made.push_back(text);
  }
  label.Unselect();
  for (TText* text : made)
    text->SelState = TObject::NotSelected;
  QuickPrintDialogServer::SetDialog([](HWND, QuickPrintRequest&) {
    static int calls = 0;
    return ++calls % 2 == 1 ? voraClient::kQuickPrint : 0;
  });
  ASSERT_TRUE(frame->EvCommand(voraView::CmFilePrintId));
  QuickPrintDialogServer::SetDialog({});
  const QStringList pages = EscapeLogLines(qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/shipped-printer-output"))
                                .filter(QStringLiteral("EndPage "));
  ASSERT_FALSE(pages.isEmpty());
  const QImage page(pages.last().section(QStringLiteral(" -> "), 1));
  ASSERT_FALSE(page.isNull());
  voraView& view = plainView();
  const QImage screen = view.viewport()->grab().toImage();
  const double scale = 254.0 / label.GetResX();
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(std::string(texts[i].face) + " " + std::to_string(texts[i].points) + ": " + texts[i].contents);
    const TLRect r = made[i]->GetRect();
    const TPoint screenTopLeft = label.GetScreenXY().LPtoDP(TLPoint(r.left, r.top));
    const TPoint screenBottomRight = label.GetScreenXY().LPtoDP(TLPoint(r.right, r.bottom));
    const TPoint pageTopLeft = label.GetPrinterXY().LPtoDP(TLPoint(r.left, r.top));
    const TPoint pageBottomRight = label.GetPrinterXY().LPtoDP(TLPoint(r.right, r.bottom));
    const QImage shown = InkCut(screen, QRect(QPoint(screenTopLeft.x, screenTopLeft.y), QPoint(screenBottomRight.x, screenBottomRight.y)).adjusted(1, 1, -1, -1));
    const QImage printed = InkCut(page, QRect(QPoint(pageTopLeft.x, pageTopLeft.y), QPoint(pageBottomRight.x, pageBottomRight.y)).adjusted(-10, -10, 10, 10));
    ASSERT_FALSE(shown.isNull() || printed.isNull());
    const QImage scaled = printed.scaled(qRound(printed.width() * scale), qRound(printed.height() * scale), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
    // Scaling the page smooths each edge of the ink by up to a pixel: two pixels in all.
    EXPECT_NEAR(shown.width(), scaled.width(), 2);
    EXPECT_NEAR(shown.height(), scaled.height(), 2);
    EXPECT_GT(InkAgreement(InkMask(shown), InkMask(scaled)), 0.9);
  }
}

}  // namespace

