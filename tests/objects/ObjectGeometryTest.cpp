/*
 * Checks how an object's rectangle and rotation change: quarter turns, placing by an anchor,
 * dragging a handle, snapping to discrete sizes and clamping to limits. Handles and anchors share
 * one grid of nine, numbered row by row from 0 at the top left to 8 at the bottom right. A drag
 * goes through SavePosition, ResizeHandle and ResizeBy in that order, and its offset counts from
 * the saved position. The tests set the Shift state through KeyState, and it has to be cleared
 * after each of them.
 */
#include "support/ObjectFixture.h"

#include "platform/KeyState.h"

namespace {

class ObjectGeometry : public ObjectFixture {
protected:
  void TearDown() override {
    // The override is static and outlives the test; left at true, it would make later corner drags
    // ignore the ratio.
    KeyState::SetShiftHeld(std::nullopt);
    ObjectFixture::TearDown();
  }

  // Discrete sizes of one axis, given in label units.
  static void setSizes(TWAxisData& axis, std::vector<int32_t> sizes, int32_t current) {
    axis.pSizes = std::move(sizes);
    axis.nCurrent = current;
  }

  // Drags handle by offset from the object's current rectangle.
  static void drag(TObject& object, int handle, const TLSize& offset) {
    object.SavePosition();
    object.ResizeHandle = handle;
    object.ResizeBy(offset);
  }
};

}  // namespace

TEST_F(ObjectGeometry, FreeAnglesCountAsTheNearestQuarter) {
  TObject object(&label, 1);
  object.RotateFlag = TObject::kFreeAngle;
  // The borders lie at 45, 135, 225 and 315 degrees, and each belongs to the quarter it opens. -10
  // wraps to 350 and so to quarter 0.
  const std::pair<int, int> cases[] = {{0, 0}, {44, 0}, {45, 1}, {134, 1}, {135, 2}, {225, 3}, {314, 3}, {315, 0}, {-10, 0}};
  for (auto [angle, quarter] : cases) {
    object.Rotation = angle;
    EXPECT_EQ(object.GetRotation90(), quarter) << angle;
  }
  object.Rotation = 200;
  EXPECT_TRUE(object.HorizRotation());
  object.Rotation = 300;
  EXPECT_FALSE(object.HorizRotation());
}

TEST_F(ObjectGeometry, QuarterTurnsFollowTheAllowedQuarters) {
  // Quarters 1 and 3 allowed: 1 exchanges the sides, 2 is skipped, 3 and back to 0.
  TObject object(&label, 1, 0, 0, 200, 100);
  // Bit 0 allows quarter 1, bit 1 quarter 2 and bit 2 quarter 3; 5 is binary 101.
  object.RotateFlag = 5;
  const TLRect area = object.Rect;
  struct Step {
    int rotation;
    int32_t width;
  };
  // The second turn changes nothing but is still counted, which is why the third lands on 3. Going
  // from 1 to 3 is a half turn and keeps the width.
  for (const Step& step : {Step{1, 100}, Step{1, 100}, Step{3, 100}, Step{0, 200}}) {
    object.Rotate(area);
    EXPECT_EQ(object.Rotation, step.rotation);
    EXPECT_EQ(object.W(), step.width);
  }
  TObject fixed(&label, 2);
  fixed.RotateFlag = 0;
  for (int turn = 1; turn <= 4; ++turn) {
    fixed.Rotate(fixed.Rect);
    EXPECT_EQ(fixed.Rotation, 0) << turn;
  }
}

TEST_F(ObjectGeometry, TurningMovesTheAnchorPointAboutTheCentreOfTheArea) {
  TObject object(&label, 1, 100, 0, 100, 50);
  object.Rotate(TLRect(0, 0, 200, 200));
  // Anchor (100, 0) turns about (100, 100) to (0, 100); the object is 50 wide now.
  EXPECT_EQ(object.Rotation, 1);
  EXPECT_EQ(object.GetAnchorPoint(), TLPoint(0, 100));
  EXPECT_EQ(object.Rect.Size(), TLSize(50, 100));
  EXPECT_TRUE(object.bUnitsStale);
}

