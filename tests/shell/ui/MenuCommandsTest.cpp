// The main window's commands within reach on Qt's offscreen platform: every command the design
// view, the MDI client, the application and the frame answer stands in a menu or bar of the shipped
// language module or in the accelerator table; the menus show the accelerators' keys and their
// enablers' states; the keys work with and without a label open; the recent files outlive the bars;
// a saved label's window takes its new title.
#include "core/TDeskTop.h"
#include "core/TRegProfile.h"
#include "dialogs/LabelSetupIds.h"
#include "dialogs/TOpenWizard.h"
#include "dialogs/ui/WidgetLabelDialogs.h"
#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "outside/bars/ToolbarLibrary.h"
#include "outside/bars/ui/CommandBars.h"
#include "platform/KeyState.h"
#include "platform/TModule.h"
#include "printer/InstalledPrinters.h"
#include "printing/ClientResponseTable.h"
#include "shell/TVoraBars.h"
#include "shell/ui/TSideBarWindow.h"
#include "shell/ui/TVoraFrame.h"
#include "shell/voraApp.h"
#include "storage/voraDocManager.h"
#include "support/MainFrameFixture.h"
#include "support/ModalAnswer.h"
#include "support/PostedCommands.h"
#include "support/ScriptedFileDialog.h"
#include "support/Waits.h"
#include "view/ViewAccelerators.h"
#include "view/ViewMouseRules.h"
#include "view/ViewResponseTable.h"
#include "wizards/DatabaseDefiner.h"
#include "wizards/ui/TLabelWizardWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <optional>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using MenuCommands = mainframe::MainFrameFixture;

// Commands answered but in no menu, bar or accelerator, each for its reason.
const std::map<int, const char*> kReachedFromElsewhere{
    {voraApp::kProcessCommandLine, "the frame posts it to itself once it stands"},
    {voraApp::kUpgradeLinkCommand, "the help menu gets it only when the reseller's settings offer it"},
    {voraApp::kNeverShownCommand, "the custom export's set-up, which is never offered"},
    {TVoraFrame::CM_RELOADGUISETTINGS, "a settings tool outside the program sends it to the main window"},
    {24311, "paste special: the OLE command of the class library, empty here"},
    {24312, "paste link: the OLE command of the class library, empty here"},
    {24313, "insert object: the OLE command of the class library, empty here"},
};

std::set<int> HandledCommands() {
  std::set<int> handled;
  for (const ViewResponses::ViewResponse& entry : ViewResponses::Table())
    if (entry.kind == ViewResponses::ResponseKind::Command)
      handled.insert(entry.id);
  for (const ClientResponses::ClientResponse& entry : ClientResponses::Table())
    if (entry.kind == ClientResponses::ResponseKind::Command)
      handled.insert(entry.id);
  for (const voraApp::AppCommand& command : voraApp::Commands())
    handled.insert(command.id);
  handled.insert(TVoraFrame::kFrameCommands.begin(), TVoraFrame::kFrameCommands.end());
  return handled;
}

void CollectActions(const QList<QAction*>& actions, std::set<int>& commands) {
  for (const QAction* action : actions) {
    if (action->menu())
      CollectActions(action->menu()->actions(), commands);
    else if (action->data().toInt() > 0)
      commands.insert(action->data().toInt());
  }
}

// The action of the menu bar that runs the command; null without one.
QAction* MenuAction(const TVoraFrame& frame, int command) {
  QMenu* menu = frame.GetMenuBar().MenuOf(command);
  if (!menu)
    return nullptr;
  for (QAction* action : menu->actions())
    if (!action->menu() && action->data().toInt() == command)
      return action;
  return nullptr;
}

