/*
 * Computes the places and sizes of the gallery's pictures from its arguments alone, keeping no
 * state.
 */
#include "servers/gallery/ThumbnailLayout.h"

namespace ThumbnailLayout {

// The longer side fills the cell: 200 by 100 gives 50 by 25.
QSize PanelSize(const QSize& picture) {
  const int w = picture.width(), h = picture.height();
  if (w <= 0 || h <= 0)
    return QSize();
  // A very thin picture still gets a panel one pixel thick.
  const int thin = int(qMax<qint64>(1, qint64(qMin(w, h)) * kCell / qMax(w, h)));
  return w < h ? QSize(thin, kCell) : QSize(kCell, thin);
}

QPoint PanelOffset(const QSize& panel) {
  return QPoint((kCell - panel.width()) / 2, (kCell - panel.height()) / 2);
}

// An area of 385 by 313 holds 6 columns and 5 rows; a 31st picture brings the scroll bar and
// leaves 365.
int UsableWidth(const QSize& area, int count) {
  const int columns = (area.width() - 2 * kMargin) / kPitch;
  const int rows = (area.height() - 2 * kMargin) / kPitch;
  return columns * rows < count ? area.width() - kScrollBarRoom : area.width();
}

QList<QPoint> CellOrigins(int count, int usableWidth) {
  QList<QPoint> origins;
  int x = kMargin, y = kMargin;
  for (int i = 0; i < count; ++i) {
    origins.append(QPoint(x, y));
    // Wraps when the next cell would end past the width: at 385 the sixth cell starts at 280, and
    // 280 + 110 is too much. A row keeps at least one cell however narrow the width.
    if (x + 2 * kPitch > usableWidth) {
      x = kMargin;
      y += kPitch;
    } else {
      x += kPitch;
    }
  }
  return origins;
}

QRect PreviewRect(const QSize& client, const QSize& picture) {
  const int cw = client.width() - 5, ch = client.height() - 5;
  const int w = picture.width(), h = picture.height();
  if (w <= 0 || h <= 0)
    return QRect();
  // The tighter side sets the scale: 280 by 100 in a client of 145 by 137 becomes 140 by 50 at (2,
  // 41).
  if (double(cw) / w >= double(ch) / h) {
    const int width = int(qint64(ch) * w / h);
    return QRect((cw - width) / 2, 2, width, ch);
  }
  const int height = int(qint64(cw) * h / w);
  return QRect(2, (ch - height) / 2, cw, height);
}

}  // namespace ThumbnailLayout
