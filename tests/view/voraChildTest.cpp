// The label window (voraChild) in an MDI client on Qt's offscreen platform: its layout, the status
// bar and the toolbar library following the active window, real automation and automatic printing,
// the dimensions dialog, the side bar's zoom, and turning the label on screen with its undo step.
#include "view/voraChild.h"

#include "core/PrintFlags.h"
#include "core/ProgramMode.h"
#include "dialogs/TVoraStatusBar.h"
#include "dialogs/ui/TDimensionsDialogWindow.h"
#include "platform/DevMode.h"
#include "storage/voraAppServices.h"
#include "support/LabelWindows.h"
#include "view/TRuler.h"
#include "view/ViewToolbars.h"

#include <QScopedValueRollback>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// The toolbar library as far as the child reaches it: the active child it was told last.
class RecordingToolbars : public ViewToolbars {
public:
  void SetCustomColors(const TColor*, int, int) override {}
  // Returns 1 without writing the colour, so the caller's value stays as it was.
  int GetSelectedColor(int, TColor&) override { return 1; }
  void UpdateWindowMenu(HWND, const QString&) override {}
  void RemoveWindowMenu(HWND) override {}
  // Keeps just the latest handle; 0 stands for no active child.
  void SetActiveMDIChild(HWND child) override { active = child; }
  HWND active = 0;
};

// The count is a plain member, so a test can make the application busy and free again while a
// window is open.
class ChildApplication : public voraAppServices {
public:
  int GetBusyCount() const override { return busy; }
  int busy = 0;
};

// Gives each test a status bar, a toolbar library and an application of its own and installs them
// through the global hooks by which the label windows find them.
class LabelChild : public LabelWindowsFixture {
protected:
  void SetUp() override {
    LabelWindowsFixture::SetUp();
    StatusBar = &statusBar;
    InstallToolbars(&toolbars);
    InstallAppServices(&application);
  }
  // The base teardown runs first, while the bar, the toolbars and the application are still
  // installed, so that windows going away can still report to them. Clearing the hooks comes last
  // and must not be left out, since the objects are members and die with the fixture.
  void TearDown() override {
    LabelWindowsFixture::TearDown();
    InstallAppServices(nullptr);
    InstallToolbars(nullptr);
    StatusBar = nullptr;
  }
  // Lets pending events run after the change, so that the checks see the bars after the activation
  // has been handled.
  void activate(LabelWindow& window) {
    client->setActiveSubWindow(window.child);
    QApplication::processEvents();
  }
  // Sends a real click, so a disabled button would ignore it as it does for a user.
  void pressRotation(LabelWindow& window) { QTest::mouseClick(&window.child->GetRotateButton(), Qt::LeftButton); }

  TVoraStatusBar statusBar;
  RecordingToolbars toolbars;
  ChildApplication application;
};

TEST_F(LabelChild, LaysTheViewRulersAndButtonOut) {
  LabelWindow& window = open(QPoint(0, 0), QSize(500, 400));
  ASSERT_EQ(window.child->widget()->size(), QSize(500, 400));
  // QRect built from two points includes both corners: 21 to 499 is 479 pixels wide. The rulers
  // reach through pixel 20, so the view begins at 21, while the button covers 0 to 19 and the
  // rulers start at 20.
  EXPECT_EQ(window.view->geometry(), QRect(QPoint(21, 21), QPoint(499, 399)));
  EXPECT_EQ(window.child->GetRotateButton().geometry(), QRect(0, 0, 20, 20));
  EXPECT_EQ(window.child->GetHorizontalRuler().geometry(), QRect(QPoint(20, 0), QPoint(499, 20)));
  EXPECT_EQ(window.child->GetVerticalRuler().geometry(), QRect(QPoint(0, 20), QPoint(20, 399)));
  // The dimensions dialog of margin editing opens in the view's corner with the label's values.
  window.child->CreateDimDialog(window.label());
  TDimensionsDialogWindow* dimensions = window.child->GetDimDialog();
  ASSERT_TRUE(dimensions);
  EXPECT_TRUE(dimensions->isVisible());
  EXPECT_EQ(dimensions->pos(), QPoint(21, 21));
  EXPECT_EQ(dimensions->ShownValue(TDimensionsDialog::LabelWidth), QStringLiteral("6.00"));
  EXPECT_EQ(dimensions->ShownValue(TDimensionsDialog::LabelHeight), QStringLiteral("4.00"));
  // The dialog is hidden but not deleted, and the next line still reads through the pointer taken
  // before.
  window.child->DestroyDimDialog();
  EXPECT_FALSE(dimensions->isVisible());
}

