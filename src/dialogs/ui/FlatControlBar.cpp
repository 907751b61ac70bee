/*
 * Paints flat toolbar pieces and turns mouse clicks into command numbers. Mouse events only change
 * a button's flags and ask for a repaint; ImageIndex() and BorderStyle() then derive the look from
 * those flags. A left press and a release inside the button lead to activate(), which updates the
 * latched state before it emits CommandSent. SetState() lets the owner change the state without
 * sending a command.
 */
#include "dialogs/ui/FlatControlBar.h"

#include <QEnterEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

// Images in a glyph: two, four for a two-state button.
int ImageCount(bool twoState) { return twoState ? 4 : 2; }

// A 1-pixel edge: light at top and left, dark at bottom and right (raised), or the other way.
void DrawEdge(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  painter.setPen(topLeft);
  painter.drawLine(r.topLeft(), r.topRight());
  painter.drawLine(r.topLeft(), r.bottomLeft());
  painter.setPen(bottomRight);
  painter.drawLine(r.bottomLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

TVControlBar::TVControlBar(QWidget* parent, Qt::Orientation direction) : QToolBar(parent) {
  setOrientation(direction);
  setContentsMargins(2, 2, 2, 2);
}

// The light lines lie a pixel beside the dark ones, which gives the etched look. They are drawn
// second, so the light left line wins the corner (1, h - 2) that both colours touch.
void TVControlBar::paintEvent(QPaintEvent* event) {
  QToolBar::paintEvent(event);
  QPainter painter(this);
  const int w = width(), h = height();
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(0, 0, w - 1, 0);
  painter.drawLine(w - 2, 1, w - 2, h - 2);
  painter.drawLine(w - 2, h - 2, 1, h - 2);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(1, h - 2, 1, 1);
  painter.drawLine(1, 1, w - 3, 1);
  painter.drawLine(w - 1, 1, w - 1, h - 1);
  painter.drawLine(w - 1, h - 1, 0, h - 1);
}

TFlatButtonGadget::TFlatButtonGadget(QWidget* parent, const QPixmap& glyph, int id, Type type, bool enabled, State state,
                                     bool twoState, int secondCommand)
    : QWidget(parent), Glyph(glyph), GadgetId(id), ButtonType(type), ButtonState(state), bTwoState(twoState),
      SecondCommand(secondCommand) {
  setEnabled(enabled);
  setAttribute(Qt::WA_Hover);
}

// A two-state glyph of 64 by 16 holds four images 16 wide, so the button asks for 20 by 20.
QSize TFlatButtonGadget::sizeHint() const {
  // The image and a 2-pixel edge on each side.
  return QSize(Glyph.width() / ImageCount(bTwoState) + 4, Glyph.height() + 4);
}

// Any state other than Down also returns a two-state button to its first state, so its next click
// sends GadgetId again. No command is emitted here.
void TFlatButtonGadget::SetState(State state) {
  ButtonState = state;
  if (bTwoState && state != Down)
    bSecond = false;
  update();
}

// Image 0 is for an enabled Command button under the mouse; latching types keep image 1 even when
// hovered. The second state adds 2, so an exclusive button in that state shows image 3.
int TFlatButtonGadget::ImageIndex() const {
  const int index = bMouseIn && isEnabled() && ButtonType == Command ? 0 : 1;
  return bTwoState && bSecond ? index + 2 : index;
}

// Without the mouse, only a latching button that is Down keeps its sunken edge; a Command button
// goes flat whatever its state.
TFlatButtonGadget::Border TFlatButtonGadget::BorderStyle() const {
  if (bMouseIn)
    return ButtonState == Down || bPressed ? ButtonDn : Raised;
  return ButtonType != Command && ButtonState == Down ? ButtonDn : Plain;
}

void TFlatButtonGadget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  const QColor face = palette().color(QPalette::Button);
  painter.fillRect(rect(), face);
  const Border border = BorderStyle();
  if (!isEnabled() || border == Plain) {
    // The edge in the face colour: nothing shows.
  } else if (border == Raised) {
    DrawEdge(painter, frame, palette().color(QPalette::Light), palette().color(QPalette::Dark));
  } else {
    DrawEdge(painter, frame, palette().color(QPalette::Dark), palette().color(QPalette::Light));
  }
  // One image's width; the source rectangle starts at ImageIndex() times this, so index 3 with
  // 16-pixel images starts at x = 48.
  const int cel = Glyph.width() / ImageCount(bTwoState);
  const QRect source(ImageIndex() * cel, 0, cel, Glyph.height());
  // A pressed face moves by a pixel.
  const int shift = bPressed || (bMouseIn && ButtonState == Down) ? 1 : 0;
  const QPoint at((width() - cel) / 2 + shift, (height() - Glyph.height()) / 2 + shift);
  if (isEnabled()) {
    painter.drawPixmap(at, Glyph, source);
  } else {
    // Only the current image is cut out before greying, so the icon never sees the neighbouring
    // images of the strip.
    QIcon disabled(Glyph.copy(source));
    painter.drawPixmap(at, disabled.pixmap(source.size(), QIcon::Disabled));
  }
}

void TFlatButtonGadget::enterEvent(QEnterEvent* event) {
  bMouseIn = true;
  QWidget::enterEvent(event);
  update();
}

// Dropping the press here makes a release that comes afterwards do nothing.
void TFlatButtonGadget::leaveEvent(QEvent* event) {
  bMouseIn = false;
  bPressed = false;
  QWidget::leaveEvent(event);
  update();
}

// QWidget's own handler would ignore the press and let it go on to the parent; it is not called,
// so the button keeps the press and gets the release.
void TFlatButtonGadget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    bPressed = true;
    update();
  }
}

void TFlatButtonGadget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !bPressed)
    return;
  bPressed = false;
  if (rect().contains(event->position().toPoint()))
    activate();
  update();
}

// The second state must be worked out from the old ButtonState, before that is set to Down. Clicks
// on an exclusive two-state button that starts Up send GadgetId, SecondCommand, GadgetId and so
// on. An exclusive button never goes up by a click; that takes SetState().
void TFlatButtonGadget::activate() {
  // A two-state exclusive button clicked while down goes to its other state.
  if (bTwoState && ButtonType == Exclusive)
    bSecond = ButtonState == Down && !bSecond;
  if (ButtonType == Exclusive)
    ButtonState = Down;
  else if (ButtonType == NonExclusive)
    ButtonState = ButtonState == Down ? Up : Down;
  emit CommandSent(bSecond ? SecondCommand : GadgetId);
}

int TFlatSeparatorGadget::SizingFrameHeight(const QWidget& widget) {
  return widget.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &widget);
}

// With a frame width of 4 and a height of 0, the gap is 20 pixels high.
TFlatSeparatorGadget::TFlatSeparatorGadget(QWidget* parent, int size, int height, int id)
    : QWidget(parent), GadgetId(id) {
  setFixedSize(size, height != 0 ? height : 5 * SizingFrameHeight(*this));
}
