/*
 * Draws single shapes into a memory bitmap and checks chosen pixels. The tests attach a TRectangle
 * to the fixture's label through addShape, set its public fields directly, then let show paint it
 * and return an image to sample. A changed field is seen only in the next call of show, which
 * starts again from a white bitmap. Shapes are placed in label units and sampled in pixels, so an
 * edge at 900 is looked for near pixel 90.
 */
#include "objects/TRectangle.h"

#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "support/ObjectFixture.h"

namespace {

// Shapes drawn on a 254-dpi screen, so that one device unit is ten label units.
class ShapeDrawing : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    label.GetScreenXY().SetupRes(254, 254);
  }

  // TLRect holds corners while the constructor takes a size: (100, 100, 900, 700) goes in as 800 x
  // 600 at (100, 100). Tests keep changing the shape through the returned pointer after the label
  // holds it.
  TRectangle* addShape(const TLRect& rect, bool line = false, bool inverse = false, bool ellipse = false) {
    auto* shape = new TRectangle(&label, label.IncObjectCount(), rect.left, rect.top, rect.Width(), rect.Height(), line,
                                 inverse, ellipse);
    shape->SelState = TObject::Selected;  // no design frame
    label.AttachObject(shape);
    return shape;
  }

  // Shows the shape on a white 120 x 120 image, over a black square (20, 20)-(40, 40) when asked.
  QImage show(TRectangle& shape, bool blackUnder = false) {
    TBitmap bitmap(120, 120, 32);
    TMemoryDC dc(bitmap, 254, 254);
    dc.FillRect(TRect(0, 0, 120, 120), TBrush(TColor::White));
    if (blackUnder)
      dc.FillRect(TRect(20, 20, 40, 40), TBrush(TColor::Black));
    shape.Show(dc, shape.Rect);
    // A deep copy, because the bitmap and its device context end with this call.
    return dc.RasterImage()->copy();
  }

  static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
};

TEST_F(ShapeDrawing, EdgesAreStripsOfTheirThicknessAroundAnEmptyInside) {
  // The box covers pixels 10 to 90 across and 10 to 70 down. ThicknessX is the height of the level
  // strips and ThicknessY the width of the upright ones, so the left strip ends at 10 + 20 = 30
  // and the top one at 10 + 10 = 20.
  TRectangle* shape = addShape(TLRect(100, 100, 900, 700));
  shape->ThicknessX = 100;  // top and bottom: 10 units
  shape->ThicknessY = 200;  // left and right: 20 units
  const QImage image = show(*shape);
  EXPECT_EQ(at(image, 11, 40), QColor(Qt::black));
  EXPECT_EQ(at(image, 29, 40), QColor(Qt::black)) << "left edge 20 units";
  EXPECT_EQ(at(image, 31, 40), QColor(Qt::white));
  EXPECT_EQ(at(image, 50, 11), QColor(Qt::black));
  EXPECT_EQ(at(image, 50, 19), QColor(Qt::black)) << "top edge 10 units";
  EXPECT_EQ(at(image, 50, 21), QColor(Qt::white));
  EXPECT_EQ(at(image, 88, 40), QColor(Qt::black)) << "right edge";
  EXPECT_EQ(at(image, 50, 68), QColor(Qt::black)) << "bottom edge";
  EXPECT_EQ(at(image, 50, 40), QColor(Qt::white)) << "hollow";
  EXPECT_EQ(at(image, 5, 5), QColor(Qt::white));
}

TEST_F(ShapeDrawing, AThinEdgeGrowsOneUnitInward) {
  // The extra pixel goes inside the box, so its outer size stays the same: the left strip takes
  // pixels 10 and 11, the right one 88 and 89.
  TRectangle* shape = addShape(TLRect(100, 100, 900, 700));
  shape->ThicknessX = 10;  // one device unit
  shape->ThicknessY = 10;
  const QImage image = show(*shape);
  EXPECT_EQ(at(image, 10, 40), QColor(Qt::black));
  EXPECT_EQ(at(image, 11, 40), QColor(Qt::black)) << "left strip grows inward to 2 units";
  EXPECT_EQ(at(image, 13, 40), QColor(Qt::white));
  EXPECT_EQ(at(image, 89, 40), QColor(Qt::black));
  EXPECT_EQ(at(image, 88, 40), QColor(Qt::black)) << "right strip grows inward to the left";
  EXPECT_EQ(at(image, 50, 69), QColor(Qt::black));
  EXPECT_EQ(at(image, 50, 68), QColor(Qt::black)) << "bottom strip grows upward";
}

