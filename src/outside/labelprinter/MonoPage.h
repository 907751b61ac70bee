#pragma once
// A monochrome label printer's page as the printer holds it: one bit a dot, colour 1 dark. The
// buffer stays from page to page, and a new page clears only the areas the last one drew on;
// rectangles are filled as spans of bits. What only a painter can draw (text, curves, pictures) is drawn on a small 32-bit copy of
// the area it covers and set back dot by dot, dark where the copy is darker than middle grey, as
// the printer's threshold would.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRect>

#include <functional>
#include <utility>
#include <vector>

class MonoPage {
public:
  // Clears the page to white, keeping the buffer while the size and resolution stay.
  void reset(QSize size, QPoint dotsPerMeter);
  const QImage& image() const { return image_; }
  QRect rect() const { return image_.rect(); }

  // Whether a colour prints as a dark dot.
  static bool isDark(QRgb color) { return color != 0xFFFFFFFFu && qGray(color) < 128; }

  // Sets the dots of the rectangle, inside the clip, to dark or white.
  void fill(const QRect& area, bool dark, const QRect& clip);
  // Turns the dots of the rectangle, inside the clip, from dark to white and back.
  void invert(const QRect& area, const QRect& clip);
  // Sets the same runs of dots on rows top to bottom - 1, each a first dot and a count already
  // inside the page, dark or white.
  void fillSpans(int top, int bottom, const std::vector<std::pair<int, int>>& spans, bool dark);
  // Sets the dots, inside the visible area, where the 32-bit dots placed at the point are darker
  // than middle grey, dark or white; the others stay.
  void setWhereDark(const QImage& dots, QPoint at, const QRect& visible, bool dark);
  // Draws on a 32-bit copy of the area inside the clip, in page coordinates, and sets the page
  // from it.
  void paint(const QRect& area, const QRect& clip, const std::function<void(QPainter&)>& draw);
  // Plays a recording onto the page; one that draws nothing leaves the page untouched at no cost.
  void drawPicture(const QPicture& picture);

  // The dots a drawing in dark ink over an area of the page makes dark, kept to be set again at no
  // drawing's cost. Dark ink never lightens a dot, so what it makes of the page is the page's dark
  // dots and the stamp's.
  struct Stamp {
    QRect area;  // the page's dots it covers
    QImage ink;  // Format_Mono: bit x of a row is the page's dot (area.left() rounded down to 8) + x
  };
  // Draws as paint() does, on white, over an area that lies inside the page.
  Stamp stamp(const QRect& area, const std::function<void(QPainter&)>& draw);
  // Makes the stamp's dots dark.
  void apply(const Stamp& stamp);

private:
  // Sets the bits from x to x + count - 1 of the bytes.
  static void setSpan(uchar* bytes, int x, int count);
  // Sets the rows top to bottom - 1 from the byte on dark or white where the mask has its bits;
  // the caller notes the area drawn on.
  void applyMask(int top, int bottom, int firstByte, bool dark);
  // One row of the page as 32-bit dots, and back, dark where darker than middle grey.
  void expandRow(int y, int left, QRgb* out, int count) const;
  static void thresholdRow(const QRgb* in, uchar* out, int left, int count);

  // Notes the area as drawn on, for the next reset() to clear.
  void drawnOn(const QRect& area);

  QImage image_;
  // The areas drawn on since the page was cleared; past kMaxDrawnAreas the whole page is cleared.
  static constexpr size_t kMaxDrawnAreas = 64;
  std::vector<QRect> drawn_;
  bool drawnAll_ = true;
  // The 32-bit copy of the area in the scratch buffer, which grows to hold it.
  QImage scratchFor(QSize size);

  QImage scratch_;  // holds the 32-bit copy; kept at the largest area drawn
  std::vector<uchar> mask_;  // the bytes fillSpans() sets, kept from call to call
};
