/*
 * Paragraphs are rendered onto a white image, and the tests measure where the ink falls, any pixel
 * that is not white counting as ink. Boxes in label units are converted to pixels by dividing by
 * ten, which holds only for the screen resolution set in SetUp. The checks compare pixel bounds
 * and not whole images, with a few pixels of tolerance where glyph edges matter.
 */
#include "core/TDeskTop.h"
#include "support/ParagraphFixture.h"
#include "support/ShownObject.h"

#include <numeric>

namespace {

// Paragraphs drawn on a 254-dpi screen, so that one device unit is ten label units.
class ParagraphDrawing : public ParagraphFixture {
protected:
  // Image size in pixels, covering 5000 by 2000 label units; the drawn paragraphs must lie within
  // that.
  static constexpr int kWidth = 500;
  static constexpr int kHeight = 200;

  void SetUp() override {
    ParagraphFixture::SetUp();
    label.GetScreenXY().SetupRes(254, 254);
  }
  void TearDown() override {
    // DeskTop is global, so the switch is restored here even if a failed assertion ends a test
    // while it is off.
    DeskTop.bViewParagraphs = true;
    ParagraphFixture::TearDown();
  }

  // "aaaa bbbb cccc dddd" with the first three words on the first line.
  TParagraph* threeWordsAndOne(int justification) {
    // The first layout uses a box wide enough for the whole text on one line, so that the advances
    // of all characters can be measured.
    TParagraph* p = addParagraph(TVoraContents("aaaa bbbb cccc dddd"), TLRect(1000, 1000, 40000, 4000));
    layOut(*p);
    const std::vector<int>& a = p->LineAdvances[0];
    // "aaaa bbbb cccc" has 4 + 1 + 4 + 1 + 4 = 14 characters. The right edge is put halfway
    // between the end of the third word and the end of the fourth, so the second layout must wrap
    // before "dddd" whatever the font's widths are.
    const int32_t three = std::accumulate(a.begin(), a.begin() + 14, 0);
    const int32_t four = std::accumulate(a.begin(), a.end(), 0);
    p->Rect.right = p->Rect.left + p->LineIndent[0] + (three + four) / 2;
    p->Justification = justification;
    p->SelState = TObject::Selected;  // no paragraph frame
    layOut(*p);
    return p;
  }

  // The bounding box of the pixels that are not white, within area.
  static QRect Ink(const QImage& image, const QRect& area) {
    // Starts as a null rectangle and stays null when no ink is found, which the tests query with
    // isNull. The loops are clamped to the image, so an area may reach beyond its edges.
    QRect box;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
      for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
        if (image.pixelColor(x, y) != QColor(Qt::white))
          box |= QRect(x, y, 1, 1);
    return box;
  }
  static QRect Device(const TLRect& r) { return QRect(r.left / 10, r.top / 10, r.Width() / 10, r.Height() / 10); }
};

TEST_F(ParagraphDrawing, AJustifiedLineSpansTheBox) {
  TParagraph* justified = threeWordsAndOne(0);
  const QRect box = Device(justified->Rect);
  const QRect firstLine(box.left(), box.top(), box.width(), justified->LineHeight / 10);
  const QRect spread = Ink(ShowOnWhite(*justified, kWidth, kHeight), firstLine);
  ASSERT_FALSE(spread.isNull());
  EXPECT_NEAR(spread.right(), box.right(), 3) << "the last word ends at the box's edge";
  EXPECT_LE(spread.left(), box.left() + 2);

  // The same text, font and box as before, so firstLine also marks the first line of this
  // paragraph.
  TParagraph* left = threeWordsAndOne(1);
  const QRect natural = Ink(ShowOnWhite(*left, kWidth, kHeight), firstLine);
  EXPECT_LT(natural.right(), spread.right() - 5) << "left aligned, the line keeps its natural width";

  const QRect lastLine(box.left(), box.top() + firstLine.height(), box.width(), firstLine.height());
  EXPECT_EQ(Ink(ShowOnWhite(*justified, kWidth, kHeight), lastLine), Ink(ShowOnWhite(*left, kWidth, kHeight), lastLine))
      << "the last line is not stretched";
}

TEST_F(ParagraphDrawing, ViewParagraphsFramesAnUnselectedScreenParagraph) {
  TParagraph* p = addParagraph(TVoraContents("framed"), TLRect(1000, 1000, 3000, 2000));
  layOut(*p);
  p->SelState = TObject::NotSelected;
  // A strip one pixel high just above the box, where the frame runs and no text is expected. For
  // the top at 1000 it is row 99.
  const QRect frameRow(p->Rect.left / 10, p->Rect.top / 10 - 1, p->Rect.Width() / 10, 1);
  const QImage framed = ShowOnWhite(*p, kWidth, kHeight);
  const QRect ink = Ink(framed, frameRow);
  ASSERT_FALSE(ink.isNull());
  EXPECT_EQ(framed.pixelColor(ink.topLeft()), QColor(Qt::black));
  // Counts the inked pixels of the row. Some ink but less than the full width means that the line
  // has gaps.
  int dark = 0;
  for (int x = frameRow.left(); x <= frameRow.right(); ++x)
    dark += framed.pixelColor(x, frameRow.top()) != QColor(Qt::white) ? 1 : 0;
  EXPECT_LT(dark, frameRow.width()) << "dotted";

  // The setting and the selection state are each changed alone, so each is shown to be enough to
  // remove the frame.
  DeskTop.bViewParagraphs = false;
  EXPECT_TRUE(Ink(ShowOnWhite(*p, kWidth, kHeight), frameRow).isNull());
  DeskTop.bViewParagraphs = true;
  p->SelState = TObject::Selected;
  EXPECT_TRUE(Ink(ShowOnWhite(*p, kWidth, kHeight), frameRow).isNull()) << "only an unselected one";
}

TEST_F(ParagraphDrawing, ABestFitParagraphKeepsDrawingItsTextWhileMoved) {
  TParagraph* p = addParagraph(TVoraContents("moving"), TLRect(1000, 1000, 4000, 2500));
  layOut(*p);
  p->SelState = TObject::Moving;
  // Two pixels are cut off on every side, so that decorations along the edge do not count as text.
  const QRect inside = Device(p->Rect).adjusted(2, 2, -2, -2);
  EXPECT_TRUE(Ink(ShowOnWhite(*p, kWidth, kHeight), inside).isNull()) << "without best fit only the decorations";
  // Only the flag changes and no new layout runs, so the difference comes from the drawing alone.
  p->bBestFit = true;
  EXPECT_FALSE(Ink(ShowOnWhite(*p, kWidth, kHeight), inside).isNull());
}

}  // namespace
