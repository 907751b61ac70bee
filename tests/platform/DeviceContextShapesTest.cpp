// Shapes, pens, brushes, raster operations and mapping of the device context, checked on the pixels
// of a real bitmap.

#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// One hatch style and the pixels it must darken. The predicate takes a position inside the 8 by 8
// tile, so both arguments run from 0 to 7.
struct HatchCase {
  const char* name;
  int hatch;
  bool (*expected)(int x, int y);
};

// GoogleTest finds this by argument lookup and shows the row's name in a failure, not the bytes of
// its pointers.
void PrintTo(const HatchCase& c, std::ostream* os) { *os << c.name; }

class HatchFill : public ::testing::TestWithParam<HatchCase> {};

TEST_P(HatchFill, LandsOnTheEightByEightGridAndLeavesTheLastRowAndColumn) {
  Canvas c(40, 40);
  c.dc->SelectObject(TPen::Null());
  c.dc->SelectObject(TBrush(TColor::Black, GetParam().hatch));
  // Keeps the gaps between the hatch lines as white as the canvas, so that darkness alone tells
  // the lines.
  c.dc->SetBkMode(Gdi::TRANSPARENT);
  // A null pen leaves the last row and column unpainted: pixels 0..31 for a box to 33.
  c.dc->Rectangle(TRect(0, 0, 33, 33));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = x < 32 && y < 32;
      // The remainder by 8 ties the pattern to the bitmap's origin. For Bdiagonal, pixel (9, 6)
      // becomes (1, 6), whose sum is 7, so it must be dark. Outside the 32 by 32 area every pixel
      // must stay light.
      ASSERT_EQ(c.IsDark(x, y), inside && GetParam().expected(x % 8, y % 8)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllHatches, HatchFill,
    ::testing::Values(HatchCase{"Horizontal", Gdi::HS_HORIZONTAL, [](int, int y) { return y == 4; }},
                      HatchCase{"Vertical", Gdi::HS_VERTICAL, [](int x, int) { return x == 4; }},
                      HatchCase{"Fdiagonal", Gdi::HS_FDIAGONAL, [](int x, int y) { return x == y; }},
                      HatchCase{"Bdiagonal", Gdi::HS_BDIAGONAL, [](int x, int y) { return x + y == 7; }},
                      HatchCase{"Cross", Gdi::HS_CROSS, [](int x, int y) { return x == 4 || y == 4; }},
                      HatchCase{"Diagcross", Gdi::HS_DIAGCROSS, [](int x, int y) { return x == y || x + y == 7; }}),
    [](const ::testing::TestParamInfo<HatchCase>& info) { return std::string(info.param.name); });

TEST(DeviceContextShapes, OpaqueHatchGapsTakeTheBackgroundColour) {
  Canvas c(16, 16);
  c.dc->SelectObject(TPen::Null());
  c.dc->SelectObject(TBrush(TColor::Black, Gdi::HS_HORIZONTAL));
  c.dc->SetBkMode(Gdi::OPAQUE);
  c.dc->SetBkColor(TColor(255, 0, 0));
  // With the null pen a box to 17 covers pixels 0 to 15, the whole canvas. Row 4 then holds a
  // hatch line and row 3 a gap.
  c.dc->Rectangle(TRect(0, 0, 17, 17));
  EXPECT_EQ(c.Image().pixelColor(3, 4), QColor(Qt::black));
  EXPECT_EQ(c.Image().pixelColor(3, 3), QColor(255, 0, 0));
}

TEST(DeviceContextShapes, RectangleWithPenCoversItsBoxButTheRightAndBottomEdge) {
  Canvas c(20, 20);
  c.dc->SelectObject(TPen(TColor::Black));
  c.dc->SelectObject(TBrush::Null());
  c.dc->Rectangle(TRect(2, 3, 12, 10));
  // A QRect made of two points includes both, so the box to (12, 10) ends at pixel (11, 9).
  EXPECT_EQ(c.InkBox(), QRect(QPoint(2, 3), QPoint(11, 9)));
  EXPECT_FALSE(c.IsDark(5, 5));  // hollow inside
}

// Every closed shape of a box fills up to, not including, its last row and column; without a pen it
// stops one unit earlier still, which callers make up for by growing their boxes.
TEST(DeviceContextShapes, ClosedShapesKeepTheGdiPixelRule) {
  using Shape = bool (*)(TDC&, const TRect&);
  // The lambdas capture nothing, which lets them convert to the plain function pointer type and
  // share one table.
  const std::pair<const char*, Shape> shapes[] = {
      {"Rectangle", [](TDC& dc, const TRect& r) { return dc.Rectangle(r); }},
      {"Ellipse", [](TDC& dc, const TRect& r) { return dc.Ellipse(r); }},
      {"RoundRect", [](TDC& dc, const TRect& r) { return dc.RoundRect(r, TSize(8, 8)); }},
      // The same start and end make a whole ellipse.
      {"Chord", [](TDC& dc, const TRect& r) { return dc.Chord(r, TPoint(r.right, r.top), TPoint(r.right, r.top)); }},
  };
  for (const auto& [name, draw] : shapes) {
    for (bool withPen : {true, false}) {
      Canvas c(60, 60);
      c.dc->SelectObject(withPen ? TPen(TColor::Black) : TPen::Null());
      c.dc->SelectObject(TBrush(TColor::Black));
      ASSERT_TRUE(draw(*c.dc, TRect(10, 10, 50, 40))) << name;
      const QRect ink = c.InkBox();
      // For the box to (50, 40), a pen makes the last pixel (49, 39), and without one it is (48,
      // 38).
      const int last = withPen ? 1 : 2;
      EXPECT_EQ(ink.left(), 10) << name << withPen;
      EXPECT_EQ(ink.top(), 10) << name << withPen;
      EXPECT_EQ(ink.right(), 50 - last) << name << withPen;
      EXPECT_EQ(ink.bottom(), 40 - last) << name << withPen;
    }
  }
}

TEST(DeviceContextShapes, InsideFramePenStaysInsideTheBox) {
  Canvas c(30, 30);
  // The five pixel pen must lie wholly inwards and cover columns 5 to 9 on the left. Centred on
  // the edge it would start at column 3 and make the ink box larger.
  c.dc->SelectObject(TPen(TColor::Black, 5, Gdi::PS_INSIDEFRAME));
  c.dc->SelectObject(TBrush::Null());
  c.dc->Rectangle(TRect(5, 5, 25, 25));
  EXPECT_EQ(c.InkBox(), QRect(QPoint(5, 5), QPoint(24, 24)));
  EXPECT_TRUE(c.IsDark(9, 15));
  EXPECT_FALSE(c.IsDark(11, 15));
}

TEST(DeviceContextShapes, EllipseFillsItsBoxRoundly) {
  Canvas c(40, 40);
  c.dc->SelectObject(TPen::Null());
  c.dc->SelectObject(TBrush(TColor::Black));
  c.dc->Ellipse(TRect(10, 10, 31, 31));
  // The limits are one-sided because curve rounding may drop a pixel at the extremes. The right
  // and bottom limit of 29 is firm: the box to 31 loses one pixel to the GDI rule and one more to
  // the missing pen.
  const QRect ink = c.InkBox();
  EXPECT_GE(ink.left(), 10);
  EXPECT_GE(ink.top(), 10);
  EXPECT_LE(ink.right(), 29);
  EXPECT_LE(ink.bottom(), 29);
  EXPECT_GE(ink.width(), 18);
  EXPECT_TRUE(c.IsDark(20, 20));
  EXPECT_TRUE(c.IsDark(20, 11));
  EXPECT_FALSE(c.IsDark(11, 11));  // corners stay clear
  EXPECT_FALSE(c.IsDark(28, 28));
}

TEST(DeviceContextShapes, NotModeInvertsWhatIsAlreadyDrawn) {
  Canvas c(20, 20);
  c.dc->FillRect(TRect(0, 0, 10, 20), TBrush(TColor::Black));
  c.dc->SelectObject(TPen::Null());
  // Blue also counts as dark in IsDark, as its grey value is 39. If the brush colour were painted
  // instead of the inversion, pixel (7, 5) would stay dark and the test would fail.
  c.dc->SelectObject(TBrush(TColor(0, 0, 255)));
  c.dc->SetROP2(Gdi::R2_NOT);
  // Covers columns 5 to 14, so it lies half on the black area, which ends at column 9, and half on
  // white.
  c.dc->Rectangle(TRect(5, 0, 16, 21));
  EXPECT_FALSE(c.IsDark(7, 5));   // black became white
  EXPECT_TRUE(c.IsDark(12, 5));   // white became black
  EXPECT_TRUE(c.IsDark(2, 5));    // outside untouched
  EXPECT_FALSE(c.IsDark(17, 5));
}

TEST(DeviceContextShapes, DottedPenLeavesGapsAndOpaqueModeFillsThem) {
  Canvas c(40, 5);
  c.dc->SelectObject(TPen(TColor::Black, 1, Gdi::PS_DOT));
  c.dc->SetBkMode(Gdi::TRANSPARENT);
  c.dc->MoveTo(TPoint(0, 1));
  c.dc->LineTo(TPoint(30, 1));
  int dark = 0;
  for (int x = 0; x < 30; ++x)
    dark += c.IsDark(x, 1) ? 1 : 0;
  // The bounds are wide on purpose: they ask for dots and gaps without fixing the exact pattern of
  // a dotted pen.
  EXPECT_GT(dark, 8);
  EXPECT_LT(dark, 22);
  // The second line goes on row 3, clear of the first, and its gaps must now be filled with the
  // background colour.
  c.dc->SetBkMode(Gdi::OPAQUE);
  c.dc->SetBkColor(TColor(255, 0, 0));
  c.dc->MoveTo(TPoint(0, 3));
  c.dc->LineTo(TPoint(30, 3));
  // Stops at column 28, so the test says nothing about how the end of the line is treated.
  for (int x = 0; x < 29; ++x)
    EXPECT_NE(c.Image().pixelColor(x, 3), QColor(Qt::white)) << x;
}

TEST(DeviceContextShapes, AnisotropicMappingScalesLogicalUnits) {
  Canvas c(100, 100);
  // In GDI the window and viewport extents can only be chosen freely in this mode, so it is set
  // before them.
  c.dc->SetMapMode(Gdi::MM_ANISOTROPIC);
  c.dc->SetWindowExt(TSize(1000, 1000));
  c.dc->SetViewportExt(TSize(100, 50));
  c.dc->SetViewportOrg(TPoint(10, 10));
  TPoint p(500, 500);
  c.dc->LPtoDP(&p);
  // Across, 500 * 100 / 1000 + 10 is 60; down, 500 * 50 / 1000 + 10 is 35. The way back must undo
  // both the scale and the origin.
  EXPECT_EQ(p, TPoint(60, 35));
  c.dc->DPtoLP(&p);
  EXPECT_EQ(p, TPoint(500, 500));
  c.dc->SelectObject(TPen::Null());
  c.dc->SelectObject(TBrush(TColor::Black));
  c.dc->Rectangle(TRect(0, 0, 201, 201));
  // Logical 201 maps to about pixel 30 across and 20 down. The two pixels left out at the right
  // and bottom are device pixels, not logical units, which gives 28 and 18.
  EXPECT_EQ(c.InkBox(), QRect(QPoint(10, 10), QPoint(28, 18)));
}

TEST(DeviceContextShapes, WorldTransformTurnsDrawing) {
  Canvas c(60, 60);
  // GDI accepts a world transform only in the advanced graphics mode, so this has to come first.
  c.dc->SetGraphicsMode(Gdi::GM_ADVANCED);
  // A quarter turn about (30, 30): (x, y) -> (60 - y, x).
  ASSERT_TRUE(c.dc->SetWorldTransform(XFORM{0, 1, -1, 0, 60, 0}));
  c.dc->SelectObject(TPen::Null());
  c.dc->SelectObject(TBrush(TColor::Black));
  // The corner (10, 20) goes to (40, 10) and (51, 31) to (29, 51), so the box ends up about 10
  // wide and 40 high.
  c.dc->Rectangle(TRect(10, 20, 51, 31));  // wide and flat before the turn
  const QRect ink = c.InkBox();
  EXPECT_GT(ink.height(), ink.width() * 3);
}

TEST(DeviceContextShapes, SaveAndRestoreBringBackObjectsAndClipping) {
  Canvas c(20, 20);
  c.dc->SelectObject(TBrush(TColor(255, 0, 0)));
  // The level is kept because restoring names it. Everything set after this point must be undone
  // by the one call.
  const int level = c.dc->SaveDC();
  c.dc->SelectObject(TBrush(TColor::Black));
  c.dc->IntersectClipRect(TRect(0, 0, 5, 5));
  c.dc->SetTextColor(TColor(0, 255, 0));
  ASSERT_TRUE(c.dc->RestoreDC(level));
  EXPECT_EQ(c.dc->GetBrush().Color(), TColor(255, 0, 0));
  EXPECT_EQ(c.dc->GetTextColor(), TColor::Black);
  TRect box;
  c.dc->GetClipBox(box);
  // There was no clipping when the state was saved, so the clip box is the whole bitmap again.
  EXPECT_EQ(box, TRect(0, 0, 20, 20));
  // Restoring used the level up; a second attempt must be refused.
  EXPECT_FALSE(c.dc->RestoreDC(level));
}

// A box is filled as a rectangle: it covers the pixels of the same outline filled as a polygon
// (five corners, the first again at the end, so that it is filled as a path), clipped or not.
TEST(DeviceContextShapes, ABoxFillsThePixelsOfItsOutlineAsAPolygon) {
  struct Case {
    const char* name;
    TRect box;
    TRect clip;  // none without clipping
  };
  const Case cases[] = {
      {"wide", TRect(3, 4, 27, 9), {}},
      {"one pixel", TRect(5, 5, 7, 7), {}},
      {"a line's width", TRect(5, 5, 6, 20), {}},
      {"past the edges", TRect(-4, -3, 40, 35), {}},
      {"clipped", TRect(2, 2, 25, 25), TRect(6, 7, 12, 30)},
  };
  for (const Case& k : cases) {
    // Paints on a fresh canvas each time, so the two images differ only by the call that filled
    // the box.
    const auto paint = [&](bool asBox) {
      Canvas c(30, 30);
      // An empty clip in the table equals a default TRect and means no clipping at all.
      if (k.clip != TRect())
        c.dc->IntersectClipRect(k.clip);
      c.dc->SelectObject(TPen::Null());
      c.dc->SelectObject(TBrush(TColor(200, 30, 90)));
      const TRect& b = k.box;
      // The corners sit at right - 1 and bottom - 1, because a box without a pen stops one unit
      // earlier. For the box from 5 to 7 they are 5 and 6, which leaves pixel 5. For the one from
      // 5 to 6 they all share x = 5, so the outline has no width.
      const TPoint corners[] = {{b.left, b.top}, {b.right - 1, b.top}, {b.right - 1, b.bottom - 1},
                                {b.left, b.bottom - 1}, {b.left, b.top}};
      EXPECT_TRUE(asBox ? c.dc->Rectangle(b) : c.dc->Polygon(corners, 5)) << k.name;
      return c.Image();
    };
    EXPECT_EQ(paint(true), paint(false)) << k.name;
  }
}

TEST(DeviceContextShapes, ClippingKeepsDrawingInside) {
  Canvas c(20, 20);
  c.dc->IntersectClipRect(TRect(5, 5, 10, 10));
  c.dc->SelectObject(TPen::Null());
  c.dc->SelectObject(TBrush(TColor::Black));
  c.dc->Rectangle(TRect(0, 0, 21, 21));
  // This QRect is given by position and size: pixels 5 to 9 both ways.
  EXPECT_EQ(c.InkBox(), QRect(5, 5, 5, 5));
}

TEST(DeviceContextShapes, PolyDrawRefusesATruncatedBezier) {
  Canvas c(20, 20);
  const TPoint points[] = {{0, 0}, {5, 5}, {10, 10}};
  // A Bezier curve takes its points in threes, two control points and an end, and here only two
  // follow the start. The call must fail as a whole, without drawing a part first.
  const uint8_t types[] = {Gdi::PT_MOVETO, Gdi::PT_BEZIERTO, Gdi::PT_BEZIERTO};
  EXPECT_FALSE(c.dc->PolyDraw(points, types, 3));
  EXPECT_TRUE(c.InkBox().isEmpty());
}

// A line drawn on two bitmaps, each the left or the right half of the whole one (as a window's
// backing store and an image of part of the window), shows the pixels of the line drawn whole:
// where a device's edge cuts the line moves neither its pixels nor its pattern. A row may map two
// logical units to a pixel: its odd coordinates fall on half pixels, which the right half sees
// left of its origin, and they round there as in the whole bitmap.
struct LineCase {
  const char* name;
  uint32_t style;
  void (*draw)(TDC& dc);
  // How many logical units share one pixel. At 2, the odd coordinate 15 falls on pixel position
  // 7.5.
  int unitsPerPixel = 1;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineInHalves : public ::testing::TestWithParam<LineCase> {};

// The width must be even, so that both halves are exactly 60 pixels wide.
constexpr int kLineWidth = 120;
constexpr int kLineHeight = 40;

TEST_P(LineInHalves, ShowsTheLineDrawnWhole) {
  // Sets the same pen, mode and scale on the whole bitmap and on a half. It leaves the viewport
  // origin alone, so a shift made beforehand stays in force.
  const auto drawOn = [](Canvas& canvas) {
    canvas.dc->SelectObject(TPen(TColor::Black, 1, GetParam().style));
    canvas.dc->SelectObject(TBrush::Null());
    canvas.dc->SetBkMode(Gdi::TRANSPARENT);
    canvas.dc->SetMapMode(Gdi::MM_ANISOTROPIC);
    canvas.dc->SetWindowExt(TSize(GetParam().unitsPerPixel, GetParam().unitsPerPixel));
    canvas.dc->SetViewportExt(TSize(1, 1));
    GetParam().draw(*canvas.dc);
  };
  Canvas whole(kLineWidth, kLineHeight);
  drawOn(whole);
  // Without this, a figure that draws nothing would pass, as blank halves match a blank whole.
  ASSERT_FALSE(whole.InkBox().isEmpty());
  for (int half = 0; half < 2; ++half) {
    Canvas part(kLineWidth / 2, kLineHeight);
    // Shifts the right half by -60, so that pixel 60 of the whole lands on its column 0. The left
    // half is not shifted.
    part.dc->SetViewportOrg(TPoint(-half * kLineWidth / 2, 0));
    drawOn(part);
    EXPECT_EQ(part.Image(), whole.Image().copy(half * kLineWidth / 2, 0, kLineWidth / 2, kLineHeight))
        << (half == 0 ? "the left half" : "the right half");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Figures, LineInHalves,
    ::testing::Values(
        LineCase{"DottedRow", Gdi::PS_DOT,
                 [](TDC& dc) {
                   dc.MoveTo(TPoint(3, 5));
                   dc.LineTo(TPoint(kLineWidth - 4, 5));
                 }},
        LineCase{"DashedBox", Gdi::PS_DASH, [](TDC& dc) { dc.Rectangle(TRect(7, 8, kLineWidth - 5, kLineHeight - 3)); }},
        LineCase{"DottedRoundBox", Gdi::PS_DOT,
                 [](TDC& dc) { dc.RoundRect(TRect(4, 4, kLineWidth - 9, kLineHeight - 6), TSize(20, 20)); }},
        LineCase{"DashDotSlant", Gdi::PS_DASHDOT,
                 [](TDC& dc) {
                   dc.MoveTo(TPoint(2, 3));
                   dc.LineTo(TPoint(kLineWidth - 3, kLineHeight - 7));
                 }},
        LineCase{"SolidSlant", Gdi::PS_SOLID,
                 [](TDC& dc) {
                   // Runs from right to left, so the line enters the right half first and the left
                   // half through its cut edge.
                   dc.MoveTo(TPoint(kLineWidth - 2, 1));
                   dc.LineTo(TPoint(5, kLineHeight - 2));
                 }},
        LineCase{"SolidEllipse", Gdi::PS_SOLID,
                 [](TDC& dc) { dc.Ellipse(TRect(9, 2, kLineWidth - 13, kLineHeight - 1)); }},
        LineCase{"HalfUnitDashedBox", Gdi::PS_DASH,
                 [](TDC& dc) { dc.Rectangle(TRect(15, 17, 2 * kLineWidth - 9, 2 * kLineHeight - 5)); }, 2},
        LineCase{"HalfUnitSlant", Gdi::PS_SOLID,
                 [](TDC& dc) {
                   // At two units per pixel this starts at (2.5, 1.5) and ends at (116.5, 35.5),
                   // crossing the seam at pixel 60.
                   dc.MoveTo(TPoint(5, 3));
                   dc.LineTo(TPoint(2 * kLineWidth - 7, 2 * kLineHeight - 9));
                 },
                 2},
        LineCase{"HalfUnitPolygon", Gdi::PS_SOLID,
                 [](TDC& dc) {
                   // All these coordinates are odd, so each corner sits on half pixels. The
                   // lowest, at 50.5 across, lies left of the seam while the right one lies at
                   // 117.5, so the edge between them is cut.
                   const TPoint corners[] = {{3, 7}, {2 * kLineWidth - 5, 11}, {101, 2 * kLineHeight - 3}};
                   dc.Polygon(corners, 3);
                 },
                 2},
        LineCase{"HalfUnitEllipse", Gdi::PS_SOLID,
                 [](TDC& dc) { dc.Ellipse(TRect(19, 5, 2 * kLineWidth - 27, 2 * kLineHeight - 3)); }, 2},
        LineCase{"HalfUnitText", Gdi::PS_SOLID,
                 [](TDC& dc) {
                   LOGFONT font;
                   // A negative height asks for the size of the characters without the internal
                   // leading: 40 units, which are 20 pixels here.
                   font.lfHeight = -40;
                   font.SetFaceName("Arial");
                   dc.SelectObject(TFont(font));
                   // Starts at pixel 30.5, left of the seam.
                   dc.TextOut(TPoint(61, 9), QStringView(u"Halves meet"));
                 },
                 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