TEST_F(MenuCommands, EveryAnsweredCommandIsInAMenuABarOrAnAccelerator) {
  std::set<int> reachable;
  CollectActions(frame->GetMenuBar().actions(), reachable);
  for (int side = 0; side < 4; ++side)
    if (TSideBarWindow* bar = frame->GetSideBar(side))
      CollectActions(bar->GetBar()->actions(), reachable);
  using namespace ViewMouse;
  for (const int contextMenu : {MenuObject, MenuLabelArea, MenuBarcode, MenuGuideLine, MenuOleObject})
    for (const TModule::MenuItem& item : frame->GetResModule().LoadMenu(contextMenu).value_or(std::vector<TModule::MenuItem>{}))
      reachable.insert(item.command);
  for (const ViewAccelerators::Accelerator& accelerator : ViewAccelerators::Table())
    reachable.insert(accelerator.command);

  const std::set<int> handled = HandledCommands();
  for (const int command : handled)
    EXPECT_TRUE(reachable.contains(command) || kReachedFromElsewhere.contains(command))
        << command << " has a handler and no way in";
  // The list stays short and true: each command on it is answered and nowhere else.
  for (const auto& [command, reason] : kReachedFromElsewhere) {
    EXPECT_TRUE(handled.contains(command)) << command << ": " << reason;
    EXPECT_FALSE(reachable.contains(command)) << command << " is reachable after all";
  }
}

// Ctrl+A is the align command's: the menus show each command's key from the accelerator table. An
// item whose number is also a menu's runs its command: New from template opens no sub-menu.
TEST_F(MenuCommands, TheMenusShowTheAcceleratorsKeysAndRunTheirCommands) {
  const std::map<int, QString> shown{{108, QStringLiteral("Ctrl+A")},   {24321, QStringLiteral("Ctrl+Z")},
                                     {24331, QStringLiteral("Ctrl+N")}, {24334, QStringLiteral("Ctrl+Shift+S")},
                                     {107, QStringLiteral("Ctrl+T")},   {813, QStringLiteral("Ctrl+H")},
                                     {601, QString()},                  {654, QString()}};
  for (const auto& [command, keys] : shown) {
    QAction* action = MenuAction(*frame, command);
    ASSERT_NE(action, nullptr) << command;
    EXPECT_EQ(action->text().section(QLatin1Char('\t'), 1), keys) << command;
  }
  QAction* fromTemplate = MenuAction(*frame, voraApp::kNewFromTemplateCommand);
  ASSERT_NE(fromTemplate, nullptr);
  EXPECT_EQ(fromTemplate->menu(), nullptr);
  PostedCommands posted(*frame);
  fromTemplate->trigger();
  QApplication::processEvents();
  EXPECT_EQ(posted.commands, QList<int>{voraApp::kNewFromTemplateCommand});

  QMenu* exports = frame->GetMenuBar().MenuOf(820);
  ASSERT_NE(exports, nullptr);
  std::set<int> exported;
  CollectActions(exports->actions(), exported);
  EXPECT_EQ(exported, (std::set<int>{820, 146, 147}));
}

