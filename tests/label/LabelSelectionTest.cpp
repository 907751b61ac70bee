// Selecting objects by click, rectangle, kind and Tab, the selection rectangles, and what the
// design view's hit tests find under the mouse: objects, handles, guide lines and the dimension
// lines of a stock.
#include "label/LabelStockLayout.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "support/ObjectFixture.h"
#include "support/StatusRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The screen at 254 dots per inch and zoom 100: one pixel is ten label units.
class Selection : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    // Clicks are given in pixels and object rectangles in label units, so a click at (50, 50)
    // means unit (500, 500). Changing this resolution would shift the expected hits of the tests
    // below.
    label.GetScreenXY().SetupRes(254, 254);
  }
  // Three objects inside each other, largest first in the arguments' names.
  void nested() {
    // In pixels the three cover 0 to 100, 10 to 90 and 20 to 80, so a point such as 15 lies in
    // Outer and Middle but not in Inner.
    outer = add(TObject::KindRectangle, "Outer", TLRect(0, 0, 1000, 1000));
    middle = add(TObject::KindRectangle, "Middle", TLRect(100, 100, 900, 900));
    inner = add(TObject::KindText, "Inner", TLRect(200, 200, 800, 800));
  }
  // Names come in the order of the selection list, joined by single spaces, so comparing them
  // checks the order as well as the content.
  std::string selectedNames() const {
    std::string names;
    for (const TObject* object : label.GetSelectedObjects())
      names += (names.empty() ? "" : " ") + object->GetName().toStdString();
    return names;
  }
  // A click is a rectangle whose corners coincide; a drag passes one with an extent to the same
  // Select.
  static TRect click(int x, int y) { return TRect(x, y, x, y); }

  // These stay null until nested() has run, so a test that skips it must not use them.
  TObject* outer = nullptr;
  TObject* middle = nullptr;
  TObject* inner = nullptr;
};

TEST_F(Selection, ClickSelectsTheSmallestAndAddTogglesIt) {
  nested();
  // Select returns how many objects are selected afterwards, not how many the call changed: a
  // repeated click still gives 1, and toggling the last one off gives 0.
  EXPECT_EQ(label.Select(click(50, 50), false), 1);
  EXPECT_EQ(selectedNames(), "Inner");
  EXPECT_EQ(label.Select(click(50, 50), false), 1);
  EXPECT_EQ(selectedNames(), "Inner");
  EXPECT_EQ(label.Select(click(50, 50), true), 0);
  EXPECT_EQ(selectedNames(), "");
  EXPECT_FALSE(inner->IsSelected());
}

TEST_F(Selection, DraggedRectangleSelectsWhatItTouchesOnTheCurrentSide) {
  nested();
  TObject* far = add(TObject::KindRectangle, "Far", TLRect(5000, 5000, 5100, 5100));
  // Back covers pixels 30 to 40 and so overlaps the dragged rectangle of 25 to 35; only its side
  // keeps it out.
  TObject* back = add(TObject::KindRectangle, "Back", TLRect(300, 300, 400, 400));
  back->Side = 1;
  label.Select(far, true);
  // Touches Inner and Middle only (Outer too, which holds the rectangle); Far stays selected.
  EXPECT_EQ(label.Select(TRect(25, 25, 35, 35), false), 4);
  // Without add, a drag keeps what was selected before: Far plus the three touched objects make 4.
  // The names run from the smallest, Far with 10 pixels, to the largest.
  EXPECT_EQ(selectedNames(), "Far Inner Middle Outer");
  EXPECT_FALSE(back->IsSelected());
  // With add, every touched object toggles.
  EXPECT_EQ(label.Select(TRect(25, 25, 35, 35), true), 1);
  // The three touched objects were selected and drop out; Far is not touched and remains.
  EXPECT_EQ(selectedNames(), "Far");
}

struct EdgeCase {
  const char* name;
  TPoint point;
  bool selects;
};

class SelectionEdges : public Selection, public ::testing::WithParamInterface<EdgeCase> {};

