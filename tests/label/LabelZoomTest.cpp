// The label's zoom, its work area in the view, the scroll position and the rulers.

#include "label/TLabel.h"
#include "objects/TRectangle.h"
#include "storage/TCommonDocData.h"
#include "storage/TCommonViewData.h"
#include "support/ViewWindows.h"

#include <gtest/gtest.h>

namespace {

// A 100 x 150 mm page with an 80 x 50 mm label 10 mm in, at the screen's 96 dpi.
void SetUpPage(TLabel& label) {
  TLabelSettings& s = label.GetSettings();
  s.PhysPageSizeX = 10000, s.PhysPageSizeY = 15000;
  s.LabelSizeX = 8000, s.LabelSizeY = 5000;
  s.LabelOffsetX = 1000, s.LabelOffsetY = 1000;
  label.GetScreenXY().SetupRes(96, 96);
}

// --- Zoom steps ----------------------------------------------------------------------------------

struct StepCase {
  const char* name;
  int from;
  bool in;
  bool fine;
  int to;
};

class ZoomSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ZoomSteps, MoveByTheStepWithinTheBounds) {
  TLabel label;
  SetUpPage(label);
  label.Zoom(GetParam().from);
  GetParam().in ? label.ZoomIn(GetParam().fine) : label.ZoomOut(GetParam().fine);
  EXPECT_EQ(label.GetZoomFactor(), GetParam().to);
  EXPECT_EQ(label.GetScreenXY().nZoom, GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZoomSteps,
    ::testing::Values(
        // A quarter in, a fifth out with the commands; a tenth in, a twelfth out with the wheel.
        StepCase{"CoarseIn", 100, true, false, 125}, StepCase{"FineIn", 100, true, true, 110},
        StepCase{"CoarseOut", 100, false, false, 80}, StepCase{"FineOut", 100, false, true, 92},
        // The step is at least 1.
        StepCase{"InFromTheSmallest", 3, true, false, 4}, StepCase{"OutFromFour", 4, false, false, 3},
        StepCase{"OutStaysAtTheSmallest", 3, false, true, 3},
        // The largest zoom is 3000.
        StepCase{"InStopsAtTheLargest", 2800, true, false, 3000}),
    [](const auto& info) { return info.param.name; });

TEST(Zoom, APercentIsTakenAsGiven) {
  TLabel label;
  SetUpPage(label);
  label.Zoom(5000);
  EXPECT_EQ(label.GetZoomFactor(), 5000);
}

// --- Fitting -------------------------------------------------------------------------------------

struct ZoomFitCase {
  const char* name;
  int mode;
  bool marginMode;
  int zoom;
};

class Fitting : public ::testing::TestWithParam<ZoomFitCase> {};

// The view is 800 x 600 with scroll units of 10: 790 x 590 pixels are available.
TEST_P(Fitting, FitsTheSizeIntoTheView) {
  TLabel label;
  SetUpPage(label);
  auto* box = new TRectangle(&label, label.IncObjectCount(), 2000, 2000, 2000, 1000, false, false, false);
  label.AttachObject(box);
  ViewWindow view(800, 600);
  label.SetParentWindow(&view);
  if (GetParam().marginMode)
    label.SetMarginMode(true);
  label.CalcZoomFactor(GetParam().mode);
  EXPECT_EQ(label.GetZoomFactor(), GetParam().zoom);
  EXPECT_EQ(label.GetWorkArea(), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Fitting,
    ::testing::Values(
        // The label is 302 x 189 pixels at 100 percent, 15 more each: 790 / 317 decides.
        ZoomFitCase{"Label", TLabel::FitLabel, false, 249},
        // 40 mm more each way for the dimension lines: 454 x 340 pixels, 590 / 355 decides.
        ZoomFitCase{"LabelInMarginMode", TLabel::FitLabel, true, 166},
        // The page is 378 x 567 pixels: 590 / 582.
        ZoomFitCase{"Page", TLabel::FitPage, false, 101},
        // The one object is 76 x 38 pixels: 790 / 91.
        ZoomFitCase{"Objects", TLabel::FitObjects, false, 868}),
    [](const auto& info) { return info.param.name; });

TEST(Zoom, FitsWithinTheBoundsWhateverTheView) {
  TLabel label;
  SetUpPage(label);
  ViewWindow tiny(5, 5);
  label.SetParentWindow(&tiny);
  label.CalcZoomFactor(TLabel::FitPage);
  EXPECT_EQ(label.GetZoomFactor(), TLabel::kMinZoom);
  label.GetSettings().LabelSizeX = label.GetSettings().LabelSizeY = 1;
  ViewWindow huge(30000, 30000);
  label.SetParentWindow(&huge);
  label.CalcZoomFactor(TLabel::FitLabel);
  EXPECT_EQ(label.GetZoomFactor(), TLabel::kMaxZoom);
}

// --- Rectangle zoom and its history ----------------------------------------------------------------

class RectangleZoom : public ::testing::Test {
protected:
  void SetUp() override {
    SetUpPage(label);
    label.SetParentWindow(&view);
    label.Zoom(100);
  }
  TLabel label;
  ViewWindow view{800, 600};
};

TEST_F(RectangleZoom, FillsTheViewWithTheRectangleAndCentresIt) {
  TRect area(100, 100, 290, 140);  // 200 x 50 with the widening: the width decides, 4 times
  label.Zoom(area);
  EXPECT_EQ(label.GetZoomFactor(), 400);
  // The rectangle's centre (195, 120 pixels at 100 percent) is the new zoom origin.
  const TLPoint centre = label.GetScreenXY().DPtoLP(TPoint(195 * 4, 120 * 4));
  const TLSize expected = TLSize(centre.x, centre.y) + TLSize(1000, 1000);
  EXPECT_NEAR(label.GetCurrentZoomRectSize().cx, expected.cx, 30);
  EXPECT_NEAR(label.GetCurrentZoomRectSize().cy, expected.cy, 30);
}

TEST_F(RectangleZoom, StaysWithinTheBounds) {
  TRect dot(10, 10, 12, 12);
  label.Zoom(dot);
  EXPECT_EQ(label.GetZoomFactor(), TLabel::kMaxZoom);
  // A rectangle far larger than the view would zoom to 0, which no transform divides by.
  label.Zoom(3);
  view.size = TSize(2, 2);
  TRect everything(0, 0, 100000, 100000);
  label.Zoom(everything);
  EXPECT_EQ(label.GetZoomFactor(), TLabel::kMinZoom);
}

TEST_F(RectangleZoom, UndoGoesBackStepByStep) {
  EXPECT_FALSE(label.CanUndoZoom());
  EXPECT_FALSE(label.UndoZoom());
  const TLPoint origin = label.GetZoomOrigin();
  TRect first(100, 100, 490, 290);
  label.Zoom(first);
  const int zoomed = label.GetZoomFactor();
  TRect second(100, 100, 290, 190);
  label.Zoom(second);
  ASSERT_TRUE(label.UndoZoom());
  EXPECT_EQ(label.GetZoomFactor(), zoomed);
  ASSERT_TRUE(label.UndoZoom());
  EXPECT_EQ(label.GetZoomFactor(), 100);
  EXPECT_EQ(label.GetZoomOrigin(), origin);
  EXPECT_FALSE(label.CanUndoZoom());
}

TEST_F(RectangleZoom, KeepsTheNewestTwentyStates) {
  for (int i = 0; i < TLabel::kZoomDepth + 1; ++i) {
    label.Zoom(100 + i);
    TRect area(0, 0, 790, 590);
    label.Zoom(area);
  }
  int undone = 0;
  while (label.UndoZoom())
    ++undone;
  EXPECT_EQ(undone, TLabel::kZoomDepth);
  // The oldest state went: the last one restored is the second zoom's.
  EXPECT_EQ(label.GetZoomFactor(), 101);
}

// --- Work area, scrolling and rulers ------------------------------------------------------------

class WorkArea : public ::testing::Test {
protected:
  void SetUp() override {
    SetUpPage(label);
    label.SetParentWindow(&view);
    viewData.SetChild(&child);
    label.SetViewData(&viewData);
  }
  TLabel label;
  ViewWindow view{800, 600};
  ChildFrame child;
  TCommonViewData viewData;
};

TEST_F(WorkArea, LaysThePageOutAndScrollsTheLabelIntoTheCentre) {
  label.Zoom(100);
  label.ArrangeWorkPlace(TLabel::FitLabel);
  // 31 pages of 378 x 567 pixels, less the view, in steps of 10.
  const TScroller& scroller = *view.scroller;
  EXPECT_EQ(scroller.XRange, (31 * 378 - 800) / 10);
  EXPECT_EQ(scroller.YRange, (31 * 567 - 600) / 10);
  // The label lies 15 pages and its offset (38 pixels) in.
  EXPECT_EQ(label.GetPureOffset(), TPoint(15 * 378 + 38, 15 * 567 + 38));
  // Its centre shows at the centre of the view, to within a scroll step.
  const TPoint centre = label.GetScreenXY().LPtoDP(TLPoint(4000, 2500));
  const TSize scroll = label.GetScrollerSize();
  EXPECT_NEAR(centre.x - scroll.cx, 395, 10);
  EXPECT_NEAR(centre.y - scroll.cy, 295, 10);
  EXPECT_GT(view.repaints, 0);
}

TEST_F(WorkArea, RulersFollowTheView) {
  label.Zoom(100);
  label.ArrangeWorkPlace(TLabel::FitPage);
  const TScroller& scroller = *view.scroller;
  EXPECT_EQ(child.horizontal.scroller->XRange, scroller.XRange);
  EXPECT_EQ(child.horizontal.scroller->XPos, scroller.XPos);
  EXPECT_EQ(child.vertical.scroller->YRange, scroller.YRange);
  EXPECT_EQ(child.vertical.scroller->YPos, scroller.YPos);
  EXPECT_GT(child.horizontal.repaints, 0);
  EXPECT_GT(child.vertical.repaints, 0);
}

TEST_F(WorkArea, AScrolledViewKeepsItsPlaceThroughALayout) {
  label.Zoom(100);
  label.ArrangeWorkPlace(TLabel::FitLabel);
  view.scroller->ScrollTo(300, 700);
  label.UpdateOrg();
  label.ArrangeWorkPlace(TLabel::FitNone);
  EXPECT_NEAR(view.scroller->XPos, 300, 1);
  EXPECT_NEAR(view.scroller->YPos, 700, 1);
  TRect r(0, 0, 10, 10);
  label.ScrollRect(r);
  EXPECT_EQ(r, TRect(view.scroller->XPos * 10, view.scroller->YPos * 10, view.scroller->XPos * 10 + 10,
                     view.scroller->YPos * 10 + 10));
}

TEST_F(WorkArea, ATinyPageIsZoomedUntilTheWorkAreaFillsTheView) {
  label.GetSettings().PhysPageSizeX = label.GetSettings().PhysPageSizeY = 100;  // 1 mm
  label.Zoom(100);
  const int zoom = label.GetZoomFactor();
  const int page = label.GetScreenXY().LPtoDP(100, true);
  EXPECT_GE(31 * page, 800);
  label.GetScreenXY().SetZoomFactor(zoom - 1);
  EXPECT_LT(31 * label.GetScreenXY().LPtoDP(100, true), 800);
}

TEST_F(WorkArea, APageOfNoSizeEndsTheLayout) {
  label.GetSettings().PhysPageSizeX = label.GetSettings().PhysPageSizeY = 0;
  label.Zoom(100);
  EXPECT_EQ(label.GetZoomFactor(), 100);
  EXPECT_EQ(view.scroller->XRange, 0);
}

TEST_F(WorkArea, ScrollOffsetFollowsTheCurrentTransform) {
  label.Zoom(100);
  label.ArrangeWorkPlace(TLabel::FitLabel);
  const TPoint offset = label.GetPureOffset();
  const TPoint scrolled = view.scroller->PixelPosition();
  EXPECT_EQ(label.GetScrollerSize(), TSize(scrolled.x - offset.x, scrolled.y - offset.y));
  label.SetCurrentXY(label.GetBitmapXY());
  EXPECT_EQ(label.GetScrollerSize(), TSize(-offset.x, -offset.y));
  label.SetPrnOffset(TPoint(7, 9));
  label.SetPrnOffsetAdjust(TSize(2, 3));
  label.SetCurrentXY(label.GetPrinterXY());
  EXPECT_EQ(label.GetScrollerSize(), TSize(-9, -12));
  label.SetCurrentXY(label.GetScreenXY());
}

TEST_F(WorkArea, AnObjectIsRepaintedWhereTheViewShowsIt) {
  label.Zoom(100);
  label.ArrangeWorkPlace(TLabel::FitLabel);
  auto* box = new TRectangle(&label, label.IncObjectCount(), 1000, 1000, 1000, 1000, false, false, false);
  label.AttachObject(box);
  label.InvalidateObject(box);
  ASSERT_EQ(view.invalidated.size(), 1u);
  // 10 and 20 mm are 38 and 76 pixels; 6 more all round, where the view is scrolled to.
  const TSize scroll = label.GetScrollerSize();
  EXPECT_EQ(view.invalidated[0], TRect(32 - scroll.cx, 32 - scroll.cy, 82 - scroll.cx, 82 - scroll.cy));
}

TEST_F(WorkArea, MarginModeFitsThePageAndOpensTheDimensions) {
  label.SetMarginMode(true);
  EXPECT_TRUE(child.dimensionsOpen);
  EXPECT_EQ(label.GetWorkArea(), TLabel::FitPage);
  // The page with 40 mm of room: 529 x 718 pixels at 100 percent in 790 x 590.
  EXPECT_EQ(label.GetZoomFactor(), 80);
  label.SetMarginMode(false);
  EXPECT_FALSE(child.dimensionsOpen);
  EXPECT_FALSE(label.IsMarginMode());
}

}  // namespace
