#pragma once
// The caret of a window: a child widget as large as its 1-bit picture that inverts the window's
// pixels under the picture's white pixels and blinks at the desktop's cursor flash rate while it is
// shown. It is made hidden; ShowCaret and HideCaret count as the Windows caret's do, and placing it
// starts a blink with the caret drawn.

#include "platform/TBitmap.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class CaretWidget : public QWidget {
public:
  CaretWidget(QWidget& window, const TBitmap& picture);

  void ShowCaret();
  void HideCaret();
  void SetCaretPos(const QPoint& point);
  // The blink phase: the picture is drawn (true) or the window shows through.
  bool IsDrawn() const { return drawn_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void restartBlink();
  void blink();

  QImage picture_;
  QTimer timer_;
  int hideCount_ = 1;
  bool drawn_ = true;
};
