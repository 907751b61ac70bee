// A widget painting through a device context in its paint event.

#include "platform/DeviceCaps.h"
#include "platform/ui/TWidgetDC.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class PaintedWidget : public QWidget {
public:
  // Stays 0 until paintEvent has run, so a value above 0 shows both that the widget was painted
  // and that its context reports a resolution.
  int dpi = 0;

protected:
  void paintEvent(QPaintEvent*) override {
    TWidgetDC dc(*this);
    dpi = dc.GetDeviceCaps(DeviceCaps::LOGPIXELSX);
    dc.FillRect(TRect(0, 0, width(), height()), TBrush(TColor::White));
    dc.SelectObject(TPen::Null());
    dc.SelectObject(TBrush(TColor(0, 0, 255)));
    dc.Ellipse(TRect(10, 10, 51, 51));
    // R2_NOT inverts what is already there and ignores the brush's colour: blue (0, 0, 255) turns
    // to (255, 255, 0) and white to black.
    dc.SetROP2(Gdi::R2_NOT);
    dc.Rectangle(TRect(25, 0, 36, 61));  // inverts across the ellipse
  }
};

TEST(WidgetDC, PaintsIntoTheWidget) {
  PaintedWidget widget;
  widget.resize(60, 60);
  // grab runs paintEvent before it returns, without the widget being shown.
  const QImage image = widget.grab().toImage();
  EXPECT_GT(widget.dpi, 0);
  EXPECT_EQ(image.pixelColor(15, 30), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(30, 30), QColor(255, 255, 0));  // blue inverted
  EXPECT_EQ(image.pixelColor(30, 3), QColor(0, 0, 0));       // white inverted
  EXPECT_EQ(image.pixelColor(3, 3), QColor(255, 255, 255));
}

}  // namespace
