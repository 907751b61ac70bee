// Fonts measured at the device's resolution: metrics, widths, extents, and shaping of Arabic text.

#include "DrawingTestSupport.h"

#include <QRawFont>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A negative height asks for the size of the letters without internal leading, a positive one for
// the whole cell; the tests use both. The face asked for is Arial, and the first test expects
// Liberation Sans to be served in its place.
LOGFONT Arial(int height, int charSet = Gdi::ANSI_CHARSET) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = Gdi::FW_NORMAL;
  lf.lfCharSet = static_cast<uint8_t>(charSet);
  lf.SetFaceName("Arial");
  return lf;
}

// A point is 1/72 inch. Ten points at 203 dpi are 28.19 dots, rounded to 28; at 300 dpi they are
// 42, at 600 dpi 83.
int PointsToDots(int points, int dpi) { return static_cast<int>(std::lround(points * dpi / 72.0)); }

TEST(FontMetrics, ScaleWithTheResolution) {
  TEXTMETRIC reference;
  int referenceDpi = 0;
  for (int dpi : {203, 300, 600}) {
    Canvas c(10, 10, dpi);
    c.dc->SelectObject(TFont(Arial(-PointsToDots(10, dpi))));
    TEXTMETRIC tm;
    ASSERT_TRUE(c.dc->GetTextMetrics(tm));
    EXPECT_EQ(c.dc->GetTextFace(), "Liberation Sans");
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, PointsToDots(10, dpi), 1);
    EXPECT_EQ(tm.tmFirstChar, 32);
    EXPECT_EQ(tm.tmLastChar, 255);
    // The first resolution, 203 dpi, has nothing to be compared with: its metrics become the
    // reference for the two passes after it.
    if (referenceDpi == 0) {
      reference = tm;
      referenceDpi = dpi;
      continue;
    }
    const double ratio = static_cast<double>(dpi) / referenceDpi;
    // The reference is itself rounded to whole dots, and scaling enlarges that error, so the
    // tolerance grows with the ratio. At 600 dpi the ratio is about 2.96, which allows about 4.4
    // dots.
    EXPECT_NEAR(tm.tmHeight, reference.tmHeight * ratio, 1.5 * ratio) << dpi;
    EXPECT_NEAR(tm.tmAscent, reference.tmAscent * ratio, 1.5 * ratio) << dpi;
    EXPECT_NEAR(tm.tmAveCharWidth, reference.tmAveCharWidth * ratio, 1.5 * ratio) << dpi;
    const TSize extent = c.dc->GetTextExtent(QStringView(u"Label 123"));
    Canvas r(10, 10, referenceDpi);
    r.dc->SelectObject(TFont(Arial(-PointsToDots(10, referenceDpi))));
    // "Label 123" has nine characters, and the tolerance allows one reference dot of rounding for
    // each advance, scaled up by the ratio.
    EXPECT_NEAR(extent.cx, r.dc->GetTextExtent(QStringView(u"Label 123")).cx * ratio, 9 * ratio) << dpi;
  }
}

// Fonts made for one context serve the later ones of the thread: a context that draws differently
// gets its own, whichever was made first.
TEST(FontMetrics, EachDeviceDrawsTextWithItsOwnFont) {
  // Counts the pixels that are neither black nor white: grey values 0 and 255 both leave remainder
  // 0 when divided by 255, and the values between them do not.
  const auto greys = [](const Canvas& c) {
    int count = 0;
    const QImage& image = *c.bitmap.Surface();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        count += qGray(image.pixel(x, y)) % 255 != 0 ? 1 : 0;
    return count;
  };
  const auto draw = [](Canvas& c) {
    c.dc->SelectObject(TFont(Arial(-40)));
    c.dc->TextOut(TPoint(5, 5), QStringView(u"Label 123"));
  };
  // Both orders are needed: with one alone, a font kept from the first canvas and wrongly handed
  // to the second could go unnoticed.
  for (int colourFirst : {1, 0}) {
    Canvas colour(220, 60, 300), monochrome(220, 60, 300, 1);
    draw(colourFirst ? colour : monochrome);
    draw(colourFirst ? monochrome : colour);
    EXPECT_GT(greys(colour), 0) << "smoothed edges, colour first: " << colourFirst;
    EXPECT_EQ(greys(monochrome), 0) << "black and white, colour first: " << colourFirst;
    EXPECT_EQ(colour.InkBox().size(), monochrome.InkBox().size());
  }
}

TEST(FontMetrics, PositiveHeightIsTheCellHeight) {
  Canvas c(10, 10, 300);
  c.dc->SelectObject(TFont(Arial(100)));
  TEXTMETRIC tm;
  c.dc->GetTextMetrics(tm);
  // Here the 100 dots cover ascent and descent together. With a negative height, the first test
  // finds the requested size only after subtracting the internal leading.
  EXPECT_NEAR(tm.tmHeight, 100, 1);
  EXPECT_GT(tm.tmInternalLeading, 0);
}

