// Moving and resizing the selection as the design view drives it, snapping to the grid and to
// guide lines, the guide lines themselves, and the off-screen redraw of a drag step.
#include "core/TDeskTop.h"
#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "objects/TGroup.h"
#include "objects/TRectangle.h"
#include "platform/TBitmap.h"
#include "platform/TColor.h"
#include "platform/TMemoryDC.h"
#include "support/KeptSnapPreferences.h"
#include "support/ObjectFixture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The screen at 254 dots per inch and zoom 100: one pixel is ten label units. Snapping to the grid
// is off and guide lines are shown and snapped to, as the preferences start; the test's changes
// to them are undone afterwards.
class MoveResize : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    // The resolution is what ties pixels to label units, so it comes before any coordinate is
    // converted. The tests pass TPoint and TSize values in pixels and TLPoint and TLRect values in
    // label units, ten to the pixel.
    label.GetScreenXY().SetupRes(254, 254);
    DeskTop.bSnapToGrid = false;
    DeskTop.bGuidelinesVisible = true;
    DeskTop.bSnapToGuidelines = true;
    // Grid lines fall on multiples of 100 label units, which is every tenth pixel.
    setGrid(100, 0);
  }
  void TearDown() override {
    // The background colour is put back by hand, because a drag redraw test changes it in the desk
    // settings that all tests share.
    DeskTop.clrBackground = savedBackground;
    ObjectFixture::TearDown();
  }
  // Grid spacing and origin in label units, on both axes.
  static void setGrid(int32_t spacing, int32_t origin) {
    // A hundred label units make a millimetre, so a spacing of 100 becomes 1.0 mm and an origin of
    // 30 becomes 0.3 mm.
    DeskTop.gridSizeX = DeskTop.gridSizeY = TUnit(TUnit::Mm, spacing / 100.0, 300);
    DeskTop.gridOffsetX = DeskTop.gridOffsetY = TUnit(TUnit::Mm, origin / 100.0, 300);
  }
  // A hairline rectangle laid out, so that its limits allow any size.
  TRectangle* shape(const TLRect& rect, bool selected = true) {
    TRectangle* made = addShape(rect);
    made->ThicknessX = made->ThicknessY = 0;
    made->Update();
    // Selecting with true adds to what is selected already, so several calls build up a selection
    // of several objects. Tests that select by a click or build a group pass false here.
    if (selected)
      label.Select(made, true);
    return made;
  }

  KeptSnapPreferences keptSnapping;
  // Read when the fixture is constructed, before SetUp or a test body can change the colour.
  const TColor savedBackground = DeskTop.clrBackground;
  // The window's device context the view would pass.
  TBitmap window{300, 300, 32};
  // Declared after the bitmap it draws on, so it is built later and destroyed earlier. Its 254
  // dots per inch match the label's screen resolution.
  TMemoryDC dc{window, 254, 254};
};

// The coordinate x is snapped to a grid whose lines start at origin; keepHorizontal asks that x be
// left alone.
struct GridCase {
  const char* name;
  int32_t x;
  int32_t origin;
  bool keepHorizontal;
  int32_t expected;
};

class GridSnap : public MoveResize, public ::testing::WithParamInterface<GridCase> {};

// The y coordinate is always kept and must come back exactly as it was.
TEST_P(GridSnap, NearerGridLineOnTiesAwayFromTheOrigin) {
  // With the origin at 30 the lines stand at -70, 30 and 130, so 60 goes to 30, which is 30 units
  // away against 70. With the origin at 0, 50 is equally far from 0 and 100 and goes to 100, and
  // -50 likewise to -100. The y of 57 lies on no grid line, so rounding it by mistake would show.
  setGrid(100, GetParam().origin);
  TLPoint point(GetParam().x, 57);
  label.SnapToGrid(point, true, GetParam().keepHorizontal);
  EXPECT_EQ(point, TLPoint(GetParam().expected, 57));
}

