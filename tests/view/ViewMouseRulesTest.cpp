// The design view's mouse rules: the tool table, where the pointer jumps for a new object that is
// sized by dragging, the edge a handle drags, the axis a Ctrl-held move keeps to, the context menu
// by what lies under the click, and the cursor by state.

#include "view/ViewMouseRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ViewMouse;

// Sixteen tool states are checked, then two states that create nothing and must give group None
// with kind and flags 0. StateLineTool and StateDiagonalLineTool give the same kind 305 and flags
// 0, so a caller holding just the Tool cannot tell them apart and has to look at the state. The
// variable tools share their plain tool's kind and differ by flag 1; clip art is a picture, kind
// 303, with flag 4.
TEST(ToolTableTest, EachToolCreatesItsKindWithItsFlags) {
  struct Row {
    int state;
    ToolGroup group;
    int kind;
    unsigned short flags;
  };
  const Row rows[] = {
      {StateRectangleTool, ToolGroup::Shape, 302, 0},     {StateLineTool, ToolGroup::Shape, 305, 0},
      {StateDiagonalLineTool, ToolGroup::Shape, 305, 0},  {StateInverseTool, ToolGroup::Shape, 306, 0},
      {StateEllipseTool, ToolGroup::Shape, 313, 0},       {StateParagraphTool, ToolGroup::Shape, 309, 0},
      {StateVarParagraphTool, ToolGroup::Shape, 309, 1},  {StateRTFTool, ToolGroup::Shape, 312, 0},
      {StateCurvedTextTool, ToolGroup::Shape, 320, 0},    {StateTextTool, ToolGroup::Text, 301, 0},
      {StateVarTextTool, ToolGroup::Text, 301, 1},        {StatePictureTool, ToolGroup::PictureOrBarcode, 303, 0},
      {StateVarPictureTool, ToolGroup::PictureOrBarcode, 303, 1},
      {StateClipArtTool, ToolGroup::PictureOrBarcode, 303, 4},
      {StateBarcodeTool, ToolGroup::PictureOrBarcode, 304, 0},
      {StateVarBarcodeTool, ToolGroup::PictureOrBarcode, 304, 1},
      {StateSelected, ToolGroup::None, 0, 0},             {StateZoomTool, ToolGroup::None, 0, 0},
  };
  // The state goes into each message because all rows share these three checks, and a failure
  // would otherwise not say which row it came from.
  for (const Row& row : rows) {
    const Tool tool = ToolOf(row.state);
    EXPECT_EQ(tool.group, row.group) << "state " << row.state;
    EXPECT_EQ(tool.kind, row.kind) << "state " << row.state;
    EXPECT_EQ(tool.flags, row.flags) << "state " << row.state;
  }
}

// For a size of 40 by 20, a boxed shape puts the pointer 2 past the far corner on both axes: 40 +
// 2 and 20 + 2. A line takes the same 42 across but half the height, 10, and a diagonal line stays
// at height 0.
TEST(SizingPointerTest, JumpsPastTheFarCornerOrToTheLineEnd) {
  const TSize size(40, 20);
  EXPECT_EQ(SizingPointerOffset(StateRectangleTool, size), TSize(42, 22));
  EXPECT_EQ(SizingPointerOffset(StateEllipseTool, size), TSize(42, 22));
  EXPECT_EQ(SizingPointerOffset(StateLineTool, size), TSize(42, 10));
  EXPECT_EQ(SizingPointerOffset(StateDiagonalLineTool, size), TSize(42, 0));
}

// The name becomes the suffix of the generated test's name, so it must be unique among the cases
// and hold no spaces or punctuation.
struct EdgeCase {
  std::string name;
  int action;
  TPoint edge;
};

class DraggedEdgeTest : public testing::TestWithParam<EdgeCase> {};

// The pointer (50, 40) lies inside the selection and shares no coordinate with its edges, so each
// result shows which coordinates were replaced. Action 4 drags just the top edge: y becomes 20 and
// x stays the pointer's 50. A corner such as action 11 replaces both and gives (110, 70).
TEST_P(DraggedEdgeTest, StartsOnTheEdgesTheHandleDrags) {
  const TRect selection(10, 20, 110, 70);
  EXPECT_EQ(DraggedEdgePoint(GetParam().action, selection, TPoint(50, 40)), GetParam().edge);
}