TEST(FontMetrics, WidthStretchesTheCharacters) {
  Canvas c(10, 10, 300);
  c.dc->SelectObject(TFont(Arial(-50)));
  const TSize natural = c.dc->GetTextExtent(QStringView(u"WWWW"));
  TEXTMETRIC tm;
  c.dc->GetTextMetrics(tm);
  LOGFONT wide = Arial(-50);
  // lfWidth asks for an average character width while the height stays the same, so twice the
  // natural average should double the advances.
  wide.lfWidth = tm.tmAveCharWidth * 2;
  c.dc->SelectObject(TFont(wide));
  // Exact within the rounding of the average width and of the four advances.
  EXPECT_NEAR(c.dc->GetTextExtent(QStringView(u"WWWW")).cx, natural.cx * 2, natural.cx * 2 * 0.5 / tm.tmAveCharWidth + 4);
}

// A device twice as fine down as across (300 x 600 dpi): a 10-point text keeps its width in inches,
// measured and drawn.
TEST(FontMetrics, ADeviceFinerDownThanAcrossKeepsTheWidth) {
  const QString text = QStringLiteral("Label 123");
  Canvas square(600, 100, 300);
  square.dc->SelectObject(TFont(Arial(-PointsToDots(10, 300))));
  const TSize expected = square.dc->GetTextExtent(text);
  // The last argument is the resolution down the page. Font heights count in those dots, 83 for
  // ten points at 600 dpi, but widths must still come out in dots of 300 dpi, or the text would be
  // twice as wide as on the square device.
  Canvas fine(600, 200, 300, 32, 600);
  fine.dc->SelectObject(TFont(Arial(-PointsToDots(10, 600))));
  const TSize extent = fine.dc->GetTextExtent(text);
  EXPECT_NEAR(extent.cx, expected.cx, 3);
  // Twice the rounded height at 300 dpi is 84 dots and the height asked for here is 83, so the two
  // agree only within a tolerance.
  EXPECT_NEAR(extent.cy, expected.cy * 2, 4);
  fine.dc->TextOut(TPoint(10, 10), text);
  EXPECT_NEAR(fine.InkBox().width(), expected.cx, expected.cx / 10);
}

TEST(FontMetrics, WidthsExtentsAndPositionsAgree) {
  Canvas c(10, 10, 203);
  c.dc->SelectObject(TFont(Arial(-40)));
  // "AVA" holds pairs that kerning would pull together. The sums below match only if the plain
  // advances are used.
  const QByteArray text = "Tandrel AVA";
  std::vector<int> widths(256);
  ASSERT_TRUE(c.dc->GetCharWidth(0, 255, widths.data(), false));
  std::vector<int> positions(static_cast<size_t>(text.size()));
  TSize size;
  int fit = 0;
  // The limit of 100 dots affects the fit count alone: positions and size still cover the whole
  // text.
  ASSERT_TRUE(c.dc->GetTextExtentExPoint(QByteArrayView(text), 100, &fit, positions.data(), size));
  int sum = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The cast keeps byte values above 127 from becoming negative indexes where char is signed.
    sum += widths[static_cast<uint8_t>(text[i])];
    EXPECT_EQ(positions[static_cast<size_t>(i)], sum) << i;
  }
  EXPECT_EQ(size.cx, sum);
  EXPECT_EQ(size, c.dc->GetTextExtent(QByteArrayView(text)));
  EXPECT_GT(fit, 0);
  EXPECT_LE(positions[static_cast<size_t>(fit - 1)], 100);
  // fit is a count, so positions[fit] is the end of the first character that no longer fits. This
  // needs a text wider than 100 dots; otherwise the index would lie past the last position.
  EXPECT_GT(positions[static_cast<size_t>(fit)], 100);
  std::vector<ABC> abc(3);
  ASSERT_TRUE(c.dc->GetCharABCWidths('W', 'Y', abc.data()));
  // The advance is the space before the ink, the ink width and the space after it. The outer two
  // can be negative, so the unsigned abcB is cast before adding.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(abc[static_cast<size_t>(i)].abcA + static_cast<int>(abc[static_cast<size_t>(i)].abcB) + abc[static_cast<size_t>(i)].abcC,
              widths['W' + i]);
}

