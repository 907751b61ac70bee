// The caret of a widget window: made hidden, shown and hidden in counted pairs, placed, drawn
// inverting the window under its white pixels, and destroyed; and the window's scroller.

#include "platform/GdiObjects.h"
#include "platform/TMemoryDC.h"
#include "platform/ui/CaretWidget.h"
#include "platform/ui/WidgetEditWindow.h"
#include "support/ScrollingWindow.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A white window.
class Window : public QWidget {
public:
  // With the background filled in a known white, a grabbed picture shows exactly what the caret
  // changed. The client rectangle test relies on the size 100 x 80.
  Window() {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    resize(100, 80);
  }
};

// A 4 x 10 caret with its left two columns white.
TBitmap BarCaret() {
  // One bit a pixel: what is not filled white stays black, and black pixels leave the window as it
  // is.
  TBitmap picture(4, 10, 1);
  TMemoryDC dc(picture, 96, 96);
  dc.FillRect(TRect(0, 0, 2, 10), TBrush(TColor::White));
  return picture;
}

TEST(CaretWidget, IsShownPlacedAndDrawnInverted) {
  Window window;
  WidgetEditWindow& services = WidgetEditWindow::Of(window);
  services.CreateCaret(BarCaret());
  ASSERT_NE(services.Caret(), nullptr);
  // The window itself is not shown in these tests, so isVisible would be false in any case.
  // isVisibleTo tells whether the caret would appear along with its window.
  EXPECT_FALSE(services.Caret()->isVisibleTo(&window)) << "made hidden";
  services.ShowCaret();
  services.SetCaretPos(TPoint(30, 20));
  EXPECT_TRUE(services.Caret()->isVisibleTo(&window));
  EXPECT_EQ(services.Caret()->geometry(), QRect(30, 20, 4, 10));
  EXPECT_TRUE(services.Caret()->IsDrawn()) << "placing starts a blink with the caret drawn";
  // Grabbing paints the window and its children without a screen. With the caret at x 30, columns
  // 30 and 31 are white and invert, 33 is a black column, and 29 lies outside.
  const QImage image = window.grab().toImage();
  EXPECT_EQ(image.pixelColor(30, 25), QColor(Qt::black)) << "white caret pixels invert";
  EXPECT_EQ(image.pixelColor(33, 25), QColor(Qt::white)) << "black caret pixels leave the window";
  EXPECT_EQ(image.pixelColor(29, 25), QColor(Qt::white));
}

TEST(CaretWidget, HidesAsOftenAsItIsShown) {
  Window window;
  WidgetEditWindow& services = WidgetEditWindow::Of(window);
  services.CreateCaret(BarCaret());
  services.ShowCaret();
  services.HideCaret();
  // The second hide counts too, so the one show after it is not enough and a further one is
  // needed.
  services.HideCaret();
  services.ShowCaret();
  EXPECT_FALSE(services.Caret()->isVisibleTo(&window));
  services.ShowCaret();
  EXPECT_TRUE(services.Caret()->isVisibleTo(&window));
  // The caret is already visible, so this adds nothing and a single hide is enough to remove it.
  services.ShowCaret();
  services.HideCaret();
  EXPECT_FALSE(services.Caret()->isVisibleTo(&window)) << "showing a shown caret does not count";
  services.DestroyCaret();
  EXPECT_EQ(services.Caret(), nullptr);
}

TEST(WidgetEditWindow, IsFoundByItsHandle) {
  Window window;
  // Sets the finder that FindEditWindow asks. It is shared by the whole program, so the test
  // clears it at the end, after which the same handle finds nothing.
  InstallWidgetEditWindows();
  EditWindow* found = FindEditWindow(window.winId());
  EXPECT_EQ(found, &WidgetEditWindow::Of(window));
  EXPECT_EQ(found->GetClientRect(), TRect(0, 0, 100, 80));
  EXPECT_EQ(FindEditWindow(0), nullptr);
  SetEditWindowFinder({});
  EXPECT_EQ(FindEditWindow(window.winId()), nullptr);
}

TEST(WidgetEditWindow, ScrollsTheAreaItIsTheViewportOf) {
  ScrollingWindow window;
  // The services belong to the viewport, the widget that shows the content, and they reach the
  // scroll area through it.
  WidgetEditWindow& viewport = WidgetEditWindow::Of(window.viewport());
  const EditWindow::Scroller before = viewport.GetScroller();
  EXPECT_EQ(before.position, TPoint(0, 0));
  EXPECT_GT(before.line.cy, 0);
  EXPECT_GT(before.page.cy, before.line.cy);
  viewport.ScrollBy(5, 30);
  EXPECT_EQ(viewport.GetScroller().position, TPoint(5, 30));
  // 30 - 100 would be -70, so the position stops at 0. The horizontal 5 is untouched by a step of
  // 0.
  viewport.ScrollBy(0, -100);
  EXPECT_EQ(viewport.GetScroller().position, TPoint(5, 0)) << "within the range";
  // Without a scroll area the line size is zero, which tells a caller that there is nothing to
  // scroll.
  Window plain;
  EXPECT_EQ(WidgetEditWindow::Of(plain).GetScroller().line, TSize(0, 0)) << "a window that does not scroll";
}

}  // namespace
