#include "view/KeptDrawing.h"

#include <QPainter>

namespace {
// A larger window keeps its image when it grows by up to this much.
constexpr int kSlack = 128;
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
  if (!(key.zoom == Current.zoom && key.side == Current.side && key.page == Current.page) || Valid.isEmpty()) {
    Current = key;
    Valid = QRegion();
    return;
  }
  Current = key;
  const QImage before = Drawing.copy();
  QPainter painter(&Drawing);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(delta, before);
  Valid.translate(delta);
}