TEST(FontMetrics, DrawnGlyphStaysInsideItsAbcBox) {
  for (char16_t ch : {u'W', u'j', u'f', u'O'}) {
    Canvas c(200, 120, 300);
    c.dc->SelectObject(TFont(Arial(-80)));
    c.dc->SetBkMode(Gdi::TRANSPARENT);
    c.dc->SetTextAlign(Gdi::TA_BASELINE);
    ABC abc;
    ASSERT_TRUE(c.dc->GetCharABCWidths(ch, ch, &abc));
    const QChar text[] = {QChar(ch)};
    // The text starts at x = 50 on the baseline y = 90, which leaves room for ink left of the
    // start and below the baseline, as a "j" may need.
    c.dc->TextOut(TPoint(50, 90), QStringView(text, 1));
    const QRect ink = c.InkBox();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 50 + abc.abcA - 1) << char(ch);
    EXPECT_LE(ink.right(), 50 + abc.abcA + static_cast<int>(abc.abcB)) << char(ch);
    // QRect::right() is the last column inside the rectangle, so the ink width needs the added 1.
    EXPECT_NEAR(ink.right() + 1 - ink.left(), static_cast<int>(abc.abcB), 2) << char(ch);
  }
}

TEST(FontMetrics, DrawnTextIsAsWideAsItsExtent) {
  Canvas c(400, 60, 300);
  c.dc->SelectObject(TFont(Arial(-40)));
  c.dc->SetTextAlign(Gdi::TA_TOP);
  const QStringView text(u"HIH");  // straight sides: ink meets the advance box
  const TSize extent = c.dc->GetTextExtent(text);
  ABC first, last;
  c.dc->GetCharABCWidths('H', 'H', &first);
  c.dc->GetCharABCWidths('H', 'H', &last);
  c.dc->TextOut(TPoint(20, 5), text);
  const QRect ink = c.InkBox();
  EXPECT_NEAR(ink.left(), 20 + first.abcA, 1);
  // The ink ends before the advance does, by the space after the last letter, so abcC is taken off
  // the extent.
  EXPECT_NEAR(ink.right() + 1, 20 + extent.cx - last.abcC, 1);
  TEXTMETRIC tm;
  c.dc->GetTextMetrics(tm);
  EXPECT_NEAR(ink.bottom() + 1, 5 + tm.tmAscent, 1);  // the capitals stand on the baseline
}

TEST(FontMetrics, RotatedTextRunsUpwards) {
  Canvas c(120, 300, 300);
  LOGFONT lf = Arial(-40);
  // Angles are in tenths of a degree, counter-clockwise: 900 is a quarter turn, which makes the
  // text run up the page.
  lf.lfEscapement = lf.lfOrientation = 900;
  c.dc->SelectObject(TFont(lf));
  c.dc->SetTextAlign(Gdi::TA_BASELINE);
  const QStringView text(u"HHHH");
  const TSize extent = c.dc->GetTextExtent(text);
  c.dc->TextOut(TPoint(60, 250), text);
  const QRect ink = c.InkBox();
  TEXTMETRIC tm;
  c.dc->GetTextMetrics(tm);
  // The baseline runs up from (60, 250): the capitals lie to its left.
  EXPECT_NEAR(ink.bottom() + 1, 250, 4);
  // The extent is measured along the baseline, so the turned text uses cx as its height on the
  // canvas.
  EXPECT_NEAR(ink.top(), 250 - extent.cx, 4);
  EXPECT_LE(ink.right(), 61);
  EXPECT_GE(ink.left(), 60 - tm.tmAscent - 1);
  EXPECT_GT(ink.height(), ink.width() * 3);
}

TEST(FontMetrics, AlignmentAndOpaqueRectangle) {
  Canvas c(200, 60);
  c.dc->SelectObject(TFont(Arial(-20)));
  c.dc->SetTextAlign(Gdi::TA_RIGHT | Gdi::TA_TOP);
  c.dc->SetBkColor(TColor(0, 0, 0));
  c.dc->SetTextColor(TColor::White);
  const TRect box(10, 10, 190, 50);
  c.dc->ExtTextOut(TPoint(190, 15), Gdi::ETO_OPAQUE | Gdi::ETO_CLIPPED, &box, QStringView(u"Inverse"));
  // The opaque rectangle is filled with black and the white text lies inside it, so the ink box is
  // the rectangle itself. Its right and bottom edges are exclusive: 190 - 10 = 180 wide and 50 -
  // 10 = 40 high, which leaves column 190 untouched.
  EXPECT_EQ(c.InkBox(), QRect(10, 10, 180, 40));
  EXPECT_FALSE(c.IsDark(9, 30));
  EXPECT_FALSE(c.IsDark(190, 30));
}

TEST(FontMetrics, AdvanceArraySpacesCharacters) {
  Canvas c(300, 60);
  c.dc->SelectObject(TFont(Arial(-20)));
  c.dc->SetBkMode(Gdi::TRANSPARENT);
  // Each entry is the distance from one character's start to the next, in place of the font's own
  // advance. The second "I" therefore starts at 10 + 100 = 110, and the last entry moves no ink.
  const int dx[] = {100, 100};
  c.dc->ExtTextOut(TPoint(10, 10), 0, nullptr, QStringView(u"II"), dx);
  const QRect ink = c.InkBox();
  EXPECT_GE(ink.right(), 110);
  EXPECT_LE(ink.right(), 120);
}

