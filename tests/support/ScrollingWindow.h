#pragma once
// A shown scroll area over a content widget much larger than itself: its viewport is a window that
// scrolls, with room to scroll on both axes.

#include <QScrollArea>
#include <QWidget>

class ScrollingWindow {
public:
  explicit ScrollingWindow(int size = 100) {
    area.resize(size, size);
    auto* content = new QWidget;
    content->resize(size * 20, size * 20);
    area.setWidget(content);
    area.show();
  }

  QWidget& viewport() { return *area.viewport(); }

  QScrollArea area;
};