// Actions run row by row from 3 to 11, and 7, the place between the two middle handles, has no
// case here. Action 1 is no handle, so the pointer comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Handles, DraggedEdgeTest,
                         testing::Values(EdgeCase{"TopLeft", 3, TPoint(10, 20)}, EdgeCase{"TopCentre", 4, TPoint(50, 20)},
                                         EdgeCase{"TopRight", 5, TPoint(110, 20)},
                                         EdgeCase{"MiddleLeft", 6, TPoint(10, 40)},
                                         EdgeCase{"MiddleRight", 8, TPoint(110, 40)},
                                         EdgeCase{"BottomLeft", 9, TPoint(10, 70)},
                                         EdgeCase{"BottomCentre", 10, TPoint(50, 70)},
                                         EdgeCase{"BottomRight", 11, TPoint(110, 70)},
                                         EdgeCase{"NoHandle", 1, TPoint(50, 40)}),
                         [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

// Without Ctrl neither flag is set. With Ctrl the distances are compared by size and not by sign:
// (-3, 25) is vertical because 25 exceeds 3, and (7, -7) counts as a tie.
TEST(MoveAxisLockTest, CtrlKeepsTheAxisOfTheLargerDistance) {
  EXPECT_FALSE(MoveAxisLock(TSize(30, 5), false).horizontalOnly);
  EXPECT_FALSE(MoveAxisLock(TSize(30, 5), false).verticalOnly);
  EXPECT_TRUE(MoveAxisLock(TSize(30, 5), true).horizontalOnly);
  EXPECT_TRUE(MoveAxisLock(TSize(-3, 25), true).verticalOnly);
  // A tie keeps to the vertical axis.
  EXPECT_TRUE(MoveAxisLock(TSize(7, -7), true).verticalOnly);
}

// The arguments are the embedded-object flag, the kind of the object under the click and the mouse
// action. The kinds are the numbers of the tool table, so 304 is a barcode and gets its own menu,
// while 302 and 305 share the object menu. With kind 0 the action decides: 20 and 21 are guide
// lines, 0 is the bare label area.
TEST(ContextMenuTest, ByWhatLiesUnderTheClick) {
  EXPECT_EQ(ContextMenuFor(true, 0, 0), MenuOleObject);
  EXPECT_EQ(ContextMenuFor(false, 304, 1), MenuBarcode);
  EXPECT_EQ(ContextMenuFor(false, 302, 1), MenuObject);
  EXPECT_EQ(ContextMenuFor(false, 305, 1), MenuObject);
  EXPECT_EQ(ContextMenuFor(false, 0, 20), MenuGuideLine);
  EXPECT_EQ(ContextMenuFor(false, 0, 21), MenuGuideLine);
  EXPECT_EQ(ContextMenuFor(false, 0, 0), MenuLabelArea);
  EXPECT_TRUE(RemovesShapeItems(305));
  EXPECT_TRUE(RemovesShapeItems(306));
  EXPECT_FALSE(RemovesShapeItems(302));
}

struct CursorCase {
  std::string name;
  CursorInput input;
  int cursor;
};

// Sets just the state and action; the other fields keep the defaults of CursorInput. Cases that
// need one more field set it on the returned copy in a lambda.
CursorInput In(int state, int action = 0) {
  CursorInput input;
  input.state = state;
  input.action = action;
  return input;
}

class CursorTest : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorTest, ShowsTheCursorOfTheState) { EXPECT_EQ(CursorFor(GetParam().input), GetParam().cursor); }

// Several cases differ from a neighbour in one field to show which one wins. StateSelected with
// action 1 shows the move cursor, yet panning turns the same input into the hand. A drag state
// that is not known, 9 here, leaves the cursor as it is. Handle cursors are counted from the first
// handle, action 3, so action 11 gives kCursorSizing + 8.
INSTANTIATE_TEST_SUITE_P(
    States, CursorTest,
    testing::Values(
        CursorCase{"RectangleTool", In(StateRectangleTool), CursorRectangle},
        CursorCase{"DiagonalLineTool", In(StateDiagonalLineTool), CursorLine},
        CursorCase{"TextToolOverAFixedText", [] { auto i = In(StateTextTool); i.overFixedText = true; return i; }(),
                   CursorIBeam},
        CursorCase{"TextToolElsewhere", In(StateVarTextTool), CursorText},
        CursorCase{"ParagraphTool", In(StateParagraphTool), CursorParagraph},
        CursorCase{"ZoomTool", In(StateZoomTool), CursorZoom},
        CursorCase{"ZoomBandWithAlt", [] { auto i = In(StateZoomBand); i.alt = true; return i; }(), CursorUnzoom},
        CursorCase{"Panning", [] { auto i = In(StateSelected, 1); i.panning = true; return i; }(), CursorHand},
        CursorCase{"EmptyArea", In(StateSelect, 0), kCursorArrow},
        CursorCase{"OverTheSelection", In(StateSelected, 1), CursorMove},
        CursorCase{"DragCopy", [] { auto i = In(StateMoving, 1); i.dragDropState = 2; return i; }(), CursorDragCopy},
        CursorCase{"UnknownDragState", [] { auto i = In(StateMoving, 1); i.dragDropState = 9; return i; }(),
                   kCursorUnchanged},
        CursorCase{"HorizontalGuideLine", In(StateSelect, 20), CursorSplitV},
        CursorCase{"VerticalGuideLine", In(StateSelect, 21), CursorSplitH},
        CursorCase{"BottomRightHandle", In(StateSelected, 11), kCursorSizing + 8}),
    [](const testing::TestParamInfo<CursorCase>& info) { return info.param.name; });

// The fixed count makes adding or removing a cursor fail here, a reminder that the enumeration and
// the resource names must change together. EXPECT_STREQ compares the text, not the pointers.
TEST(CursorResourceTest, TwentyOneCursorsByTheirNames) {
  EXPECT_EQ(CursorCount, 21);
  EXPECT_STREQ(CursorResource(CursorRectangle), "IDC_RECTANGLE");
  EXPECT_STREQ(CursorResource(CursorIBeam), "");
  EXPECT_STREQ(CursorResource(CursorSplitV), "IDC_SPLITV");
  EXPECT_STREQ(CursorResource(CursorCurvedText), "IDC_CURVEDT");
}

}  // namespace
