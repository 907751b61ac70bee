// Keyboard editing of the design view on Qt's offscreen platform, with real key events on a label
// with a box and two texts: keyboard move and resize with its remainder, the style shortcuts, the
// keys of the key table, the in-place editor, and the states in which nothing may be edited
// (voraViewKeys.cpp).
#include "support/DesignViewFixture.h"

#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "platform/TScroller.h"
#include "support/KeptSnapPreferences.h"
#include "storage/voraAppServices.h"
#include "text/TOnScreenEdit.h"
#include "support/QuietMainFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The frame's text bar as the shortcuts see it: its buttons, and the commands posted to it.
class TextBarFrame : public QuietMainFrame {
public:
  bool GetBoldState() const override { return bold; }
  // Ids are only recorded, in the order they arrive, and nothing carries them out. A test can
  // therefore compare the whole list, including that it is empty.
  void PostTextBarCommand(int id) override { posted.push_back(id); }

  // Set by the test before the key is pressed; the Ctrl+B shortcut reads it to choose between two
  // command ids.
  bool bold = false;
  std::vector<int> posted;
};

// Stands in for the property dialogs: it notes which box it was asked to edit and cancels, so no
// window waits for input and the box stays as it is.
class BoxWizard : public LabelDialogs {
public:
  int RectWizard(TRectangle& box, bool) override {
    asked.push_back(box.GetName().toStdString());
    return kCancel;
  }
  std::vector<std::string> asked;
};

class DesignViewKeys : public DesignViewFixture {
protected:
  void SetUp() override {
    DesignViewFixture::SetUp();
    // The frame is a member of the fixture while the installed pointer is global. It is therefore
    // taken out again in TearDown, before the frame is destroyed, and before the base class takes
    // down the view that may use it.
    InstallMainFrame(&frame);
  }
  void TearDown() override {
    InstallMainFrame(nullptr);
    DesignViewFixture::TearDown();
  }
  void selectBox() {
    click(onBoxEdge());
    ASSERT_EQ(selectedNames(), Names{"Box"});
  }

  TextBarFrame frame;
};

