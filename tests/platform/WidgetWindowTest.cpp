// A window of the program made of a widget (WidgetWindow): a scroll area answers for its viewport,
// which its handle, client area and repainting are, and its bars show the scroller; a plain widget
// answers for itself.
#include "platform/ui/WidgetWindow.h"

#include "platform/ui/WidgetHandles.h"

#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A scrolling window that keeps the region of its viewport's last paint.
class PaintedArea : public ScrollingWindow {
public:
  PaintedArea() : ScrollingWindow(nullptr, 10, 5) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    resize(300, 200);
  }
  QRegion painted;

protected:
  void paintEvent(QPaintEvent* event) override { painted += event->region(); }
};

// A scroller that only keeps its numbers, made for the window it scrolls.
class KeptScroller : public TScroller {
public:
  KeptScroller(QWidget&, int unit) : TScroller(unit, unit) {}
};

class PlainWindow : public WidgetWindow<QWidget, KeptScroller> {
public:
  PlainWindow() : WidgetWindow(nullptr, 10) { resize(120, 30); }
};

TEST(WidgetWindows, AScrollAreaIsItsViewport) {
  PaintedArea window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QWidget& viewport = *window.viewport();
  EXPECT_LT(viewport.width(), window.width()) << "the bars are not the client area";
  EXPECT_EQ(window.GetClientRect(), TRect(0, 0, viewport.width(), viewport.height()));
  EXPECT_EQ(FindWidget(window.GetHandle()), &viewport);
  EXPECT_FALSE(viewport.testAttribute(Qt::WA_NativeWindow)) << "the handle is no native window";

  // The right and bottom edges lie outside the rectangle.
  QTest::qWait(0);
  window.painted = QRegion();
  window.InvalidateRect(TRect(10, 20, 40, 60));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.painted.isEmpty(); }));
  EXPECT_EQ(window.painted, QRegion(10, 20, 30, 40));

  window.GetScroller()->SetRange(50, 40);
  window.GetScroller()->ScrollTo(7, 3);
  EXPECT_EQ(window.horizontalScrollBar()->maximum(), 50);
  EXPECT_EQ(window.horizontalScrollBar()->value(), 7);
  EXPECT_EQ(window.verticalScrollBar()->value(), 3);
  EXPECT_EQ(window.horizontalScrollBar()->pageStep(), 5);
}

TEST(WidgetWindows, APlainWidgetIsItself) {
  PlainWindow window;
  EXPECT_EQ(window.GetClientRect(), TRect(0, 0, 120, 30));
  EXPECT_EQ(FindWidget(window.GetHandle()), &window);
  ASSERT_NE(window.GetScroller(), nullptr);
  EXPECT_EQ(window.GetScroller()->XUnit, 10);
}

}  // namespace