TEST_F(LabelChild, StatusBarAndToolbarsFollowTheActiveChild) {
  LabelWindow& first = open(QPoint(0, 0));
  LabelWindow& second = open(QPoint(520, 0));
  // Just the first document is dirty, so the star must appear with the first window and vanish
  // when the second becomes active.
  first.document.SetDirty(true);
  activate(first);
  EXPECT_EQ(statusBar.GetActiveMDIChild(), first.child);
  EXPECT_EQ(toolbars.active, first.child->GetFrameHandle());
  EXPECT_EQ(statusBar.GetPane(TVoraStatusBar::PaneModified), QStringLiteral("*"));
  EXPECT_FALSE(statusBar.GetPane(TVoraStatusBar::PanePrinter).isEmpty());

  activate(second);
  EXPECT_EQ(statusBar.GetActiveMDIChild(), second.child);
  EXPECT_EQ(toolbars.active, second.child->GetFrameHandle());
  EXPECT_EQ(statusBar.GetPane(TVoraStatusBar::PaneModified), QString());
  // The first window's feeds no longer reach the bar.
  first.child->ShowInfo(QStringLiteral("from the first"));
  second.child->ShowMousePos(1.5, 2.25, 0, -1, -1, 0);
  EXPECT_EQ(statusBar.GetPane(TVoraStatusBar::PaneInfo), QString());
  EXPECT_EQ(statusBar.GetPane(TVoraStatusBar::PanePosition), QStringLiteral("X:  1.50 Y:  2.25"));

  // Closing the last window empties the panes.
  client->closeAllSubWindows();
  // Lets the closing finish before the panes and the active child are read.
  QApplication::processEvents();
  EXPECT_EQ(statusBar.GetActiveMDIChild(), nullptr);
  EXPECT_EQ(toolbars.active, HWND(0));
  for (int pane = 0; pane < TVoraStatusBar::kPaneCount; ++pane)
    EXPECT_EQ(statusBar.GetPane(pane), QString()) << pane;
}

TEST_F(LabelChild, RealAutomationAndAutomaticPrintLeaveActivationAlone) {
  {
    // The flag is global. The rollback puts it back at the end of the block, so the automatic
    // printing part below runs with that flag alone.
    const QScopedValueRollback automation(bRealAutomation, true);
    LabelWindow& window = open();
    // Cleared after opening, because opening a window may itself have reported a child; what is
    // seen later can then come only from activate.
    toolbars.active = 0;
    // Under real automation the child has no dimensions dialog, and creating or updating it must
    // do nothing instead of reading through the null pointer. Automatic printing differs: there
    // the dialog exists and just the activation is left alone.
    EXPECT_EQ(window.child->GetDimDialog(), nullptr);
    window.child->CreateDimDialog(window.label());
    window.child->UpdateDimDialog();
    activate(window);
    EXPECT_EQ(statusBar.GetActiveMDIChild(), nullptr);
    EXPECT_EQ(toolbars.active, HWND(0));
  }
  const QScopedValueRollback printing(bAutoPrinting, true);
  LabelWindow& printed = open(QPoint(520, 0));
  ASSERT_NE(printed.child->GetDimDialog(), nullptr);
  toolbars.active = 0;
  activate(printed);
  EXPECT_EQ(statusBar.GetActiveMDIChild(), nullptr);
  EXPECT_EQ(toolbars.active, HWND(0));
}