TEST_F(DesignViewKeys, CtrlArrowsMoveOnePixelAndFifteenWithAlt) {
  // Alt turns the grid off while it is held.
  const KeptSnapPreferences kept;
  DeskTop.bSnapToGrid = true;
  selectBox();
  // At ten units to a pixel, fifteen pixels are 150 units: the left side goes from 1000 to 1150,
  // back by one pixel to 1140 and by fifteen to 990. The size stays 2000 by 1000 throughout.
  key(Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(box->GetRect(), TLRect(1150, 1000, 3150, 2000));
  // Without Alt the grid would take part in the move, so it is switched off here to see the single
  // pixel of 10 units.
  DeskTop.bSnapToGrid = false;
  key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(box->GetRect(), TLRect(1140, 1000, 3140, 2000));
  DeskTop.bSnapToGrid = true;
  key(Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(box->GetRect(), TLRect(990, 1000, 2990, 2000));
  EXPECT_TRUE(document.IsDirty());
  EXPECT_TRUE(label().CanUndo());
  // Alt+Left alone is a system key and moves nothing.
  key(Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(box->GetRect(), TLRect(990, 1000, 2990, 2000));
}

TEST_F(DesignViewKeys, ShiftArrowsResizeTheSelection) {
  selectBox();
  key(Qt::Key_Right, Qt::ShiftModifier);
  // Alt counts with Ctrl only: Shift+Alt is a system key.
  key(Qt::Key_Down, Qt::ShiftModifier | Qt::AltModifier);
  // The right side grew by one pixel to 3010, and this key adds fifteen pixels to the bottom,
  // 2150. Had the Shift+Alt key before it counted, the bottom would be lower still. The top left
  // corner stays fixed.
  key(Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(box->GetRect(), TLRect(1000, 1000, 3010, 2150));
}

TEST_F(DesignViewKeys, ShiftRightBelowTheSizeStepAccumulatesAndTheRestDropsOnRelease) {
  // A text grows by its font's size steps, more than the pixel of one label unit.
  label().GetScreenXY().SetupRes(2540, 2540);
  label().Select(firstText, true);
  // Selecting through the label does not go through the view's mouse handling, so the view's state
  // is set by hand to match.
  view.SetState(voraView::StateSelected);
  const TObject* text = firstText;
  const int32_t width = text->GetRect().Width();
  // A press without a release, because the release drops the remainder. One pixel is one unit
  // here, too little for a size step, so the width stays and the remainder becomes 1, 0.
  keyDown(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(text->GetRect().Width(), width);
  EXPECT_EQ(view.GetResizeRemainder(), TSize(1, 0));
  int repeats = 1;
  // Auto-repeat presses add up until the text takes a step. The limit of 200 ends the loop if it
  // never does, and the width check after it then fails.
  while (text->GetRect().Width() == width && repeats < 200) {
    keyDown(Qt::Key_Right, Qt::ShiftModifier, {}, true);
    ++repeats;
  }
  EXPECT_GT(text->GetRect().Width(), width);
  EXPECT_GT(repeats, 1);
  // One more press leaves a fresh remainder after the step. Without it the remainder might already
  // be zero, and the check after the release would prove nothing.
  keyDown(Qt::Key_Right, Qt::ShiftModifier, {}, true);
  EXPECT_NE(view.GetResizeRemainder(), TSize());
  keyUp(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(view.GetResizeRemainder(), TSize());
}

// A Shift+arrow the text takes nothing of is no change: the clean label stays clean, with no step
// to undo; the one that grows it is one.
TEST_F(DesignViewKeys, ShiftArrowsThatChangeNothingAreNoStepToUndo) {
  label().GetScreenXY().SetupRes(2540, 2540);
  label().Select(firstText, true);
  view.SetState(voraView::StateSelected);
  const int steps = label().GetUndoCount();
  const int32_t width = firstText->GetRect().Width();
  // Press and release together, so the one unit gathered is dropped again and the loop below
  // starts from nothing.
  key(Qt::Key_Right, Qt::ShiftModifier);
  ASSERT_EQ(firstText->GetRect().Width(), width);
  EXPECT_FALSE(document.IsDirty());
  EXPECT_EQ(label().GetUndoCount(), steps);
  // Ends as well when a step to undo appears without growth, in which case the width check fails.
  // The key is not released between the presses, since the pixels would not add up otherwise.
  while (firstText->GetRect().Width() == width && label().GetUndoCount() == steps)
    keyDown(Qt::Key_Right, Qt::ShiftModifier, {}, true);
  EXPECT_GT(firstText->GetRect().Width(), width);
  // Many presses went before, but only the one that changed the width was recorded.
  EXPECT_EQ(label().GetUndoCount(), steps + 1);
  EXPECT_TRUE(document.IsDirty());
}

struct BarShortcutCase {
  std::string name;
  int key;
  QString text;
  bool boldDown;
  // All command ids expected, in order; empty for a key that is no shortcut.
  std::vector<int> posted;
};

class ViewShortcuts : public DesignViewKeys, public testing::WithParamInterface<BarShortcutCase> {};

TEST_P(ViewShortcuts, CtrlLettersPostToTheTextBar) {
  selectBox();
  frame.bold = GetParam().boldDown;
  key(GetParam().key, Qt::ControlModifier, GetParam().text);
  EXPECT_EQ(frame.posted, GetParam().posted);
  // The box is selected and Ctrl is also the modifier for moving, so the rectangle is checked to
  // show that a letter does not move it.
  EXPECT_EQ(box->GetRect(), TLRect(1000, 1000, 3000, 2000));
}

// Bold has two ids, 301 to switch it on and 311 to switch it off, chosen by the button's state.
// The other shortcuts post one id each, and Ctrl+Q shows that an unknown letter posts none.
INSTANTIATE_TEST_SUITE_P(Keys, ViewShortcuts,
                         testing::Values(BarShortcutCase{"BoldUp", Qt::Key_B, "\x02", false, {301}},
                                         BarShortcutCase{"BoldDown", Qt::Key_B, "\x02", true, {311}},
                                         BarShortcutCase{"Italic", Qt::Key_I, "\x09", false, {302}},
                                         BarShortcutCase{"Smaller", Qt::Key_Less, "<", false, {508}},
                                         BarShortcutCase{"Larger", Qt::Key_Greater, ">", false, {509}},
                                         BarShortcutCase{"Other", Qt::Key_Q, "\x11", false, {}}),
                         [](const testing::TestParamInfo<BarShortcutCase>& info) { return info.param.name; });

TEST_F(DesignViewKeys, CtrlShiftBResizesNothingAndPostsNothing) {
  selectBox();
  // Carries the same character as Ctrl+B, so only the Shift modifier can keep the shortcut from
  // firing.
  key(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier, "\x02");
  EXPECT_TRUE(frame.posted.empty());
  EXPECT_EQ(box->GetRect(), TLRect(1000, 1000, 3000, 2000));
}

TEST_F(DesignViewKeys, EscapeLeavesMarginModeElseTakesTheSelectTool) {
  view.CmViewMargins();
  ASSERT_TRUE(view.GetMode());
  // Two separate duties of the key: in margin mode it ends that mode, and with a drawing tool
  // active, as after CmObjectBox, it goes back to selecting and clears the sticky tool.
  key(Qt::Key_Escape);
  EXPECT_FALSE(view.GetMode());
  view.CmObjectBox();
  key(Qt::Key_Escape);
  EXPECT_EQ(view.GetState(), voraView::StateSelect);
  EXPECT_EQ(view.GetStickyTool(), 0);
}

TEST_F(DesignViewKeys, TabWalksTheSelectionAndShiftTabWrapsBackwards) {
  const std::vector<TObject*>& objects = label().GetObjects();
  label().Select(objects.front(), true);
  view.SetState(voraView::StateSelected);
  // Qt reports Shift+Tab as Key_Backtab. Going back from the first object wraps to the last, and
  // the Tab that follows wraps forward to the first again, so both ends of the list are covered.
  key(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(label().GetSelectedObjects().size(), 1u);
  EXPECT_EQ(label().GetSelectedObjects().front(), objects.back());
  key(Qt::Key_Tab);
  EXPECT_EQ(label().GetSelectedObjects().front(), objects.front());
  EXPECT_EQ(view.GetState(), voraView::StateSelected);
}

TEST_F(DesignViewKeys, F2OpensTheEditorAlsoAtTheLabelsTopEdge) {
  BoxWizard wizard;
  InstallLabelDialogs(&wizard);
  // The top at 0 is the edge case: a coordinate of zero must still count as a valid place for the
  // object to edit.
  box->Rect = TLRect(1000, 0, 3000, 1000);
  label().Select(box, true);
  view.SetState(voraView::StateSelected);
  key(Qt::Key_F2);
  // The wizard is a local of this test, so the global pointer to it is withdrawn before it goes
  // out of scope.
  InstallLabelDialogs(nullptr);
  EXPECT_EQ(wizard.asked, Names{"Box"});
}

TEST_F(DesignViewKeys, SpacePansWhileHeld) {
  TScroller& scroller = *view.GetScroller();
  // Gives the scroller room to move. The drag goes 40 pixels left and 30 up, which at ten pixels
  // to a line scrolls 4 columns and 3 lines.
  scroller.SetRange(100, 100);
  QCursor::setPos(surface()->mapToGlobal(QPoint(300, 300)));
  keyDown(Qt::Key_Space);
  EXPECT_TRUE(view.IsPanning());
  press(QPoint(300, 300));
  moveTo(QPoint(260, 270));
  EXPECT_EQ(scroller.XPos, 4);
  EXPECT_EQ(scroller.YPos, 3);
  release(QPoint(260, 270));
  keyUp(Qt::Key_Space);
  EXPECT_FALSE(view.IsPanning());
  // The drag must have moved the view only, not the objects under the pointer.
  EXPECT_EQ(box->GetRect(), TLRect(1000, 1000, 3000, 2000));
}

TEST_F(DesignViewKeys, SpaceInTheZoomToolDoesNotPan) {
  view.SetState(voraView::StateZoomTool);
  keyDown(Qt::Key_Space);
  EXPECT_FALSE(view.IsPanning());
  keyUp(Qt::Key_Space);
}

TEST_F(DesignViewKeys, KeysTypedIntoTheInPlaceEditorNeverMoveObjects) {
  view.SetState(voraView::StateTextTool);
  click(at(TLPoint(firstText->GetRect().left + 50, firstText->GetRect().top + 50)));
  ASSERT_EQ(view.GetState(), voraView::StateTextEdit);
  ASSERT_NE(label().GetOnScreenEdit(), nullptr);
  const TLRect textAt = firstText->GetRect();
  // Outside the editor these two keys would move and resize a selected object. Here they belong to
  // the caret, as does the letter typed next.
  key(Qt::Key_Right, Qt::ControlModifier);
  key(Qt::Key_Left, Qt::ShiftModifier);
  key(Qt::Key_X, {}, "x");
  // Only the left and top are compared, because the text may become wider with the typed letter.
  EXPECT_EQ(firstText->GetRect().left, textAt.left);
  EXPECT_EQ(firstText->GetRect().top, textAt.top);
  EXPECT_EQ(box->GetRect(), TLRect(1000, 1000, 3000, 2000));
  EXPECT_TRUE(firstText->Contents.GetWide().contains(QLatin1Char('x')));
  // Ends the editing, so both the editor and the text-edit state must be gone. The letter was
  // already in Contents before this key.
  key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(label().GetOnScreenEdit(), nullptr);
  EXPECT_NE(view.GetState(), voraView::StateTextEdit);
}

// The application is busy while a print job holds it.
class BusyApplication : public voraAppServices {
public:
  int GetBusyCount() const override { return 1; }
};

struct LockedCase {
  std::string name;
  // 0 the label's design lock, 1 margin mode, 2 a print job holding the application.
  int lock;
};

class ViewLocked : public DesignViewKeys, public testing::WithParamInterface<LockedCase> {};

TEST_P(ViewLocked, NothingMovesResizesOrIsDeleted) {
  // The box is selected before the lock is set, so each key below has something it could act on
  // and a lock that failed would show.
  selectBox();
  BusyApplication busy;
  switch (GetParam().lock) {
  case 0: label().GetSettings().bDesignLocked = true; break;
  case 1: view.CmViewMargins(); break;
  default: InstallAppServices(&busy); break;
  }
  key(Qt::Key_Right, Qt::ControlModifier);
  key(Qt::Key_Right, Qt::ShiftModifier);
  key(Qt::Key_Delete);
  key(Qt::Key_Tab);
  // Withdrawn for each case, which does no harm where nothing was installed; busy is a local and
  // must not stay reachable after the test.
  InstallAppServices(nullptr);
  EXPECT_EQ(box->GetRect(), TLRect(1000, 1000, 3000, 2000));
  EXPECT_EQ(label().GetObjects().size(), 3u);
  // Shows that Tab was refused too, since it would otherwise have gone on to another object.
  EXPECT_EQ(selectedNames(), Names{"Box"});
  EXPECT_FALSE(label().CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Locks, ViewLocked,
                         testing::Values(LockedCase{"DesignLock", 0}, LockedCase{"MarginMode", 1},
                                         LockedCase{"Busy", 2}),
                         [](const testing::TestParamInfo<LockedCase>& info) { return info.param.name; });

TEST_F(DesignViewKeys, DeleteDeletesTheSelection) {
  selectBox();
  // The same key as in the locked cases, now without a lock: three objects become two, and the
  // view leaves StateSelected because no selection remains.
  key(Qt::Key_Delete);
  EXPECT_EQ(label().GetObjects().size(), 2u);
  EXPECT_EQ(view.GetState(), voraView::StateSelect);
  EXPECT_TRUE(document.IsDirty());
}

}  // namespace