// A menu opened asks its commands' enablers: without a label the object commands are off; the
// grid option shows its check mark once Ctrl+G turned it on.
TEST_F(MenuCommands, AnOpenedMenuShowsWhatTheEnablersSay) {
  QMenu* objects = frame->GetMenuBar().MenuOf(737);
  ASSERT_NE(objects, nullptr);
  emit objects->aboutToShow();
  EXPECT_FALSE(MenuAction(*frame, 737)->isEnabled()) << "group without a label";
  EXPECT_FALSE(MenuAction(*frame, 204)->isEnabled()) << "text tool without a label";

  open(writeLabel(QStringLiteral("a.lbl")));
  const bool snapped = DeskTop.bSnapToGrid;
  QApplication::setActiveWindow(frame.get());
  activeChild()->GetDesignView()->setFocus();
  QTest::keyClick(activeChild()->GetDesignView(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_NE(DeskTop.bSnapToGrid, snapped) << "Ctrl+G reaches the client's grid option";
  QMenu* grid = frame->GetMenuBar().MenuOf(122);
  ASSERT_NE(grid, nullptr);
  emit grid->aboutToShow();
  EXPECT_TRUE(MenuAction(*frame, 122)->isCheckable());
  EXPECT_EQ(MenuAction(*frame, 122)->isChecked(), DeskTop.bSnapToGrid);
  const bool guides = DeskTop.bGuidelinesVisible;
  QTest::keyClick(activeChild()->GetDesignView(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_NE(DeskTop.bGuidelinesVisible, guides) << "Ctrl+H reaches the client's guide-line option";
  emit objects->aboutToShow();
  EXPECT_TRUE(MenuAction(*frame, 204)->isEnabled());
  DeskTop.bSnapToGrid = snapped;
  DeskTop.bGuidelinesVisible = guides;
}

// Ctrl+N makes a label with no label open; Ctrl+S saves it under the name the save dialog proposes
// from its title, and its window and the window list take the new title; Ctrl+O opens another.
TEST_F(MenuCommands, TheFileKeysWorkWithAndWithoutALabelAndTheTitleFollowsTheSave) {
  ScriptedFileDialog fileDialog;
  QApplication::setActiveWindow(frame.get());
  KeyState::SetShiftHeld(true);  // no set-up wizard for the new label
  QTest::keyClick(frame.get(), Qt::Key_N, Qt::ControlModifier);
  KeyState::SetShiftHeld(std::nullopt);
  QApplication::processEvents();
  voraDocManager& manager = *application->GetDocManager();
  ASSERT_EQ(manager.GetDocuments().size(), 1u);
  ASSERT_NE(activeChild(), nullptr);
  const QString untitled = activeChild()->windowTitle();

  const QString saved = folder.filePath(QStringLiteral("saved.lbl"));
  fileDialog.choices.push_back({{saved}, 0});
  activeChild()->GetDesignView()->setFocus();
  QTest::keyClick(activeChild()->GetDesignView(), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(fileDialog.plans.size(), 1u);
  EXPECT_EQ(fileDialog.plans[0].fileName, untitled + QStringLiteral(".lbl"));
  EXPECT_TRUE(QFile::exists(saved));
  EXPECT_EQ(activeChild()->windowTitle(), QStringLiteral("saved.lbl"));
  const auto& windows = ToolbarLibrary().WindowList();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].title, QStringLiteral("saved.lbl"));

  const QString other = writeLabel(QStringLiteral("other.lbl"));
  fileDialog.choices.push_back({{other}, 0});
  QTest::keyClick(activeChild()->GetDesignView(), Qt::Key_O, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_NE(manager.FindDocument(other), nullptr);
}

// The recent files are kept in the "MRU" section: the next start's bars and the open wizard list
// them, the newest first.
TEST_F(MenuCommands, TheRecentFilesOutliveTheBarsAndReachTheOpenWizard) {
  const QString first = writeLabel(QStringLiteral("first.lbl"));
  const QString second = writeLabel(QStringLiteral("second.lbl"));
  application->SaveMenuChoice(first);
  application->SaveMenuChoice(second);
  VoraBars.CloseBars();
  ASSERT_TRUE(ToolbarLibrary().RecentFiles().empty());
  ASSERT_EQ(VoraBars.Init(10, 0x409, QString(), 2, QString(), QStringLiteral("Corvane")), 0);
  EXPECT_EQ(ToolbarLibrary().RecentFiles(), (std::vector<QString>{second, first}));

  TOpenWizard wizard;
  wizard.SetupWindow();
  EXPECT_EQ(wizard.GetRecentPaths(), (QStringList{second, first}));

  VoraBars.RemoveMRUItem(second);
  TRegProfile recent("MRU", true);
  EXPECT_EQ(recent.GetInt("Count", -1), 1);
  EXPECT_EQ(recent.GetString("MRU0", ""), first.toLocal8Bit());
  EXPECT_EQ(recent.GetString("MRU1", ""), QByteArray());
}

// Window > Cascade leaves a lone label that was maximised a window to work in, not a title bar.
TEST_F(MenuCommands, CascadeLeavesALoneLabelUsable) {
  open(writeLabel(QStringLiteral("a.lbl")));
  ASSERT_TRUE(activeChild()->isMaximized());
  MenuAction(*frame, TVoraFrame::CM_CASCADECHILDREN)->trigger();
  QApplication::processEvents();
  const QSize area = frame->GetClientWindow().viewport()->size();
  EXPECT_FALSE(activeChild()->isMaximized());
  EXPECT_GE(activeChild()->width(), area.width() / 2);
  EXPECT_GE(activeChild()->height(), area.height() / 2);
}

// A label window squeezed to almost nothing on its way forward keeps the point it shows in its
// centre: brought back to its size it shows the same part of the label.
TEST_F(MenuCommands, ALabelWindowSqueezedOnItsWayForwardKeepsItsCentre) {
  open(writeLabel(QStringLiteral("a.lbl")));
  voraChild* child = activeChild();
  TLabel& label = *child->GetDesignView()->GetViewData().GetLabel();
  const TLPoint centre = label.GetZoomOrigin();
  const QPoint scrolled(child->GetDesignView()->horizontalScrollBar()->value(),
                        child->GetDesignView()->verticalScrollBar()->value());
  child->showNormal();
  child->resize(child->minimumSizeHint());
  QApplication::processEvents();
  child->showMaximized();
  QApplication::processEvents();
  EXPECT_EQ(label.GetZoomOrigin().x, centre.x);
  EXPECT_EQ(label.GetZoomOrigin().y, centre.y);
  EXPECT_EQ(QPoint(child->GetDesignView()->horizontalScrollBar()->value(),
                   child->GetDesignView()->verticalScrollBar()->value()),
            scrolled);
}

// File > New opens the new label's set-up wizard on the default printer; Cancel there leaves no new
// label behind.
TEST_F(MenuCommands, CancelInTheNewLabelsSetupLeavesNoLabel) {
  WidgetLabelDialogs dialogs;
  InstallLabelDialogs(&dialogs);
  QString shownPrinter;
  ModalAnswer answer("TLabelWizard", [&shownPrinter](QWidget& shown) {
    auto& wizard = static_cast<TLabelWizardWindow&>(shown);
    if (auto* printers = qobject_cast<QComboBox*>(wizard.Control(labelsetup::kPrinterList)))
      shownPrinter = printers->currentText();
    QTest::mouseClick(wizard.CancelButton(), Qt::LeftButton);
  });
  MenuAction(*frame, voraDocManager::CM_FILENEW)->trigger();
  const bool answered = QTest::qWaitFor([&] { return answer.Answered(); }, kOutsideWaitMs);
  // The cancelled label goes after the wizard closes, and its window with it; what the Cancel posted
  // is handled before the check.
  QApplication::processEvents();
  const bool noLabelLeft = QTest::qWaitFor([&] {
    return application->GetDocManager()->GetDocuments().empty() && frame->GetClientWindow().subWindowList().isEmpty();
  });
  InstallLabelDialogs(nullptr);
  ASSERT_TRUE(answered);
  EXPECT_EQ(shownPrinter, GetDefaultCXPrinter());
  EXPECT_TRUE(noLabelLeft) << application->GetDocManager()->GetDocuments().size() << " labels, "
                           << frame->GetClientWindow().subWindowList().size() << " windows";
}

// The object wizards' Define database reaches the frame's database bar while the frame lives.
TEST_F(MenuCommands, TheObjectWizardsDefineTheDatabaseThroughTheFrame) {
  EXPECT_TRUE(static_cast<bool>(InstalledDatabaseDefiner()));
  frame.reset();
  EXPECT_FALSE(static_cast<bool>(InstalledDatabaseDefiner()));
}

}  // namespace
