/*
 * Paints the normal button first and then fills its inset rectangle with the current colour, so
 * the swatch lies over the button's face.
 */
#include "outside/common/ui/TColorButton.h"

#include <QPainter>

TColorButton::TColorButton(QWidget* parent, int id) : QPushButton(parent), ControlId(id) {
  setMinimumSize(40, 24);
}

void TColorButton::SetColor(TColor color) {
  Color = color;
  update();
}

void TColorButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  QPainter painter(this);
  painter.fillRect(rect().adjusted(kInset, kInset, -kInset, -kInset), Color.ToQColor());
}