INSTANTIATE_TEST_SUITE_P(Cases, GridSnap,
                         ::testing::Values(GridCase{"SixtyGoesUp", 60, 0, false, 100},
                                           GridCase{"FortyGoesDown", 40, 0, false, 0},
                                           GridCase{"HalfwayGoesAwayFromTheOrigin", 50, 0, false, 100},
                                           GridCase{"NegativeHalfwayGoesAwayFromTheOrigin", -50, 0, false, -100},
                                           GridCase{"NegativeFortyGoesToZero", -40, 0, false, 0},
                                           GridCase{"LinesCountFromTheOrigin", 60, 30, false, 30},
                                           GridCase{"KeptCoordinateStaysExactly", 57, 30, true, 57}),
                         [](const auto& info) { return std::string(info.param.name); });

// Suspension is checked inside SnapToGrid, unlike bSnapToGrid, which SetUp turns off while the
// cases above still snap. Without suspension (60, 40) would become (100, 0).
TEST_F(MoveResize, SuspendedGridSnapsNothing) {
  DeskTop.bGridSuspended = true;
  TLPoint point(60, 40);
  label.SnapToGrid(point, false, false);
  EXPECT_EQ(point, TLPoint(60, 40));
}

// The rectangle spans pixels 100-200 across and 100-150 down.
struct GuideCase {
  const char* name;
  std::vector<int32_t> vertical;
  // Guide line positions are in label units. The shift is how far the whole rectangle is expected
  // to move, and the result holds the direction flags, 0 when nothing snapped.
  std::vector<int32_t> horizontal;
  TLSize shift;
  int result;
};

class GuideSnap : public MoveResize, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(GuideSnap, EdgesWithinFifteenPixelsSnap) {
  // A guide line added with false is vertical and takes its place from x; one added with true is
  // horizontal and takes it from y.
  for (int32_t x : GetParam().vertical)
    label.AddGuideLine(false, TLPoint(x, 0));
  for (int32_t y : GetParam().horizontal)
    label.AddGuideLine(true, TLPoint(0, y));
  const TLRect start(1000, 1000, 2000, 1500);
  TLRect rect = start;
  // The rectangle is changed in place and the return value says in which directions. It is moved,
  // never stretched: both edges take the same shift.
  EXPECT_EQ(label.SnapToGuideLine(rect), GetParam().result);
  EXPECT_EQ(rect, start + GetParam().shift);
}

// The limit of 15 pixels is exclusive: a line at 1140 is 140 units from the left edge and pulls
// it, one at 1150 is 150 away and does not. With lines at 1100 and 2050 the left edge would move
// 100 and the right edge 50, so the right one wins. Lines at 920 and 2080 are both 80 away, and
// the right edge decides. The two directions are settled independently, and their flags are
// combined.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuideSnap,
    ::testing::Values(GuideCase{"LeftEdgeFourteenPixelsAway", {1140}, {}, {140, 0}, TLabel::kSnappedHorizontal},
                      GuideCase{"FifteenPixelsIsTooFar", {1150}, {}, {0, 0}, 0},
                      GuideCase{"NearerRightEdgeWins", {1100, 2050}, {}, {50, 0}, TLabel::kSnappedHorizontal},
                      GuideCase{"TieGoesToTheRightEdge", {920, 2080}, {}, {80, 0}, TLabel::kSnappedHorizontal},
                      GuideCase{"BottomEdge", {}, {1490}, {0, -10}, TLabel::kSnappedVertical},
                      GuideCase{"BothDirections", {990}, {1010}, {-10, 10},
                                TLabel::kSnappedVertical | TLabel::kSnappedHorizontal}),
    [](const auto& info) { return std::string(info.param.name); });

struct DeleteCase {
  const char* name;
  int pixelsAway;
  bool visible;
  size_t remaining;
};