// The handlers answer 0 with and without a label, so the return value tells nothing about success;
// the label's zoom factor of 200 does.
TEST_F(LabelChild, SideBarMessagesNeedALabelAndADesignView) {
  voraChild bare(*client, QStringLiteral("No label"));
  EXPECT_EQ(bare.EvSidebarSetZoom(200, 0), 0);
  EXPECT_EQ(bare.EvSidebarSetColor(3, 0), 0);
  EXPECT_EQ(bare.EvSidebarNewBarcode(24, 0), 0);
  LabelWindow& window = open();
  EXPECT_EQ(window.child->EvSidebarSetZoom(200, 0), 0);
  EXPECT_EQ(window.label().GetZoomFactor(), 200);
}

TEST_F(LabelChild, RotationButtonAndTextsOfTheLanguageModule) {
  voraChild fresh(*client, QStringLiteral("Fresh"));
  // Enabled by the application once the child has its design view.
  EXPECT_FALSE(fresh.GetRotateButton().isEnabled());
  // The tip is compared with the resource and with the literal text, since the first check alone
  // would pass if both were wrong in the same way.
  EXPECT_EQ(fresh.GetRotateButton().toolTip(), ResourceText(voraChild::kRotateCommand));
  EXPECT_EQ(fresh.GetRotateButton().toolTip(), QStringLiteral("Turn the label on screen"));
  ASSERT_TRUE(fresh.GetDimDialog());
  EXPECT_EQ(fresh.GetDimDialog()->windowTitle(), QStringLiteral("Dimensions"));
}

// A portrait label with two boxes, the second anchored to the label's left edge.
class LabelRotation : public LabelChild {
protected:
  // X and Y get different values throughout, such as gaps of 200 and 400 and webs of 1 and 3, so
  // that an exchange of the axes shows. The dirty mark is cleared last, after the steps that could
  // set it, and the page must start in orientation 1.
  void SetUp() override {
    LabelChild::SetUp();
    window = &open();
    TLabelSettings& s = label().GetSettings();
    s.PhysPageSizeX = s.PageSizeX = s.PaperSizeX = 10000;
    s.PhysPageSizeY = s.PageSizeY = s.PaperSizeY = 15000;
    s.LabelOffsetX = 100;
    s.LabelOffsetY = 300;
    s.GapX = 200;
    s.GapY = 400;
    s.WebX = 1;
    s.WebY = 3;
    first = addBox(label(), TLRect(1000, 500, 3000, 1500));
    first->Name = "First";
    second = addBox(label(), TLRect(500, 2000, 1500, 3000));
    second->Name = "Second";
    // The offset of 500 equals the box's left edge, so the anchor agrees with where the box
    // already stands.
    second->Anchor.KindX = TObjectAnchor::LabelBorder;
    second->Anchor.BorderX = TObjectAnchor::Left;
    second->Anchor.OffsetX = 500;
    // The page as the printer takes it.
    label().ChangePrinter(false, false, false);
    window->document.SetDirty(false);
    ASSERT_EQ(orientation(), 1);
  }
  TLabel& label() { return window->label(); }
  int orientation() { return label().GetPrinter().GetSetup().GetDevMode()->orientation(); }
  using Page = std::vector<int32_t>;
  // Collects the 14 page measures as one value, so that a single comparison covers them all. The
  // orientation is kept by the printer and has to be checked apart.
  Page page() {
    const TLabelSettings& s = label().GetSettings();
    return Page{s.PhysPageSizeX, s.PhysPageSizeY, s.PageSizeX, s.PageSizeY, s.LabelSizeX, s.LabelSizeY, s.LabelOffsetX,
                s.LabelOffsetY, s.GapX, s.GapY, s.WebX, s.WebY, s.PaperSizeX, s.PaperSizeY};
  }

  LabelWindow* window = nullptr;
  TRectangle* first = nullptr;
  TRectangle* second = nullptr;
};

