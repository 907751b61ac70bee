/*
 * Copies range and position between a scroller and the two bars of its scroll area.
 */
#include "platform/ui/AreaScroller.h"

#include <QAbstractScrollArea>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace {

void showOnBar(QScrollBar& bar, int32_t range, int32_t position, int pageSteps) {
  // The range goes first because a bar clamps its value: position 50 would stop at 10 on a bar
  // still ranged 0 to 10.
  bar.setRange(0, range);
  bar.setSingleStep(1);
  bar.setPageStep(pageSteps);
  bar.setValue(position);
}

}  // namespace

AreaScroller::AreaScroller(QAbstractScrollArea& area, int unit, int pageSteps)
    : TScroller(unit, unit), Area(area), PageSteps(pageSteps) {}

void AreaScroller::TakeBarPositions() {
  XPos = Area.horizontalScrollBar()->value();
  YPos = Area.verticalScrollBar()->value();
}

void AreaScroller::Applied() {
  // Setting the horizontal bar can signal while the vertical one is still old; taking positions
  // then would overwrite YPos.
  const QScopedValueRollback guard(bApplying, true);
  showOnBar(*Area.horizontalScrollBar(), XRange, XPos, PageSteps);
  showOnBar(*Area.verticalScrollBar(), YRange, YPos, PageSteps);
}
