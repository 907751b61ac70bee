/*
 * Shows one of four pictures loaded at construction, centred in the widget. The setters store
 * their values and schedule a repaint; paintEvent then works out the picture's number, so
 * ShownPicture lags behind a setter until the next paint.
 */
#include "dialogs/ui/TPrinterLayout.h"

#include "dialogs/ui/SetupPictures.h"

#include <QPainter>

TPrinterLayout::TPrinterLayout(QWidget* parent, int firstPicture, TLabel* label) : QWidget(parent), Label(label) {
  // The ids are consecutive, and their order must match the numbers GetLayoutNum returns.
  for (int i = 0; i < 4; ++i)
    Pictures[static_cast<size_t>(i)] = ModulePicture(firstPicture + i);
}

void TPrinterLayout::SetRotated(int rotated) {
  Rotated = rotated;
  update();
}

void TPrinterLayout::SetOrientation(bool landscape) {
  Landscape = landscape;
  update();
}

void TPrinterLayout::SetLayout(int rotated, bool landscape) {
  Rotated = rotated;
  Landscape = landscape;
  update();
}

void TPrinterLayout::SetNullLayout(int nullLayout) {
  NullLayout = nullLayout;
  update();
}

int TPrinterLayout::GetLayoutNum(bool landscape, int rotated, int nullLayout) {
  // Origin 1 turns the picture, and a rotated value other than 0 reverses that, unless the origin
  // is -1, which never turns. For landscape with rotated 1, origin 0 gives 1 + 2 = 3 and origin 1
  // gives 1.
  const bool turned = rotated == 0 || nullLayout == -1 ? nullLayout == 1 : nullLayout != 1;
  return (landscape ? 1 : 0) + 2 * (turned ? 1 : 0);
}

void TPrinterLayout::paintEvent(QPaintEvent*) {
  Shown = GetLayoutNum(Landscape, Rotated);
  const QImage& picture = Pictures[static_cast<size_t>(Shown)];
  if (picture.isNull())
    return;
  QPainter painter(this);
  TransparentBlt(painter, (width() - picture.width()) / 2, (height() - picture.height()) / 2, picture.width(),
                 picture.height(), picture, 0, 0, picture.pixelColor(1, 1));
}
