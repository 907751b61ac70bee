#pragma once
// A device context on a widget, for drawing in its paint event (the design view paints through it).
// It has the screen's resolution and the widget's size in pixels; raster operations work as on a
// bitmap, since widgets paint into a raster backing store.

#include "platform/TDC.h"

class QWidget;

class TWidgetDC : public TDC {
public:
  // Only valid while the widget handles its paint event.
  explicit TWidgetDC(QWidget& widget);
  ~TWidgetDC() override;
};
