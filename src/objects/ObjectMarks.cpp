/*
 * Paints the small marker pictures of the design view in memory, so no image files are needed.
 * Each is drawn on the first request and kept in a function-local static, so the returned
 * reference stays valid and later calls cost no painting.
 */
#include "objects/ObjectMarks.h"

#include <QPainter>

#include <functional>

namespace {

// A new QImage has undefined pixels, so it is filled before anything is painted.
QImage Draw(int width, int height, const std::function<void(QPainter&)>& paint) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  paint(painter);
  return image;
}

// A padlock: a shackle over a filled body.
void PaintLock(QPainter& p, int x) {
  p.setPen(QPen(Qt::black, 2));
  // QPainter counts angles in sixteenths of a degree; this is the upper half of the ellipse.
  p.drawArc(QRect(x + 4, 1, 8, 9), 0, 180 * 16);
  p.fillRect(QRect(x + 2, 6, 12, 9), QColor(128, 96, 0));
  p.fillRect(QRect(x + 7, 9, 2, 3), Qt::black);
}

}  // namespace

const QImage& CounterBmp() {
  static const QImage image = Draw(32, 8, [](QPainter& p) {
    p.fillRect(QRect(0, 0, 32, 8), QColor(0, 128, 0));
    p.setPen(Qt::white);
    for (int digit = 0; digit < 4; ++digit)
      p.drawRect(QRect(2 + digit * 7, 1, 5, 5));
  });
  return image;
}

const QImage& MultiBmp() {
  static const QImage image = Draw(kMultiBmpCells * kMultiBmpCell, kMultiBmpCell, [](QPainter& p) {
    // Only the lock cell is drawn by the objects; the others stay plain frames.
    for (int cell = 0; cell < kMultiBmpCells; ++cell)
      p.drawRect(QRect(cell * kMultiBmpCell, 0, kMultiBmpCell - 1, kMultiBmpCell - 1));
    PaintLock(p, kLockCell * kMultiBmpCell);
  });
  return image;
}

const QImage& RFIDBmp() {
  static const QImage image = Draw(16, 16, [](QPainter& p) {
    p.fillRect(QRect(0, 0, 16, 16), QColor(0, 0, 160));
    p.setPen(QPen(Qt::white, 1));
    // Arcs of radius 3, 6 and 9 around (8, 8), opening to the right.
    for (int r = 3; r <= 9; r += 3)
      p.drawArc(QRect(8 - r, 8 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
  });
  return image;
}
