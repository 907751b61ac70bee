// Mouse editing of the design view.
#include "view/voraView.h"

#include <QMouseEvent>
#include <QWheelEvent>

void voraView::LoadCursors() {}

void voraView::EvLButtonDown(unsigned, const TPoint&) {}
void voraView::EvMouseMove(unsigned, const TPoint&) {}
void voraView::EvLButtonUp(unsigned, const TPoint&) {}
void voraView::EvLButtonDblClk(unsigned, const TPoint&) {}
void voraView::EvRButtonUp(unsigned, const TPoint&) {}
void voraView::EvMouseWheel(unsigned, int, const TPoint&) {}
bool voraView::EvSetCursor() { return true; }
void voraView::ShowMousePos() {}
void voraView::CmObjectBox() {}
void voraView::CmObjectInverse() {}

void voraView::mousePressEvent(QMouseEvent* event) { QAbstractScrollArea::mousePressEvent(event); }
void voraView::mouseMoveEvent(QMouseEvent* event) { QAbstractScrollArea::mouseMoveEvent(event); }
void voraView::mouseReleaseEvent(QMouseEvent* event) { QAbstractScrollArea::mouseReleaseEvent(event); }
void voraView::mouseDoubleClickEvent(QMouseEvent* event) { QAbstractScrollArea::mouseDoubleClickEvent(event); }
void voraView::wheelEvent(QWheelEvent* event) { QAbstractScrollArea::wheelEvent(event); }
