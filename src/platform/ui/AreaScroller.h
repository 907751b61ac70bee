#pragma once
// The scroller of a scrolling window (QAbstractScrollArea): the window's model (a label) and its
// scroll bars both move it, and each shows what the other did. Applied puts the scroller's range
// and position on the bars; while it does, IsApplying tells the window's scroll handler that the
// bars only follow the scroller and are not to be taken back into it.

#include "platform/TScroller.h"

class QAbstractScrollArea;

class AreaScroller : public TScroller {
public:
  // unit pixels a step on both axes; pageSteps steps a page of the bars.
  AreaScroller(QAbstractScrollArea& area, int unit, int pageSteps);
  bool IsApplying() const { return bApplying; }
  // Takes the bars' positions after the user moved them.
  void TakeBarPositions();

protected:
  void Applied() override;

private:
  QAbstractScrollArea& Area;
  int PageSteps;
  bool bApplying = false;
};
