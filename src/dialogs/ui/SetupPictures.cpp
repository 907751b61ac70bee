/*
 * Loads pictures by number from the shipped data and draws them with one colour left out, by
 * clearing that colour's pixels in a copy.
 */
#include "dialogs/ui/SetupPictures.h"

#include "platform/ShippedData.h"

#include <QPainter>

QImage ModulePicture(int id) {
  return QImage(ShippedData::folder() + QStringLiteral("/pictures/%1.png").arg(id));
}

void TransparentBlt(QPainter& target, int x, int y, int width, int height, const QImage& source, int sx, int sy,
                    QColor transparent) {
  if (width <= 0 || height <= 0 || source.isNull())
    return;
  // The mask: clear where the copy has the transparent colour, opaque elsewhere.
  QImage copy = source.copy(sx, sy, width, height).convertToFormat(QImage::Format_ARGB32);
  // Alpha is masked off on both sides: a key of 0xFFFF00FF becomes 0x00FF00FF and matches that
  // colour at any opacity.
  const QRgb key = transparent.rgb() & RGB_MASK;
  for (int row = 0; row < copy.height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(copy.scanLine(row));
    for (int column = 0; column < copy.width(); ++column)
      if ((line[column] & RGB_MASK) == key)
        line[column] = 0;
  }
  // Cleared pixels have zero alpha, so the painter's default blending keeps the target there.
  target.drawImage(x, y, copy);
}
