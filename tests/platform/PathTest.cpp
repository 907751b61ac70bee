// Paths recorded between BeginPath and EndPath, read back as points and types.

#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Parallel vectors: types[i] tells how points[i] is reached.
struct PathPoints {
  std::vector<TPoint> points;
  std::vector<uint8_t> types;
};

// Asks for the count with null buffers first, then fetches into vectors of just that size. No path
// (a negative count) and an empty path both come back as empty vectors, so callers check the size
// before indexing.
PathPoints ReadPath(const TDC& dc) {
  PathPoints out;
  const int count = dc.GetPath(nullptr, nullptr, 0);
  if (count <= 0)
    return out;
  out.points.resize(static_cast<size_t>(count));
  out.types.resize(static_cast<size_t>(count));
  EXPECT_EQ(dc.GetPath(out.points.data(), out.types.data(), count), count);
  return out;
}

TEST(Path, TextFlattensToClosedOutlines) {
  Canvas c(300, 120, 300);
  LOGFONT lf;
  lf.lfHeight = -80;
  lf.SetFaceName("Arial");
  c.dc->SelectObject(TFont(lf));
  // With baseline alignment the y of 100 is the line the letters stand on. The points must
  // therefore lie between about 100 - 80 = 20 and 100, with one unit allowed for rounding.
  c.dc->SetTextAlign(Gdi::TA_BASELINE);
  ASSERT_TRUE(c.dc->BeginPath());
  c.dc->TextOut(TPoint(20, 100), QStringView(u"Ob"));
  ASSERT_TRUE(c.dc->EndPath());
  EXPECT_TRUE(c.InkBox().isEmpty());  // recorded, not drawn
  ASSERT_TRUE(c.dc->FlattenPath());
  const PathPoints path = ReadPath(*c.dc);
  ASSERT_GT(path.points.size(), 20u);
  int moves = 0, closes = 0;
  const TSize extent = c.dc->GetTextExtent(QStringView(u"Ob"));
  for (size_t i = 0; i < path.points.size(); ++i) {
    // The close flag is combined with the type of a figure's last point, so it is masked off
    // before the types are compared.
    const uint8_t type = path.types[i] & ~Gdi::PT_CLOSEFIGURE;
    EXPECT_TRUE(type == Gdi::PT_MOVETO || type == Gdi::PT_LINETO) << int(type);
    moves += type == Gdi::PT_MOVETO;
    closes += (path.types[i] & Gdi::PT_CLOSEFIGURE) != 0;
    EXPECT_GE(path.points[i].x, 19);
    EXPECT_LE(path.points[i].x, 21 + extent.cx);
    EXPECT_LE(path.points[i].y, 101);
    EXPECT_GE(path.points[i].y, 20);
  }
  EXPECT_EQ(path.types[0], Gdi::PT_MOVETO);
  EXPECT_GE(moves, 4);  // outer and inner outlines of "O" and "b"
  // Each outline starts with one move and is closed once.
  EXPECT_EQ(moves, closes);
}

TEST(Path, EllipseIsFourBeziersAndPathIsGoneAfterStroking) {
  Canvas c(50, 50);
  c.dc->BeginPath();
  c.dc->Ellipse(TRect(0, 0, 41, 21));
  c.dc->EndPath();
  const PathPoints path = ReadPath(*c.dc);
  // One starting point and three points for each of the four curves: 1 + 4 x 3 = 13. The right and
  // bottom edges are exclusive, so the ellipse spans 0..40 by 0..20 and starts at its rightmost
  // point, (40, 10).
  ASSERT_EQ(path.points.size(), 13u);
  EXPECT_EQ(path.types[0], Gdi::PT_MOVETO);
  EXPECT_EQ(path.types[12], Gdi::PT_BEZIERTO | Gdi::PT_CLOSEFIGURE);
  EXPECT_EQ(path.points[0], TPoint(40, 10));
  ASSERT_TRUE(c.dc->StrokePath());
  EXPECT_FALSE(c.InkBox().isEmpty());
  // Stroking uses the path up, and -1 says that there is none, as opposed to an empty one.
  EXPECT_EQ(c.dc->GetPath(nullptr, nullptr, 0), -1);
}

TEST(Path, LogicalUnitsComeBackThroughTheMapping) {
  Canvas c(100, 100);
  c.dc->SetMapMode(Gdi::MM_ANISOTROPIC);
  c.dc->SetWindowExt(TSize(1000, 1000));
  c.dc->SetViewportExt(TSize(100, 100));
  c.dc->BeginPath();
  c.dc->MoveTo(TPoint(100, 200));
  c.dc->LineTo(TPoint(500, 200));
  // The ellipse has its centre at (500, 300). ArcTo first draws a line to the arc's start at (600,
  // 300), then runs to its lowest point, (500, 400).
  c.dc->ArcTo(TRect(400, 200, 600, 400), TPoint(600, 300), TPoint(500, 400));
  c.dc->EndPath();
  const PathPoints path = ReadPath(*c.dc);
  ASSERT_GE(path.points.size(), 3u);
  EXPECT_EQ(path.points[0], TPoint(100, 200));
  EXPECT_EQ(path.points[1], TPoint(500, 200));
  EXPECT_EQ(path.types[1], Gdi::PT_LINETO);
  EXPECT_EQ(path.types.back(), Gdi::PT_BEZIERTO);
  // Ten logical units make one pixel here, so the margin of 10 is one pixel.
  EXPECT_NEAR(path.points.back().x, 500, 10);
  EXPECT_NEAR(path.points.back().y, 400, 10);
  std::vector<TPoint> small(1);
  std::vector<uint8_t> smallTypes(1);
  EXPECT_EQ(c.dc->GetPath(small.data(), smallTypes.data(), 1), -1);  // too little room
}

}  // namespace
