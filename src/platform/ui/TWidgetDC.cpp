#include "platform/ui/TWidgetDC.h"

#include "platform/DeviceCaps.h"

#include <QWidget>

namespace {
constexpr int kScreenBits = 32;
}

TWidgetDC::TWidgetDC(QWidget& widget)
    : TDC(widget.logicalDpiX(), widget.logicalDpiY(), kScreenBits, DeviceCaps::DT_RASDISPLAY) {
  Attach(&widget, widget.size());
}

TWidgetDC::~TWidgetDC() { Detach(); }
