/*
 * Checks how shapes answer to selection, resizing by a handle and turning, and how the length and
 * angle of a diagonal line follow from its box. Nothing is drawn: the tests set fields of a
 * TRectangle on the fixture's label, call it and read the fields back. A mouse drag is played by
 * the drag helper, which sets up the handle and state before ResizeBy. The Shift key is forced
 * through static calls, so TearDown has to release it.
 */
#include "objects/TRectangle.h"

#include "platform/KeyState.h"
#include "support/ObjectFixture.h"

#include <cmath>
#include <numbers>

namespace {

class ShapeEdits : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    label.GetScreenXY().SetupRes(254, 254);
  }
  void TearDown() override {
    // A Shift state left behind would carry over into later tests; nullopt forces neither held nor
    // released.
    KeyState::SetShiftHeld(std::nullopt);
    ObjectFixture::TearDown();
  }

  TRectangle* addShape(const TLRect& rect, bool line = false, bool inverse = false, bool ellipse = false) {
    auto* shape = new TRectangle(&label, label.IncObjectCount(), rect.left, rect.top, rect.Width(), rect.Height(), line,
                                 inverse, ellipse);
    label.AttachObject(shape);
    return shape;
  }

  // Starts a new drag from the shape's present box. The handles used here count in rows of three
  // from the top-left corner: 0 and 2 are the top corners, 3 and 5 the side edges, 7 the bottom
  // edge and 8 the bottom-right corner.
  static void drag(TRectangle& shape, int handle, const TLSize& d) {
    shape.SavePosition();
    shape.ResizeHandle = handle;
    shape.SelState = TObject::Resizing;
    shape.ResizeBy(d);
  }
};

TEST_F(ShapeEdits, AHollowRectangleIsSelectedOnlyNearItsEdges) {
  TRectangle* shape = addShape(TLRect(0, 0, 1000, 500));
  // The left edge ends at 50 and the catch range adds 30, so 75 hits and 90 misses.
  shape->ThicknessX = shape->ThicknessY = 50;
  EXPECT_FALSE(shape->WantSelect(TLRect(500, 250, 501, 251)));
  EXPECT_TRUE(shape->WantSelect(TLRect(75, 250, 76, 251))) << "within 3 pixels (30 units) of the left edge";
  EXPECT_FALSE(shape->WantSelect(TLRect(90, 250, 91, 251)));
  shape->FillStyle = TRectangle::kSolidFill;
  EXPECT_TRUE(shape->WantSelect(TLRect(500, 250, 501, 251)));
}

TEST_F(ShapeEdits, DraggingALineEndAcrossTurnsItAndBack) {
  TRectangle* line = addShape(TLRect(0, 0, 1000, 30), true);
  line->Update();
  drag(*line, 5, TLSize(0, 2000));
  EXPECT_EQ(line->Rotation % 2, 1) << "vertical";
  EXPECT_EQ(line->ResizeHandle, 7);
  EXPECT_TRUE(line->bFlipped);
  EXPECT_GT(line->H(), line->W());
  // There is no SavePosition in between: both moves belong to one drag, which goes on with the
  // handle it switched to.
  line->ResizeBy(TLSize(2000, 0));
  EXPECT_EQ(line->Rotation % 2, 0) << "horizontal again";
  EXPECT_EQ(line->ResizeHandle, 5);
  EXPECT_FALSE(line->bFlipped);
}

TEST_F(ShapeEdits, ShiftKeepsARectangleSquare) {
  KeyState::SetShiftHeld(true);
  TRectangle* shape = addShape(TLRect(0, 0, 1000, 600));
  // Only the width is dragged, to 1100; the height is set equal to it instead of growing by the
  // same 100.
  drag(*shape, 8, TLSize(100, 0));
  EXPECT_EQ(shape->W(), 1100);
  EXPECT_EQ(shape->H(), 1100);
}

TEST_F(ShapeEdits, ShrinkingBelowTheEdgesIsRefused) {
  KeyState::SetShiftHeld(false);
  TRectangle* shape = addShape(TLRect(0, 0, 1000, 1000));
  // A width of 150 is refused outright, not stopped at a smallest size, so the later drags start
  // from 1000 again and the last one reaches 300.
  drag(*shape, 8, TLSize(-850, 0));
  EXPECT_EQ(shape->GetRect(), TLRect(0, 0, 1000, 1000));
  drag(*shape, 8, TLSize(0, -850));
  EXPECT_EQ(shape->GetRect(), TLRect(0, 0, 1000, 1000));
  drag(*shape, 8, TLSize(-700, -700));
  EXPECT_EQ(shape->W(), 300);
}

TEST_F(ShapeEdits, TurningSwapsThicknessesAndHatch) {
  TRectangle* shape = addShape(TLRect(0, 0, 1000, 600));
  shape->ThicknessX = 20;
  shape->ThicknessY = 80;
  shape->FillStyle = 16;
  shape->Rotate(shape->Rect);
  EXPECT_EQ(shape->ThicknessX, 80);
  EXPECT_EQ(shape->ThicknessY, 20);
  EXPECT_EQ(shape->FillStyle, 32);
  TRectangle* line = addShape(TLRect(0, 0, 871, 509), true);
  line->SetIsDiagonalLine(true);
  // In a diagonal line ThicknessX holds the length and ThicknessY the pen width, so a turn must
  // not swap them.
  line->ThicknessX = 1000;
  line->ThicknessY = 10;
  line->FillStyle = 16;
  line->Rotate(line->Rect);
  EXPECT_EQ(line->ThicknessX, 1000);
  EXPECT_EQ(line->FillStyle, 16);
}

