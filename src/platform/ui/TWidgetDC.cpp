/*
 * Sets up a context on a widget, or on an image that takes the widget's place.
 */
#include "platform/ui/TWidgetDC.h"

#include "platform/DeviceCaps.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QWidget>

namespace {
constexpr int kScreenBits = 32;
}

TWidgetDC::TWidgetDC(QWidget& widget)
    : TDC(widget.logicalDpiX(), widget.logicalDpiY(), kScreenBits, DeviceCaps::DT_RASDISPLAY) {
  Attach(&widget, widget.size());
}

TWidgetDC::TWidgetDC(QWidget& widget, QImage& image, const QRegion& area)
    : TDC(widget.logicalDpiX(), widget.logicalDpiY(), kScreenBits, DeviceCaps::DT_RASDISPLAY), Image(&image) {
  {
    // The block ends this painter before the context attaches to the same image.
    QPainter background(&image);
    background.setClipRegion(area);
    background.fillRect(area.boundingRect(), widget.palette().brush(widget.backgroundRole()));
  }
  // As a widget's paint event, every drawing is clipped to the area (in device pixels).
  const qreal ratio = image.devicePixelRatio();
  // The area is in widget coordinates: at a ratio of 2, 10 by 10 becomes 20 by 20 image pixels.
  image.paintEngine()->setSystemClip(QTransform::fromScale(ratio, ratio).map(area));
  Attach(&image, widget.size());
}

TWidgetDC::~TWidgetDC() {
  Detach();
  // The image outlives the context, and a clip left on it would cut off later drawing.
  if (Image)
    Image->paintEngine()->setSystemClip(QRegion());
}
