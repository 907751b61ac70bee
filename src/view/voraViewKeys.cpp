// Keyboard editing of the design view.
#include "view/voraView.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

void voraView::EvKeyDown(unsigned, unsigned, unsigned) {}
void voraView::EvKeyUp(unsigned, unsigned, unsigned) {}
void voraView::EvChar(unsigned, unsigned, unsigned) {}
long voraView::EvWmImeChar(const QString&, unsigned) { return 0; }
void voraView::EvSysKeyDown(unsigned, unsigned, unsigned) {}
void voraView::EvSysKeyUp(unsigned, unsigned, unsigned) {}
void voraView::EvSetFocus() {}
void voraView::EvKillFocus() {}
void voraView::CmEditDelete() {}
void voraView::CmObjectSelect() {}
void voraView::CmViewMargins() {}

void voraView::keyPressEvent(QKeyEvent* event) { QAbstractScrollArea::keyPressEvent(event); }
void voraView::keyReleaseEvent(QKeyEvent* event) { QAbstractScrollArea::keyReleaseEvent(event); }
void voraView::inputMethodEvent(QInputMethodEvent* event) { QAbstractScrollArea::inputMethodEvent(event); }
void voraView::focusInEvent(QFocusEvent* event) { QAbstractScrollArea::focusInEvent(event); }
void voraView::focusOutEvent(QFocusEvent* event) { QAbstractScrollArea::focusOutEvent(event); }
bool voraView::focusNextPrevChild(bool next) { return QAbstractScrollArea::focusNextPrevChild(next); }