TEST_F(ShapeEdits, AStraightLineKeepsHalfItsSizeAsThickness) {
  TRectangle* line = addShape(TLRect(0, 0, 50, 400), true);
  line->Update();
  // Taller than wide means upright, Rotation 1; the thicknesses become 50 / 2 and 400 / 2.
  EXPECT_EQ(line->Rotation, 1);
  EXPECT_EQ(line->ThicknessX, 25);
  EXPECT_EQ(line->ThicknessY, 200);
}

TEST_F(ShapeEdits, TheLineAngleFollowsFromBoxAndThickness) {
  // A bar 1000 long and 10 thick at 30 degrees fills 1000 cos 30 + 10 sin 30 = 871 by 1000 sin 30
  // + 10 cos 30 = 509. GetLineAngle answers in radians, GetDiagonalLineLength in whole degrees.
  TRectangle* line = addShape(TLRect(0, 0, 871, 509), true);
  line->SetIsDiagonalLine(true);
  line->ThicknessY = 10;
  EXPECT_NEAR(static_cast<double>(line->GetLineAngle(TLRect(0, 0, 871, 509))), 0.5285, 0.0005);
  EXPECT_NEAR(static_cast<double>(line->GetLineAngle(TLRect(0, 0, 500, 500))), std::numbers::pi / 4, 1e-12);
  int angle = 0;
  const long length = line->GetDiagonalLineLength(TLRect(0, 0, 871, 509), angle);
  EXPECT_EQ(angle, 30);
  EXPECT_NEAR(length, 1000, 5);
  line->ThicknessY = 0;
  // -1 stands for "no angle" and must not be used as radians.
  EXPECT_EQ(line->GetLineAngle(TLRect(0, 0, 500, 500)), -1);
}

TEST_F(ShapeEdits, ABoxWithoutWidthKeepsTheLengthAndAnImpossibleBoxIsInvalid) {
  TRectangle* line = addShape(TLRect(0, 0, 871, 509), true);
  line->SetIsDiagonalLine(true);
  line->ThicknessX = 777;
  line->ThicknessY = 10;
  int angle = 33;
  // With no width the stored length comes back and the caller's angle is left untouched.
  EXPECT_EQ(line->GetDiagonalLineLength(TLRect(0, 0, 0, 500), angle), 777);
  EXPECT_EQ(angle, 33);
  line->ThicknessY = 100;
  line->TargetQuarter = 0;
  // The pen, 100, is wider than the box, 90, so the length is the box's full height.
  EXPECT_EQ(line->GetDiagonalLineLength(TLRect(0, 0, 90, 500), angle), 500) << "the line stands upright";
  EXPECT_EQ(angle, 90);
}

// A diagonal line from the bottom-left to the top-right of (1000, 1000, 2000, 1500) takes the box
// its handle is dragged to; dragged across the edge opposite, it turns over into the box's other
// diagonal, and its angle lies in the quarter it then runs in.
struct DiagonalDrag {
  const char* name;
  int handle;
  TLSize d;
  TLRect box;
  int quarter;
};

class DiagonalLineDrags : public ShapeEdits, public ::testing::WithParamInterface<DiagonalDrag> {};

TEST_P(DiagonalLineDrags, TakeTheDraggedBox) {
  const DiagonalDrag& drag = GetParam();
  TRectangle* line = addShape(TLRect(1000, 1000, 2000, 1500), true);
  line->SetIsDiagonalLine(true);
  line->ThicknessY = 10;
  // The local variable hides the inherited function of the same name, hence the qualified call.
  ShapeEdits::drag(*line, drag.handle, drag.d);
  EXPECT_EQ(line->GetRect(), drag.box);
  EXPECT_EQ(line->TargetQuarter, drag.quarter);
  // Both ends count: 90 degrees fits quarter 0 as well as quarter 1.
  EXPECT_GE(line->Rotation, 90 * drag.quarter);
  EXPECT_LE(line->Rotation, 90 * drag.quarter + 90);
}

// EndDownPastTheOtherEnd moves the top from 1000 to 2000, below the bottom at 1500, so the two
// swap and the box runs from 1500 to 2000. OntoTheEdgeOpposite brings the right side to 1000,
// level with the left; the width is held at ThicknessY, 10.
INSTANTIATE_TEST_SUITE_P(
    Handles, DiagonalLineDrags,
    ::testing::Values(DiagonalDrag{"EndOutwards", 2, TLSize(500, -500), TLRect(1000, 500, 2500, 1500), 0},
                      DiagonalDrag{"EndDownPastTheOtherEnd", 2, TLSize(0, 1000), TLRect(1000, 1500, 2000, 2000), 3},
                      DiagonalDrag{"EdgePastTheEdgeOpposite", 3, TLSize(1500, 0), TLRect(2000, 1000, 2500, 1500), 1},
                      DiagonalDrag{"CornerPastBothEdges", 0, TLSize(1500, 1000), TLRect(2000, 1500, 2500, 2000), 2},
                      // Dragged onto the edge opposite, the box keeps the line's thickness.
                      DiagonalDrag{"OntoTheEdgeOpposite", 8, TLSize(-1000, 200), TLRect(1000, 1000, 1010, 1700), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeEdits, ADraggedDiagonalLinePrintsAsGraphics) {
  TRectangle* line = addShape(TLRect(0, 0, 871, 509), true);
  line->SetIsDiagonalLine(true);
  line->Rotation = 30;
  line->ThicknessY = 10;
  drag(*line, 8, TLSize(10, 5));
  EXPECT_TRUE(line->PrintAsGraphics);
  EXPECT_EQ(line->LastGoodRect, line->GetRect());
  // The length is worked out anew by the drag: the box is now 881 x 514, with a diagonal of about
  // 1020.
  EXPECT_GT(line->ThicknessX, 900);
}

}  // namespace
