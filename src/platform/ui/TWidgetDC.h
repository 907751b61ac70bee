#pragma once
// A device context on a widget, for drawing in its paint event (the design view paints through it).
// It has the screen's resolution and the widget's size in pixels; raster operations work as on a
// bitmap, since widgets paint into a raster backing store. A widget that keeps its drawing draws
// into an image of its pixels through the same context, clipped as a paint event clips.

#include "platform/TDC.h"

class QImage;
class QRegion;
class QWidget;

class TWidgetDC : public TDC {
public:
  // Only valid while the widget handles its paint event.
  explicit TWidgetDC(QWidget& widget);
  // Draws what the widget would draw of the area into the image, first filled there with the
  // widget's background; only while the context lives.
  TWidgetDC(QWidget& widget, QImage& image, const QRegion& area);
  ~TWidgetDC() override;

private:
  QImage* Image = nullptr;
};
