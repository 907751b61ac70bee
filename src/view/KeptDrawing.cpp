#include "view/KeptDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// A larger window keeps its image when it grows by up to this much.
constexpr int kSlack = 128;

// Moves the image's pixels by delta (in device pixels) in place; what comes into the image is left
// as it was, what leaves it is lost.
void MovePixels(QImage& image, const QPoint& delta) {
  const int width = image.width() - std::abs(delta.x()), height = image.height() - std::abs(delta.y());
  if (width <= 0 || height <= 0)
    return;
  const int depth = image.depth() / 8;
  const qsizetype line = image.bytesPerLine();
  uchar* const bits = image.bits();
  const int from = std::max(0, -delta.x()), to = std::max(0, delta.x());
  // Rows are taken in the order that reads each one before it is written over.
  for (int i = 0; i < height; ++i) {
    const int row = delta.y() > 0 ? height - 1 - i : i;
    const int source = row + std::max(0, -delta.y()), target = row + std::max(0, delta.y());
    std::memmove(bits + target * line + to * depth, bits + source * line + from * depth, size_t(width) * depth);
  }
}
}  // namespace

QImage& KeptDrawing::Image(const Key& key, const QSize& size, qreal pixelRatio) {
  if (!(key == Current)) {
    Current = key;
    Valid = QRegion();
  }
  const QSize pixels = (QSizeF(size) * pixelRatio).toSize();
  if (Drawing.width() < pixels.width() || Drawing.height() < pixels.height() || Drawing.devicePixelRatio() != pixelRatio) {
    QImage larger(pixels + QSize(kSlack, kSlack), QImage::Format_RGB32);
    larger.setDevicePixelRatio(pixelRatio);
    if (!Valid.isEmpty() && Drawing.devicePixelRatio() == pixelRatio) {
      QPainter painter(&larger);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(0, 0, Drawing);
    } else {
      Valid = QRegion();
    }
    Drawing = std::move(larger);
  }
  return Drawing;
}

void KeptDrawing::Scrolled(const QPoint& delta, const Key& key) {
  Key moved = Current;
  moved.scrolled = key.scrolled;
  Current = key;
  if (!(moved == key) || Valid.isEmpty()) {
    Valid = QRegion();
    return;
  }
  // A window whose pixels are not whole device pixels draws anew.
  const QPointF pixels = QPointF(delta) * Drawing.devicePixelRatio();
  if (pixels != QPointF(pixels.toPoint())) {
    Valid = QRegion();
    return;
  }
  MovePixels(Drawing, pixels.toPoint());
  Valid.translate(delta);
  Valid &= QRect(QPoint(), Drawing.deviceIndependentSize().toSize());
}