TEST_F(ObjectGeometry, PlacingByTheTopCentreHalvesTheWidthDownward) {
  TObject object(&label, 1);
  object.AnchorPoint = 1;
  // Half of 101 is 50 in whole numbers: 1000 - 50 = 950, and the right edge is 950 + 101 = 1051.
  object.SetNewRect(TLPoint(1000, 500), TLSize(101, 40));
  EXPECT_EQ(object.Rect, TLRect(950, 500, 1051, 540));
  EXPECT_EQ(object.GetAnchorPoint(), TLPoint(1000, 500));
  object.AnchorPoint = 8;
  object.SetNewRect(TLSize(10, 10));
  EXPECT_EQ(object.Rect.BottomRight(), TLPoint(1051, 540));
}

TEST_F(ObjectGeometry, TheAnchorIndexTurnsWithTheContents) {
  TObject object(&label, 1, 0, 0, 100, 200);
  object.AnchorPoint = 0;
  object.Rotation = 1;
  EXPECT_EQ(object.GetRotAnchor(), 6);
  EXPECT_EQ(object.GetUnrotAnchor(6), 0);
  object.ResizeData.bTurnsContents = false;
  EXPECT_EQ(object.GetRotAnchor(), 0);
  object.AnchorPoint = 12;  // never used as an index
  EXPECT_EQ(object.GetRotAnchor(), 0);
}

TEST_F(ObjectGeometry, ProportionalCornerDrags) {
  struct Case {
    const char* name;
    int handle;
    TLSize offset;
    TLRect result;
  };
  // Shares are taken of 400 and 200. In the third case 100 is 25 % and 10 is 5 %, so both sides
  // grow by 5 % to 420 x 210; in the fourth 2.5 % gives 410 x 205.
  const Case cases[] = {
      // Against the diagonal of the corner: ignored.
      {"OppositeSignsOnTheMainDiagonal", 8, TLSize(100, -20), TLRect(0, 0, 400, 200)},
      {"SameSignsOnTheOtherDiagonal", 2, TLSize(40, 40), TLRect(0, 0, 400, 200)},
      // The smaller share of the drag wins, the other side follows the ratio 2:1.
      {"HeightIsTheSmallerShare", 8, TLSize(100, 10), TLRect(0, 0, 420, 210)},
      {"WidthIsTheSmallerShare", 8, TLSize(10, 100), TLRect(0, 0, 410, 205)},
      {"TopLeftShrinks", 0, TLSize(100, 50), TLRect(100, 50, 400, 200)},
  };
  for (const Case& c : cases) {
    TObject object(&label, 1, 0, 0, 400, 200);
    drag(object, c.handle, c.offset);
    EXPECT_EQ(object.Rect, c.result) << c.name;
  }
}

TEST_F(ObjectGeometry, ShiftOrAnEdgeHandleResizesFreely) {
  TObject object(&label, 1, 0, 0, 400, 200);
  KeyState::SetShiftHeld(true);
  drag(object, 8, TLSize(100, -20));
  EXPECT_EQ(object.Rect, TLRect(0, 0, 500, 180));
  KeyState::SetShiftHeld(false);
  // An edge handle moves one side even without Shift: 500 - 100 = 400, and the height keeps the
  // 180 of the drag before.
  drag(object, 5, TLSize(-100, 0));
  EXPECT_EQ(object.Rect, TLRect(0, 0, 400, 180));
}

TEST_F(ObjectGeometry, DiscreteWidthsSnapToTheNearestTiesUp) {
  struct Case {
    int32_t tracked;
    int32_t width;
  };
  for (const Case& c : {Case{250, 300}, Case{240, 200}, Case{50, 200}, Case{900, 400}}) {
    TObject object(&label, 1, 0, 0, 300, 100);
    setSizes(object.ResizeData.StepsX, {200, 300, 400}, 1);
    // The offset makes the dragged width equal to tracked. 250 is as far from 200 as from 300 and
    // goes up; 50 and 900 end at the nearest size in the list.
    drag(object, 5, TLSize(c.tracked - 300, 0));
    EXPECT_EQ(object.W(), c.width) << c.tracked;
  }
}