TEST_F(LabelRotation, TwoPressesBringThePageBack) {
  const Page before = page();
  // The rectangles are copied before the first press, since the boxes themselves are about to
  // move.
  const TLRect firstRect = first->GetRect(), secondRect = second->GetRect();
  const int undoSteps = label().GetUndoCount();

  pressRotation(*window);
  EXPECT_EQ(orientation(), 2);
  EXPECT_EQ(label().GetSettings().LabelSizeX, 4000);
  // Turning exchanges the axes: WebX takes the 3 that WebY had.
  EXPECT_EQ(label().GetSettings().WebX, 3);
  EXPECT_TRUE(window->document.IsDirty());
  EXPECT_EQ(label().GetUndoCount(), undoSteps + 1);
  EXPECT_EQ(first->Rotation, 3);
  // The anchor moves with the page. The left border on X becomes a border on Y, and the second
  // press puts Y back to Absolute and X back to the left border.
  EXPECT_TRUE(second->Anchor.IsPositionRelative()) << "the anchor was kept, not reset";
  EXPECT_EQ(second->Anchor.KindY, TObjectAnchor::LabelBorder);

  // Cleared so that the second press has to set the mark itself.
  window->document.SetDirty(false);
  pressRotation(*window);
  EXPECT_EQ(orientation(), 1);
  EXPECT_EQ(page(), before);
  EXPECT_TRUE(window->document.IsDirty());
  // Turning back is a new undo step, not the removal of the first, although the page ends where it
  // began. The box goes from rotation 0 to 3 and back to 0, so the second press turns the other
  // way.
  EXPECT_EQ(label().GetUndoCount(), undoSteps + 2);
  EXPECT_EQ(first->Rotation, 0);
  EXPECT_EQ(first->GetRect(), firstRect);
  EXPECT_EQ(second->GetRect(), secondRect);
  EXPECT_EQ(second->Anchor.KindX, TObjectAnchor::LabelBorder);
  EXPECT_EQ(second->Anchor.KindY, TObjectAnchor::Absolute);
  EXPECT_EQ(second->Anchor.BorderX, TObjectAnchor::Left);
}

TEST_F(LabelRotation, UndoTurnsThePageBackWithTheObjects) {
  const Page before = page();
  // The ID is kept because undo may put another object in the box's place; after it the box is
  // looked up again and the old pointer is not used.
  const int firstId = first->ID;
  pressRotation(*window);
  ASSERT_TRUE(label().Undo());
  EXPECT_EQ(page(), before);
  EXPECT_EQ(orientation(), 1);
  const TObject* undone = label().FindObject(firstId);
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->GetRect(), TLRect(1000, 500, 3000, 1500));
  // Redo must turn the printer's orientation and the label's size together, just as undo did.
  ASSERT_TRUE(label().Redo());
  EXPECT_EQ(orientation(), 2);
  EXPECT_EQ(label().GetSettings().LabelSizeX, 4000);
}

// Each round takes its snapshot before the lock is applied, presses the button and expects page,
// orientation, undo count and dirty mark to be unchanged.
TEST_F(LabelRotation, NothingTurnsWhileTheLabelCannotBeDesigned) {
  struct Lock {
    const char* name;
    std::function<void()> apply;
  };
  const Lock locks[] = {
      {"DesignLock", [this] { label().GetSettings().bDesignLocked = true; }},
      {"Busy", [this] { application.busy = 1; }},
  };
  for (const Lock& lock : locks) {
    SCOPED_TRACE(lock.name);
    const Page before = page();
    const int undoSteps = label().GetUndoCount();
    lock.apply();
    pressRotation(*window);
    EXPECT_EQ(page(), before);
    EXPECT_EQ(orientation(), 1);
    EXPECT_EQ(label().GetUndoCount(), undoSteps);
    EXPECT_FALSE(window->document.IsDirty());
    // Both locks are released after every round, so that the busy case is tested without the
    // design lock of the round before.
    label().GetSettings().bDesignLocked = false;
    application.busy = 0;
  }
}

}  // namespace