// The object covers pixels 10 to 20 in both directions; touching is strict.
TEST_P(SelectionEdges, ClickOnAnEdgeMisses) {
  TObject* object = add(TObject::KindRectangle, "Box", TLRect(100, 100, 200, 200));
  const TPoint p = GetParam().point;
  // For a click, strict touching means 10 < x < 20 and the same for y, so 15 hits while 10 and 20
  // both miss.
  label.Select(click(p.x, p.y), false);
  EXPECT_EQ(object->IsSelected(), GetParam().selects);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionEdges,
                         ::testing::Values(EdgeCase{"Inside", {15, 15}, true}, EdgeCase{"LeftEdge", {10, 15}, false},
                                           EdgeCase{"TopEdge", {15, 10}, false},
                                           EdgeCase{"RightEdge", {20, 15}, false},
                                           EdgeCase{"BottomEdge", {15, 20}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Selection, SelectAllTakesTheKindOnTheCurrentSideOnly) {
  nested();
  TObject* back = add(TObject::KindText, "Back", TLRect(300, 300, 400, 400));
  back->Side = 1;
  EXPECT_EQ(label.SelectAll(TObject::KindText), 1);
  EXPECT_EQ(selectedNames(), "Inner");
  // Inner is still selected from the call before. It is counted once and not toggled off, so the
  // result is 3.
  EXPECT_EQ(label.SelectAll(TLabel::kAllKinds), 3);
  EXPECT_EQ(selectedNames(), "Inner Middle Outer");
  EXPECT_FALSE(back->IsSelected());
}

struct TabCase {
  const char* name;
  const char* selected;  // before the step; empty for none
  bool backward;
  const char* expected;
  int barUpdates;  // the bars follow a text, not a box
};

class TabSelection : public Selection, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabSelection, StepsInSizeOrderAndWraps) {
  nested();
  // The recorder is in place before the starting object is selected. The 0 expected when starting
  // from the text Inner therefore also shows that this first Select updates no bars.
  StatusRecorder status(label);
  if (TObject* start = label.FindObject(QByteArray(GetParam().selected)))
    label.Select(start, true);
  label.TabSelection(GetParam().backward);
  EXPECT_EQ(selectedNames(), GetParam().expected);
  EXPECT_EQ(status.bars.changes, GetParam().barUpdates);
}

// The size order is Inner, Middle, Outer. With nothing selected both directions start at Inner,
// whereas backward from Inner wraps to Outer. The bars change once when the step ends on Inner,
// the only text.
INSTANTIATE_TEST_SUITE_P(Cases, TabSelection,
                         ::testing::Values(TabCase{"ForwardToTheNextLarger", "Inner", false, "Middle", 0},
                                           TabCase{"ForwardFromTheLargestWraps", "Outer", false, "Inner", 1},
                                           TabCase{"BackwardFromTheSmallestWraps", "Inner", true, "Outer", 0},
                                           TabCase{"ForwardWithoutSelection", "", false, "Inner", 1},
                                           TabCase{"BackwardWithoutSelection", "", true, "Inner", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Selection, ClickedOleObjectHidesTheObjectBehindIt) {
  nested();
  EXPECT_EQ(label.GetClickedObject(TPoint(50, 50)), inner);
  EXPECT_EQ(label.GetClickedObject(TPoint(15, 15)), middle);
  EXPECT_EQ(label.GetClickedObject(TPoint(150, 150)), nullptr);
  inner->Kind = TObject::KindOle;
  // The OLE object is neither returned itself nor skipped in favour of Middle, which also covers
  // this point.
  EXPECT_EQ(label.GetClickedObject(TPoint(50, 50)), nullptr);
}

TEST_F(Selection, SelectionRectangleOfOnePixelIsThirteenWithItsMargin) {
  TObject* dot = add(TObject::KindRectangle, "Dot", TLRect(100, 100, 110, 110));
  EXPECT_TRUE(label.GetLSelRect().IsNull());
  label.Select(dot, true);
  // Ten label units make one pixel, so the object spans 10 to 11. The margin adds 12 pixels in
  // each direction, giving 13.
  EXPECT_EQ(label.GetSelRect(0), TRect(10, 10, 11, 11));
  const TRect margin = label.GetSelRect(1);
  EXPECT_EQ(margin.Width(), 13);
  EXPECT_EQ(margin.Height(), 13);
}

TEST_F(Selection, ElementsRectangleHoldsEveryObjectOrThePrintedPictures) {
  EXPECT_TRUE(label.GetElementsRect(false).IsNull());
  EXPECT_FALSE(label.HasElementsArea());
  add(TObject::KindRectangle, "Empty", TLRect());
  EXPECT_FALSE(label.HasElementsArea()) << "an object without an area";
  add(TObject::KindText, "Text", TLRect(100, 100, 200, 200));
  EXPECT_TRUE(label.HasElementsArea());
  add(TObject::KindPicture, "Picture", TLRect(300, 50, 400, 150));
  add(TObject::KindOle, "Ole", TLRect(500, 500, 600, 700));
  // Left comes from Text, top from Picture, right and bottom from Ole. The object without an area
  // adds nothing, or the rectangle would not start at 100 and 50.
  EXPECT_EQ(label.GetElementsRect(false), TLRect(100, 50, 600, 700));
  // With true the text is left out, which moves the left edge from 100 to 300.
  EXPECT_EQ(label.GetElementsRect(true), TLRect(300, 50, 600, 700));
}

TEST_F(Selection, FindsByNumberAndByNameInAnyCase) {
  nested();
  // The cast selects the lookup by number, which takes an unsigned value, instead of the one by
  // name.
  EXPECT_EQ(TLabel::FindObject(label.GetObjects(), static_cast<unsigned>(middle->ID)), middle);
  EXPECT_EQ(TLabel::FindObject(label.GetObjects(), 999u), nullptr);
  EXPECT_EQ(TLabel::FindObject(label.GetObjects(), QByteArray("oUTER")), outer);
  // The lookup covers only the list it is given: Outer is on the label but not selected.
  EXPECT_EQ(TLabel::FindObject(label.GetSelectedObjects(), QByteArray("Outer")), nullptr);
  EXPECT_TRUE(label.IsObjectTypePresent(TObject::KindText));
  EXPECT_FALSE(label.IsObjectTypePresent(TObject::KindBarcode));
}

TEST_F(Selection, AKindIsPresentUntilItsLastObjectLeaves) {
  nested();
  label.DetachObject(outer, true);
  EXPECT_TRUE(label.IsObjectTypePresent(TObject::KindRectangle)) << "Middle is left";
  label.DetachObject(middle, false);
  EXPECT_FALSE(label.IsObjectTypePresent(TObject::KindRectangle));
  label.DetachObject(middle, true);
  EXPECT_FALSE(label.IsObjectTypePresent(TObject::KindRectangle)) << "a second detach changes nothing";
  // The kind must be present again after one new object. A count that the repeated detach had
  // pushed below zero would fail here.
  add(TObject::KindRectangle, "Again");
  EXPECT_TRUE(label.IsObjectTypePresent(TObject::KindRectangle));
  EXPECT_TRUE(label.IsObjectTypePresent(TObject::KindText));
}

// Two selected objects: A over pixels 10-30, B over pixels 40-60; a horizontal guide line at
// pixel 100 and a vertical one at pixel 200.
struct ActionCase {
  const char* name;
  TPoint point;
  int expected;
};

class Actions : public Selection, public ::testing::WithParamInterface<ActionCase> {
protected:
  void SetUp() override {
    Selection::SetUp();
    a = add(TObject::KindRectangle, "A", TLRect(100, 100, 300, 300));
    b = add(TObject::KindRectangle, "B", TLRect(400, 400, 600, 600));
    // The bit number is not the action offset: bit 7 stands for the bottom-right handle, while
    // kActionFirstHandle + 7 in the cases is the bottom-centre one.
    b->ResizeFlag = 0xff & ~0x80;  // no bottom-right handle
    label.Select(a, true);
    label.Select(b, true);
    label.AddGuideLine(true, TLPoint(0, 1000));
    label.AddGuideLine(false, TLPoint(2000, 0));
  }
  TObject* a = nullptr;
  TObject* b = nullptr;
};

// The handle points lie just outside the frames: (8, 8) is two pixels off A's corner at 10, and
// (31, 20) one pixel past its right edge. At B's corner (61, 61) the handle is switched off and
// the result is a move. A guide line is caught up to two pixels away: 102 hits the line at 100,
// 103 misses.
TEST_P(Actions, CodeUnderTheMouse) { EXPECT_EQ(label.GetAction(GetParam().point), GetParam().expected); }

// Handles lie outside the frame: a corner handle's square reaches 4 pixels out.
INSTANTIATE_TEST_SUITE_P(
    Cases, Actions,
    ::testing::Values(ActionCase{"Interior", {20, 20}, TLabel::kActionMove},
                      ActionCase{"TopLeftHandle", {8, 8}, TLabel::kActionFirstHandle + 0},
                      ActionCase{"TopCentreHandle", {20, 8}, TLabel::kActionFirstHandle + 1},
                      ActionCase{"MiddleRightHandle", {31, 20}, TLabel::kActionFirstHandle + 5},
                      ActionCase{"BottomCentreHandle", {20, 31}, TLabel::kActionFirstHandle + 7},
                      ActionCase{"HandleNotPermittedMoves", {61, 61}, TLabel::kActionMove},
                      ActionCase{"Nothing", {80, 20}, TLabel::kActionNone},
                      ActionCase{"HorizontalGuideLine", {80, 102}, TLabel::kActionHorizontalGuideLine},
                      ActionCase{"VerticalGuideLine", {198, 20}, TLabel::kActionVerticalGuideLine},
                      ActionCase{"GuideLineThreePixelsAwayMisses", {80, 103}, TLabel::kActionNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Actions, HandleOfOneObjectOverridesTheInteriorOfAnother) {
  // A grows over B's top-left handle; B comes later in the selection (it is larger now).
  a->Rect = TLRect(100, 100, 450, 450);
  b->Rect = TLRect(390, 390, 800, 800);
  // A now covers pixels 10 to 45 and B starts at 39. The point 37 is therefore inside A and two
  // pixels outside B's corner, and the handle has to win although A comes first.
  EXPECT_EQ(label.GetAction(TPoint(37, 37)), TLabel::kActionFirstHandle + 0);
}

TEST_F(Actions, LockedObjectsGiveNoAction) {
  a->bLocked = true;
  EXPECT_EQ(label.GetAction(TPoint(20, 20)), TLabel::kActionNone);
  // The lock covers the handles too: this is the point that gives the top-left handle while A is
  // unlocked.
  EXPECT_EQ(label.GetAction(TPoint(8, 8)), TLabel::kActionNone);
}

// A stock shows its dimension lines 10 mm outside the page: the page starts at (-500, -500) label
// units and measures 10000 x 8000; labels of 4000 x 3000 with gaps of 300; handles of 5 pixels
// (50 label units).
struct DimensionCase {
  const char* name;
  // In label units, unlike the pixel points of the other cases; the test converts it before asking
  // for the action.
  TLPoint point;
  bool sheetLayout;
  int32_t gapX;
  bool gapToggled;
  int expected;
};

class DimensionLines : public ::testing::TestWithParam<DimensionCase> {};

TEST_P(DimensionLines, ActionOfTheStockLayout) {
  TLabel stock(true);
  stock.GetScreenXY().SetupRes(254, 254);
  TLabelSettings& s = stock.GetSettings();
  s.LabelOffsetX = s.LabelOffsetY = 500;
  s.PhysPageSizeX = 10000;
  s.PhysPageSizeY = 8000;
  s.LabelSizeX = 4000;
  s.LabelSizeY = 3000;
  // The next label across starts at the label's width plus this gap: 4000 + 300 = 4300. Downwards
  // it is 3000 + 300 = 3300.
  s.GapX = GetParam().gapX;
  s.GapY = 300;
  // The radius cases aim at 100, halfway along this radius on the top and on the left edge.
  s.RadiusX = s.RadiusY = 200;
  s.bSheetLayout = GetParam().sheetLayout;
  // The gap is toggled only after the settings are filled in, so it acts on the case's own GapX.
  if (GetParam().gapToggled)
    stock.GetStockLayout().ToggleGap();
  const TPoint device = stock.GetScreenXY().LPtoDP(GetParam().point);
  EXPECT_EQ(stock.GetAction(device), GetParam().expected);
}

// The sheet layout matters for some points only: the right edge answers above the page without it,
// but below the page only with it. The next labels are tried with the sheet layout on.
INSTANTIATE_TEST_SUITE_P(
    Cases, DimensionLines,
    ::testing::Values(DimensionCase{"LeftEdgeAboveThePage", {0, -1500}, false, 300, false, TLabel::kActionLeftEdge},
                      DimensionCase{"RightEdgeAboveThePage", {4000, -1500}, false, 300, false, TLabel::kActionRightEdge},
                      DimensionCase{"RightEdgeBelowThePageWithSheet", {4000, 8500}, true, 300, false,
                                    TLabel::kActionRightEdge},
                      DimensionCase{"RightEdgeBelowThePageWithoutSheet", {4000, 8500}, false, 300, false,
                                    TLabel::kActionNone},
                      DimensionCase{"ZeroGapToggledHidesTheRightEdge", {4000, -1500}, false, 10, true,
                                    TLabel::kActionNone},
                      DimensionCase{"NextLabelAcrossWithSheet", {4300, -1500}, true, 300, false,
                                    TLabel::kActionNextAcross},
                      DimensionCase{"TopEdgeLeftOfThePage", {-1500, 0}, false, 300, false, TLabel::kActionTopEdge},
                      DimensionCase{"BottomEdgeRightOfThePage", {10500, 3000}, false, 300, false,
                                    TLabel::kActionBottomEdge},
                      DimensionCase{"NextLabelDownWithSheet", {-1500, 3300}, true, 300, false,
                                    TLabel::kActionNextDown},
                      DimensionCase{"HorizontalRadius", {100, 0}, false, 300, false, TLabel::kActionRadiusX},
                      DimensionCase{"VerticalRadius", {0, 100}, false, 300, false, TLabel::kActionRadiusY},
                      DimensionCase{"InsideThePage", {2000, 2000}, true, 300, false, TLabel::kActionNone}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