TEST_F(ShapeDrawing, AFilledRectangleWithoutOutlineIsOneBox) {
  TRectangle* shape = addShape(TLRect(100, 100, 500, 500));
  shape->LineStyle = TRectangle::kNoOutline;
  shape->FillStyle = TRectangle::kSolidFill;
  shape->FillColor = TColor(0, 0, 255);
  const QImage image = show(*shape);
  EXPECT_EQ(at(image, 30, 30), QColor(0, 0, 255));
  EXPECT_EQ(at(image, 10, 10), QColor(0, 0, 255));
  EXPECT_EQ(at(image, 55, 55), QColor(Qt::white));
  shape->FillStyle = TRectangle::kNoFill;
  EXPECT_EQ(show(*shape).pixelColor(30, 30), QColor(Qt::white)) << "no outline and no fill draws nothing";
}

TEST_F(ShapeDrawing, AnInverseAreaTurnsBlackUnderItWhite) {
  // The area covers pixels 15 to 35 and the black square 20 to 40: (25, 25) lies in both, (18, 18)
  // in the area alone and (38, 38) in the square alone.
  TRectangle* area = addShape(TLRect(150, 150, 350, 350), false, true);
  const QImage inverted = show(*area, true);
  EXPECT_EQ(at(inverted, 25, 25), QColor(Qt::white)) << "black under the area inverts";
  EXPECT_EQ(at(inverted, 18, 18), QColor(Qt::black)) << "white under the area inverts";
  EXPECT_EQ(at(inverted, 38, 38), QColor(Qt::black)) << "black outside the area stays";
  area->bEraseArea = true;
  const QImage erased = show(*area, true);
  EXPECT_EQ(at(erased, 25, 25), QColor(Qt::white));
  EXPECT_EQ(at(erased, 18, 18), QColor(Qt::white)) << "erasing blanks, it does not invert";
  area->bEraseArea = false;
  area->Status = TObject::kStatusInvalid;
  EXPECT_EQ(show(*area, true).pixelColor(25, 25), QColor(255, 0, 0)) << "an invalid area is a red box";
}

TEST_F(ShapeDrawing, AFilledShapeBeingMovedShowsOnlyItsOutlineAndKeepsItsFill) {
  TRectangle* shape = addShape(TLRect(100, 100, 500, 500), false, false, true);
  shape->FillStyle = TRectangle::kSolidFill;
  shape->FillColor = TColor(0, 128, 0);
  shape->Status = TObject::kStatusInvalid;
  // Moving has to win over the red of an invalid shape as well as over the fill, so the middle
  // stays white.
  shape->SelState = TObject::Moving;
  const QImage image = show(*shape);
  EXPECT_EQ(at(image, 30, 30), QColor(Qt::white)) << "no fill while dragged";
  EXPECT_NE(at(image, 10, 30), QColor(Qt::white)) << "the inverted outline";
  EXPECT_EQ(shape->FillColor, TColor(0, 128, 0));
  shape->FillStyle = TRectangle::kNoFill;
  // Five pixels of ring, from x = 10 to 15 at mid-height, so x = 12 falls inside it.
  shape->RoundThickness = 50;
  shape->Status = TObject::kStatusValid;
  EXPECT_NE(show(*shape).pixelColor(12, 30), QColor(Qt::white)) << "a hollow one is drawn in full";
}

struct DiagonalCase {
  const char* name;
  int quarter;
  TLPoint from;
  TLPoint to;
};

class DiagonalEnds : public ShapeDrawing, public ::testing::WithParamInterface<DiagonalCase> {};

TEST_P(DiagonalEnds, TheLineRunsCornerToCornerInsideItsThickness) {
  const DiagonalCase& c = GetParam();
  TRectangle* line = addShape(TLRect(0, 0, 1000, 1000), true);
  line->SetIsDiagonalLine(true);
  line->ThicknessY = 100;
  // Quarter 0 gives 45 degrees and quarter 1 gives 135; TargetQuarter must name the same quarter
  // as the angle.
  line->Rotation = 45 + 90 * c.quarter;
  line->TargetQuarter = c.quarter;
  const QImage image = show(*line);
  // The pen is 10 units wide and square-capped around the centre line from `from` to `to`.
  const TLPoint mid((c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2);
  EXPECT_EQ(at(image, mid.x / 10, mid.y / 10), QColor(Qt::black));
  EXPECT_EQ(at(image, c.from.x / 10, c.from.y / 10), QColor(Qt::black));
  EXPECT_EQ(at(image, c.to.x / 10, c.to.y / 10), QColor(Qt::black));
  // The opposite diagonal's corners stay clear.
  const int ox = c.from.x < 500 ? 5 : 95;
  // This is (5, 5) for quarter 0 and (95, 5) for quarter 1.
  EXPECT_EQ(at(image, ox, c.to.y < 500 ? 5 : 95), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Quarters, DiagonalEnds,
                         ::testing::Values(DiagonalCase{"Quarter0", 0, TLPoint(70, 929), TLPoint(929, 70)},
                                           DiagonalCase{"Quarter1", 1, TLPoint(929, 929), TLPoint(70, 70)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
