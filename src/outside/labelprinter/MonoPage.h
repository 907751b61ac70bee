#pragma once
// A monochrome label printer's page as the printer holds it: one bit a dot, colour 1 dark. The
// buffer stays from page to page and is cleared with memset; rectangles are filled as spans of
// bits. What only a painter can draw (text, curves, pictures) is drawn on a small 32-bit copy of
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
  // Sets one row's runs of dots, each a first dot and a count already inside the page, dark or white.
  void fillSpans(int y, const std::vector<std::pair<int, int>>& spans, bool dark);
  // Draws on a 32-bit copy of the area inside the clip, in page coordinates, and sets the page
  // from it.
  void paint(const QRect& area, const QRect& clip, const std::function<void(QPainter&)>& draw);
  // Plays a recording onto the page; one that draws nothing leaves the page untouched at no cost.
  void drawPicture(const QPicture& picture);

private:
  // Sets the row's dots from x to x + count - 1 dark or white.
  static void fillSpan(uchar* row, int x, int count, bool dark);
  // One row of the page as 32-bit dots, and back, dark where darker than middle grey.
  void expandRow(int y, int left, QRgb* out, int count) const;
  static void thresholdRow(const QRgb* in, uchar* out, int left, int count);

  QImage image_;
  QImage scratch_;  // holds the 32-bit copy; kept at the largest area drawn
};
