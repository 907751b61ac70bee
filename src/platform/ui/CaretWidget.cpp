#include "platform/ui/CaretWidget.h"

#include <QApplication>
#include <QPainter>

CaretWidget::CaretWidget(QWidget& window, const TBitmap& picture) : QWidget(&window), picture_(picture.ToImage()) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  resize(picture_.size());
  hide();
  connect(&timer_, &QTimer::timeout, this, [this] { blink(); });
}

void CaretWidget::ShowCaret() {
  if (hideCount_ > 0 && --hideCount_ == 0) {
    show();
    raise();
    restartBlink();
  }
}

void CaretWidget::HideCaret() {
  if (hideCount_++ == 0) {
    timer_.stop();
    hide();
  }
}

void CaretWidget::SetCaretPos(const QPoint& point) {
  move(point);
  if (hideCount_ == 0)
    restartBlink();
}

void CaretWidget::restartBlink() {
  drawn_ = true;
  update();
  // A flash time of 0 or less means a caret that does not blink.
  const int flash = QApplication::cursorFlashTime();
  if (flash > 0)
    timer_.start(flash / 2);
}

void CaretWidget::blink() {
  drawn_ = !drawn_;
  update();
}

void CaretWidget::paintEvent(QPaintEvent*) {
  if (!drawn_)
    return;
  QPainter painter(this);
  // Black pixels leave the window as it is, white ones invert it.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.drawImage(0, 0, picture_);
}