TEST_F(ObjectGeometry, ProportionalIndexStepsTakeTheSmallerMove) {
  TObject object(&label, 1, 0, 0, 200, 100);
  object.ResizeData.bProportional = true;
  setSizes(object.ResizeData.StepsX, {100, 200, 300, 400}, 1);
  setSizes(object.ResizeData.StepsY, {50, 100, 150, 200}, 1);
  drag(object, 8, TLSize(200, 50));  // width two steps, height one step
  EXPECT_EQ(object.Rect, TLRect(0, 0, 300, 150));
  EXPECT_EQ(object.ResizeData.StepsX.nCurrent, 2);
  drag(object, 8, TLSize(100, -50));  // opposite directions: both stay
  EXPECT_EQ(object.Rect, TLRect(0, 0, 300, 150));
}

TEST_F(ObjectGeometry, AContinuousAxisKeepsItsMinimumAndHasNoMaximumAtZero) {
  TObject object(&label, 1, 0, 0, 100, 100);
  object.ResizeData.StepsX.nMin = 40;
  object.ResizeData.StepsY.nMin = 40;
  drag(object, 5, TLSize(-90, 0));
  EXPECT_EQ(object.W(), 40);
  drag(object, 7, TLSize(0, 100000));
  EXPECT_EQ(object.H(), 100100);
  object.ResizeData.StepsY.nMax = 500;
  drag(object, 7, TLSize(0, 100));
  EXPECT_EQ(object.H(), 500);
}

TEST_F(ObjectGeometry, UpdateClampsToTheLimitsUnlessTheyAreOff) {
  TObject object(&label, 1, 0, 0, 5, 5000);
  object.ResizeData.AxisX.nMin = 100;
  object.ResizeData.AxisY.nMin = 100;
  object.ResizeData.AxisY.nMax = 1000;
  object.ResizeData.nAxisUnit = 0;
  object.Status = TObject::kStatusInvalid;
  object.Update();
  EXPECT_EQ(object.Rect, TLRect(0, 0, 100, 1000));
  EXPECT_EQ(object.Status, TObject::kStatusValid);
  EXPECT_FALSE(object.bNeedsUpdate);

  object.Rect = TLRect(0, 0, 5, 5000);
  object.bNoSizeLimits = true;
  object.Update();
  EXPECT_EQ(object.Rect, TLRect(0, 0, 5, 5000));
}

TEST_F(ObjectGeometry, AxisLimitsInPrinterDotsBecomeLabelUnits) {
  label.SetRes(254, 254);  // one dot = 10 label units
  TWAxisData steps(true, &label);
  TAxisData axis(true);
  axis.nMin = 10;
  axis.nMax = 0;
  axis.margins = TLSize(1, 1);
  const int32_t factors[] = {1, 2, 3};
  axis.SetFactors(factors, 3);
  steps.Setup(axis, 2);
  // Margins are added before converting: 10 + 1 + 1 = 12 dots, or 120 units. The factors multiply
  // the minimum only, 2 x 10 + 2 = 22 dots, and a maximum of 0 stays 0 without margins.
  EXPECT_EQ(steps.nMin, 120);
  EXPECT_EQ(steps.nMax, 0);
  EXPECT_EQ(steps.pSizes, (std::vector<int32_t>{120, 220, 320}));
}

TEST_F(ObjectGeometry, AMoveIsRelativeToTheDragStart) {
  TObject object(&label, 1, 100, 100, 50, 50);
  object.SavePosition();
  object.MoveBy(TLSize(10, 0));
  // Replaces the first move instead of adding to it: 100 + 20 = 120.
  object.MoveBy(TLSize(20, 5));
  EXPECT_EQ(object.Rect, TLRect(120, 105, 170, 155));
}
