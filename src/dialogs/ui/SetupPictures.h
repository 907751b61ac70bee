#pragma once
// The pictures of the label set-up's controls, shipped as PNG files named by their resource id in
// the data folder's "pictures" folder, and the transparent drawing of a picture.

#include <QColor>
#include <QImage>

class QPainter;

// The picture of that id; a null image when it is not shipped.
QImage ModulePicture(int id);

// Draws the source rectangle (sx, sy, width, height) at (x, y), leaving out every pixel of the
// transparent colour: the rest of the target shows through there.
void TransparentBlt(QPainter& target, int x, int y, int width, int height, const QImage& source, int sx, int sy,
                    QColor transparent);