TEST(FontMetrics, JustificationSpreadsOverTheSpaces) {
  Canvas c(10, 10);
  c.dc->SelectObject(TFont(Arial(-20)));
  const QStringView text(u"a b c");
  const TSize plain = c.dc->GetTextExtent(text);
  c.dc->SetTextJustification(11, 2);
  std::vector<int> positions(5);
  TSize justified;
  c.dc->GetTextExtentExPoint(text, -1, nullptr, positions.data(), justified);
  EXPECT_EQ(justified.cx, plain.cx + 11);
  // Justification stays set in the context until it is cleared. Without this the second
  // measurement would be spread as well and the differences would be 0.
  c.dc->SetTextJustification(0, 0);
  std::vector<int> plainPositions(5);
  c.dc->GetTextExtentExPoint(text, -1, nullptr, plainPositions.data(), justified);
  EXPECT_EQ(positions[1] - plainPositions[1], 5);  // 11 over two spaces: 5, then 6
  // Positions add up from the left, so the second space carries both shares: 5 + 6 = 11.
  EXPECT_EQ(positions[3] - plainPositions[3], 11);
}

TEST(FontMetrics, ArabicTextIsReorderedAndShaped) {
  Canvas c(10, 10, 300);
  LOGFONT lf = Arial(-60, Gdi::ARABIC_CHARSET);
  lf.SetFaceName("DejaVu Sans");
  c.dc->SelectObject(TFont(lf));
  const uint32_t info = c.dc->GetFontLanguageInfo();
  ASSERT_TRUE(info & Gdi::GCP_REORDER);
  EXPECT_TRUE(info & Gdi::GCP_GLYPHSHAPE);

  const QString text = QString::fromUtf16(u"\u0633\u0644\u0645");  // seen, lam, meem
  std::vector<uint32_t> order(3);
  std::vector<int32_t> dx(3), caret(3);
  std::vector<uint16_t> glyphs(3);
  GCP_RESULTS results;
  results.lpOrder = order.data();
  results.lpDx = dx.data();
  results.lpCaretPos = caret.data();
  results.lpGlyphs = glyphs.data();
  // Goes in as the room in the arrays, which belong to the caller, and comes back as the number of
  // glyphs used.
  results.nGlyphs = 3;
  const uint32_t size = c.dc->GetCharacterPlacement(text, -1, results, Gdi::GCP_REORDER | Gdi::GCP_GLYPHSHAPE);
  ASSERT_NE(size, 0u);
  // Right to left: the first character stands rightmost.
  EXPECT_EQ(order, (std::vector<uint32_t>{2, 1, 0}));
  for (int32_t w : dx)
    EXPECT_GT(w, 0);
  EXPECT_EQ(results.nGlyphs, 3u);
  // Joined forms differ from the isolated glyphs of the same characters.
  QFont font("DejaVu Sans");
  font.setPixelSize(60);
  // This looks up one glyph per character without shaping, which gives the isolated forms to
  // compare against.
  const QList<quint32> isolated = QRawFont::fromFont(font).glyphIndexesForString(text);
  std::vector<uint16_t> shapedSet(glyphs.begin(), glyphs.end()), isolatedSet(isolated.begin(), isolated.end());
  // The two lists may run in opposite directions. Sorting both leaves a difference only if the
  // glyphs themselves differ, not merely their order.
  std::sort(shapedSet.begin(), shapedSet.end());
  std::sort(isolatedSet.begin(), isolatedSet.end());
  EXPECT_NE(shapedSet, isolatedSet);
  // The low 16 bits of the result hold the width of the placed text.
  EXPECT_EQ(static_cast<int>(size & 0xFFFF), c.dc->GetTextExtent(QStringView(text)).cx);
}

TEST(FontMetrics, LatinFontsNeedNoReordering) {
  Canvas c(10, 10);
  c.dc->SelectObject(TFont(Arial(-20, Gdi::ANSI_CHARSET)));
  EXPECT_EQ(c.dc->GetFontLanguageInfo() & Gdi::GCP_REORDER, 0u);
}

TEST(FontMetrics, EnumerationFindsTheInstalledFamilies) {
  Canvas c(10, 10, 300);
  int found = 0;
  c.dc->EnumFontFamilies("Liberation Sans", [&](const LOGFONT& lf, const TEXTMETRIC& tm, int type) {
    EXPECT_EQ(lf.FaceName(), "Liberation Sans");
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_EQ(type, Gdi::TRUETYPE_FONTTYPE);
    ++found;
    // True asks for the next font; the count of 1 then shows that the family is reported once.
    return true;
  });
  EXPECT_EQ(found, 1);
}

}  // namespace