class GuideDelete : public MoveResize, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(GuideDelete, WithinThreePixelsOfAVisibleLine) {
  label.AddGuideLine(true, TLPoint(0, 1000));
  // Visibility changes only after the line was added, so the hidden case has a line that could be
  // deleted but is passed over.
  DeskTop.bGuidelinesVisible = GetParam().visible;
  // Two pixels put the point at 1020, close enough to the line at 1000; four put it at 1040, too
  // far. The x of 500 plays no part for a horizontal line.
  label.DeleteGuideLine(TLPoint(500, 1000 + GetParam().pixelsAway * 10));
  EXPECT_EQ(label.GetGuideLines().size(), GetParam().remaining);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuideDelete,
                         ::testing::Values(DeleteCase{"FourPixelsAwayStays", 4, true, 1},
                                           DeleteCase{"TwoPixelsAwayGoes", 2, true, 0},
                                           DeleteCase{"HiddenLineStays", 2, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveResize, AddedGuideLineKeepsItsPositionInTheUnit) {
  label.SetUnit(TUnit::Mm);
  label.AddGuideLine(false, TLPoint(1250, 777));
  ASSERT_EQ(label.GetGuideLines().size(), 1u);
  const TGuideLine& line = label.GetGuideLines()[0];
  EXPECT_FALSE(line.bHorizontal);
  // A vertical line keeps only its x; the 777 passed as y is dropped to 0. UPos holds the same
  // place in the label's unit, 1250 label units being 12.5 mm.
  EXPECT_EQ(line.Point, TLPoint(1250, 0));
  EXPECT_DOUBLE_EQ(line.UPos.GetValue(), 12.5);
}

class ScriptedGuideLineDialog : public LabelDialogs {
public:
  int GuideLineDialog(HWND, TGuideLine& line) override {
    // The line is changed whatever the answer is, even on cancel, so the test can tell whether the
    // caller discards the edit.
    line.Point.y = 3000;
    return answer;
  }
  int answer = kGuideLineCancel;
};

TEST_F(MoveResize, GuideLineDialogEditsOrDeletesTheLineUnderThePoint) {
  ScriptedGuideLineDialog dialogs;
  // The label calls go through this pointer to a local object, so it has to be taken out again
  // before the test ends.
  InstallLabelDialogs(&dialogs);
  label.AddGuideLine(true, TLPoint(0, 1000));
  // The line at 1000 stands at pixel 100. A click at 110 is ten pixels off and finds nothing; one
  // at 101 finds it. The return value says that a line was found, not that it was changed, so a
  // cancelled dialog also gives true.
  EXPECT_FALSE(label.EditGuideLine(TPoint(50, 110)));
  EXPECT_TRUE(label.EditGuideLine(TPoint(50, 101)));
  EXPECT_EQ(label.GetGuideLines()[0].Point.y, 1000);  // cancelled
  dialogs.answer = LabelDialogs::kGuideLineOk;
  EXPECT_TRUE(label.EditGuideLine(TPoint(50, 101)));
  EXPECT_EQ(label.GetGuideLines()[0].Point.y, 3000);
  dialogs.answer = LabelDialogs::kGuideLineDelete;
  // After the accepted edit the line stands at 3000, so the click has to follow it to pixel 300.
  EXPECT_TRUE(label.EditGuideLine(TPoint(50, 300)));
  EXPECT_TRUE(label.GetGuideLines().empty());
  InstallLabelDialogs(nullptr);
}

TEST_F(MoveResize, MoveShiftsTheUnlockedObjectsAndIsOneUndoStep) {
  DeskTop.bGuidelinesVisible = false;
  TRectangle* first = shape(TLRect(1000, 1000, 1500, 1500));
  TRectangle* second = shape(TLRect(2000, 1000, 2600, 1500));
  TRectangle* locked = shape(TLRect(3000, 1000, 3700, 1500));
  locked->bLocked = true;
  // Preparing marks the unlocked selected objects as Moving, and the later steps work on those.
  // The locked one stays merely Selected and is left where it is.
  label.PrepareForMove();
  EXPECT_EQ(first->SelState, TObject::Moving);
  EXPECT_EQ(locked->SelState, TObject::Selected);
  ASSERT_TRUE(label.CanMove(TSize(40, 0)));
  // Forty pixels are 400 label units. Neither grid nor guide lines are in force here, so the move
  // is exact.
  label.MoveBy(dc, TSize(40, 0), false, false);
  label.EndMoveResize(dc);
  EXPECT_EQ(first->GetRect(), TLRect(1400, 1000, 1900, 1500));
  EXPECT_EQ(second->GetRect(), TLRect(2400, 1000, 3000, 1500));
  EXPECT_EQ(locked->GetRect(), TLRect(3000, 1000, 3700, 1500));
  EXPECT_TRUE(first->IsSelected());
  EXPECT_TRUE(locked->IsSelected());
  // Ending the move puts the objects back to Selected and releases the bitmap an object holds for
  // the drag.
  EXPECT_TRUE(first->ObjectBitmap.IsNull());
  ASSERT_TRUE(label.Undo());
  // The object is looked up by its ID again instead of through the old pointer, since undo may
  // have put another object in its place. Both objects moved in one step, so nothing is left to
  // undo.
  EXPECT_EQ(label.FindObject(first->ID)->GetRect(), TLRect(1000, 1000, 1500, 1500));
  EXPECT_FALSE(label.CanUndo());
}

// The selection starts at (1000, 1000) and is moved one pixel each way, to (1010, 1010).
struct MoveSnapCase {
  const char* name;
  std::vector<int32_t> vertical;
  std::vector<int32_t> horizontal;
  TLPoint topLeft;
};

class MoveSnap : public MoveResize, public ::testing::WithParamInterface<MoveSnapCase> {};

// From 1010 a vertical guide line at 1050 is 40 units away and takes the left edge, while the grid
// of 1000 would pull it back to 1000. A coordinate that a guide line has taken is therefore kept
// from the grid, and only the other one is rounded: with no horizontal line y goes from 1010 to
// 1000.
TEST_P(MoveSnap, GuideLinesFirstThenTheGridForWhatIsLeft) {
  DeskTop.bSnapToGrid = true;
  setGrid(1000, 0);
  for (int32_t x : GetParam().vertical)
    label.AddGuideLine(false, TLPoint(x, 0));
  for (int32_t y : GetParam().horizontal)
    label.AddGuideLine(true, TLPoint(0, y));
  TRectangle* moved = shape(TLRect(1000, 1000, 1500, 1500));
  label.PrepareForMove();
  label.MoveBy(dc, TSize(1, 1), false, false);
  EXPECT_EQ(moved->GetRect().TopLeft(), GetParam().topLeft);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveSnap,
                         ::testing::Values(MoveSnapCase{"GridOnly", {}, {}, {1000, 1000}},
                                           MoveSnapCase{"BothSnappedSkipsTheGrid", {1050}, {1030}, {1050, 1030}},
                                           MoveSnapCase{"SnappedCoordinateStaysOnItsLine", {1050}, {}, {1050, 1000}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveResize, KeyboardWidthResizeTakesTheRightEdgeOfEveryUnlockedObject) {
  TRectangle* first = shape(TLRect(1000, 1000, 1500, 1500));
  TRectangle* second = shape(TLRect(2000, 1000, 2600, 1800));
  TRectangle* locked = shape(TLRect(3000, 1000, 3700, 1500));
  locked->bLocked = true;
  // The keyboard has no grabbed point to choose a handle from, so the mode gives each unlocked
  // object the same one: 5, on the right edge.
  label.PrepareForResize(TLabel::kKeyboardWidth);
  EXPECT_EQ(first->ResizeHandle, 5);
  EXPECT_EQ(second->ResizeHandle, 5);
  EXPECT_EQ(first->SelState, TObject::Resizing);
  TSize change(10, 0);
  // The change is passed by reference, so the call can hand back a different one; here it is
  // accepted in full. Each object grows by the same 100 units whatever its own width: 500 becomes
  // 600 and 600 becomes 700.
  label.ResizeBy(dc, change);
  EXPECT_EQ(change, TSize(10, 0));
  label.EndMoveResize(dc);
  EXPECT_EQ(first->GetRect(), TLRect(1000, 1000, 1600, 1500));
  EXPECT_EQ(second->GetRect(), TLRect(2000, 1000, 2700, 1800));
  EXPECT_EQ(locked->GetRect(), TLRect(3000, 1000, 3700, 1500));
  // The locked object is not resized but still counts as selected.
  EXPECT_EQ(label.GetSelectedObjects().size(), 3u);
}

TEST_F(MoveResize, KeyboardHeightResizeTakesTheBottomEdge) {
  TRectangle* box = shape(TLRect(1000, 1000, 1500, 1500));
  label.PrepareForResize(TLabel::kKeyboardHeight);
  // Ten pixels down move only the bottom edge, from 1500 to 1600.
  TSize change(0, 10);
  label.ResizeBy(dc, change);
  label.EndMoveResize(dc);
  EXPECT_EQ(box->GetRect(), TLRect(1000, 1000, 1500, 1600));
}

TEST_F(MoveResize, GroupGrabbedByACornerResizesItsMembersByTheirCorner) {
  TRectangle* first = shape(TLRect(1000, 1000, 1500, 1500), false);
  TRectangle* second = shape(TLRect(2000, 2000, 2500, 2500), false);
  TGroup* both = group({first, second});
  // An empty rectangle acts as a click. Pixel 120 is 1200 in label units, inside the first member,
  // and a click on a member selects its group.
  label.Select(TRect(120, 120, 120, 120), false);
  ASSERT_TRUE(both->IsSelected());
  // The group spans pixels 100-250: its bottom-right handle stands just outside.
  label.PrepareForResize(TPoint(251, 251));
  // The selection lists the group alone, yet the handle and the Resizing state are passed on to
  // its members.
  ASSERT_EQ(label.GetSelectedObjects(), std::vector<TObject*>{both});
  EXPECT_EQ(both->ResizeHandle, 8);
  EXPECT_EQ(first->ResizeHandle, 8);
  EXPECT_EQ(second->SelState, TObject::Resizing);
  // Fifteen pixels are 150 units, so the group's far corner goes from 2500 to 2650. The outer
  // corners of the members stay on those of the group, and the first member must become wider than
  // 500, which shows that members are stretched and not just shifted.
  TSize change(15, 15);
  label.ResizeBy(dc, change);
  label.EndMoveResize(dc);
  EXPECT_EQ(both->GetRect(), TLRect(1000, 1000, 2650, 2650));
  EXPECT_EQ(first->GetRect().TopLeft(), TLPoint(1000, 1000));
  EXPECT_EQ(second->GetRect().BottomRight(), TLPoint(2650, 2650));
  EXPECT_GT(first->GetRect().Width(), 500);
  EXPECT_TRUE(both->IsSelected());
  EXPECT_TRUE(label.Undo());
  EXPECT_EQ(label.FindObject(second->ID)->GetRect(), TLRect(2000, 2000, 2500, 2500));
}

TEST_F(MoveResize, MovedGroupIsSelectedAfterwards) {
  TRectangle* first = shape(TLRect(1000, 1000, 1500, 1500), false);
  TRectangle* second = shape(TLRect(2000, 2000, 2500, 2500), false);
  TGroup* both = group({first, second});
  label.Select(TRect(120, 120, 120, 120), false);
  label.PrepareForMove();
  label.MoveBy(dc, TSize(10, 0), false, false);
  label.EndMoveResize(dc);
  EXPECT_EQ(both->GetRect(), TLRect(1100, 1000, 2600, 2500));
  EXPECT_EQ(second->GetRect(), TLRect(2100, 2000, 2600, 2500));
  // Group and members all return from Moving to Selected. The group is searched for in the
  // selection, so the check does not depend on what else is listed there.
  EXPECT_EQ(both->SelState, TObject::Selected);
  EXPECT_EQ(first->SelState, TObject::Selected);
  EXPECT_NE(std::find(label.GetSelectedObjects().begin(), label.GetSelectedObjects().end(), both),
            label.GetSelectedObjects().end());
}

TEST_F(MoveResize, GrabbedHandleBecomesTheAnchor) {
  TRectangle* box = shape(TLRect(1000, 1000, 1500, 1500));
  // Pixel 80 is 20 pixels away from the box's corner at 100, so no handle is hit and the anchor
  // stays at 0.
  label.SetNewAnchor(TPoint(80, 80));
  EXPECT_EQ(box->AnchorPoint, 0);
  label.SetNewAnchor(TPoint(151, 151));  // the bottom-right handle
  EXPECT_EQ(box->AnchorPoint, 8);
}

// The window shows white; the region of the step is painted over with the page (desk and label
// in one colour here), the
// objects that stay where they are, and nothing outside it.
TEST_F(MoveResize, DragStepIsRedrawnOffScreenInItsRegionOnly) {
  DeskTop.bGuidelinesVisible = false;
  DeskTop.clrBackground = TColor(0, 128, 0);
  label.SetLabelColor(TColor(0, 128, 0));
  dc.FillRect(TRect(0, 0, 300, 300), TBrush(TColor::White));
  // Left unselected, this rectangle does not move. Its line is 100 units thick, so its left side
  // covers pixels 115 to 125 and crosses the right border of the region.
  TRectangle* still = shape(TLRect(1150, 950, 1300, 1300), false);
  still->ThicknessX = still->ThicknessY = 100;
  still->Update();
  shape(TLRect(1000, 1000, 1100, 1100));
  label.PrepareForMove();
  // The box goes from pixels 100-110 to 105-115. The region covers the old and the new place with
  // six pixels more on each side.
  label.MoveBy(dc, TSize(5, 0), false, false);
  // The region: pixels 94-121 across and 94-116 down.
  const QImage& pixels = *dc.RasterImage();
  // In turn: page inside the region, the still rectangle inside it, then a point right of it and
  // one below it, both of which keep the window's white.
  EXPECT_EQ(QColor(pixels.pixel(97, 112)), QColor(0, 128, 0));
  EXPECT_EQ(QColor(pixels.pixel(118, 105)), QColor(Qt::black));
  EXPECT_EQ(QColor(pixels.pixel(125, 105)), QColor(Qt::white));
  EXPECT_EQ(QColor(pixels.pixel(97, 120)), QColor(Qt::white));
}

// The region shows the label as the view does, its guide lines too, and over it the objects being
// dragged at their new place.
TEST_F(MoveResize, DragStepShowsTheDraggedObjectsOverTheLabel) {
  // The line at 960 is only 90 units from the box's new left edge at 1050, so with snapping on it
  // would pull the box back onto itself.
  DeskTop.bSnapToGuidelines = false;
  DeskTop.clrBackground = TColor(0, 128, 0);
  label.SetLabelColor(TColor(0, 128, 0));
  dc.FillRect(TRect(0, 0, 300, 300), TBrush(TColor::White));
  label.AddGuideLine(false, TLPoint(960, 0));
  TRectangle* dragged = shape(TLRect(1000, 1000, 1100, 1100));
  // A line as thick as the box is wide fills it, so a pixel in its middle shows the box and not
  // the page.
  dragged->ThicknessX = dragged->ThicknessY = 100;
  dragged->Update();
  label.PrepareForMove();
  label.MoveBy(dc, TSize(5, 0), false, false);
  const QImage& pixels = *dc.RasterImage();
  // Pixel 112 lies only in the new place (105-115) and pixel 101 only in the old one (100-110), so
  // the pair shows that the box was drawn anew and its old image removed.
  EXPECT_NE(QColor(pixels.pixel(112, 105)), QColor(0, 128, 0)) << "the box at its new place";
  EXPECT_EQ(QColor(pixels.pixel(101, 105)), QColor(0, 128, 0)) << "left of it";
  EXPECT_EQ(QColor(pixels.pixel(96, 114)), QColor(128, 128, 128)) << "the guide line";
}

}  // namespace
