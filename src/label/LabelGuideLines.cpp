// The guide lines of the design: finding one near a point, adding, deleting and editing them.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/TDeskTop.h"
#include "label/LabelDialogs.h"
#include "platform/EditWindow.h"

#include <cstdlib>

// Guide lines are kept as a list in the label's settings, and this search turns a point into an
// index in that list. Deleting and editing both go through it, so neither finds anything while the
// guide lines are hidden. The first line that matches wins, in the order the lines were added,
// even when a later one is nearer. An index is good only until a line is erased.
int LabelGuideLines::FindGuideLine(const TPoint& device, bool wide, bool skipHorizontal, bool skipVertical) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  if (!DeskTop.bGuidelinesVisible)
    return -1;
  const int tolerance = wide ? TLabelPrivate::kGuideLineWideTolerance : TLabelPrivate::kGuideLineTolerance;
  for (size_t i = 0; i < d.Settings.GuideLines.size(); ++i) {
    const TGuideLine& line = d.Settings.GuideLines[i];
    const TPoint at = d.q().GetScreenXY().LPtoDP(line.Point);
    const bool near = line.bHorizontal ? !skipHorizontal && std::abs(at.y - device.y) < tolerance
                                       : !skipVertical && std::abs(at.x - device.x) < tolerance;
    if (near)
      return static_cast<int>(i);
  }
  return -1;
}

int LabelGuideLines::FindGuideLine(const TLPoint& point, bool wide, bool skipHorizontal, bool skipVertical) {
  return FindGuideLine(TLabelPrivate::of(*this).q().GetScreenXY().LPtoDP(point), wide, skipHorizontal, skipVertical);
}

void LabelGuideLines::AddGuideLine(bool horizontal, const TLPoint& point) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  TGuideLine line;
  line.bHorizontal = horizontal;
  // Only the coordinate across the line is kept: a horizontal line asked for at (40, 250) is
  // stored as (0, 250).
  line.Point = horizontal ? TLPoint(0, point.y) : TLPoint(point.x, 0);
  line.Setup(d.q().GetUnit(), d.ResX);
  d.Settings.GuideLines.push_back(line);
}

void LabelGuideLines::DeleteGuideLine(const TLPoint& point) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  // The narrow tolerance is compared in pixels, so how far away the point may be in label units
  // depends on the zoom.
  const int line = FindGuideLine(point, false, false, false);
  if (line >= 0)
    d.Settings.GuideLines.erase(d.Settings.GuideLines.begin() + line);
}

bool LabelGuideLines::EditGuideLine(const TPoint& device) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  const int index = FindGuideLine(device, false, false, false);
  if (index < 0)
    return false;
  // The dialog edits a copy, so a cancel leaves the settings as they were.
  TGuideLine copy = d.Settings.GuideLines[index];
  // Without installed dialogs the answer counts as a cancel, and the line stays.
  const int answer = InstalledLabelDialogs() ? InstalledLabelDialogs()->GuideLineDialog(d.ParentWindow, copy)
                                             : LabelDialogs::kGuideLineCancel;
  if (answer == LabelDialogs::kGuideLineOk)
    d.Settings.GuideLines[index] = copy;
  else if (answer == LabelDialogs::kGuideLineDelete)
    d.Settings.GuideLines.erase(d.Settings.GuideLines.begin() + index);
  if (EditWindow* window = FindEditWindow(d.ParentWindow))
    window->InvalidateRect(window->GetClientRect());
  return true;
}

const std::vector<TGuideLine>& LabelGuideLines::GetGuideLines() const { return TLabelPrivate::of(*this).Settings.GuideLines; }

void LabelGuideLines::DeleteAllGuideLines() { TLabelPrivate::of(*this).Settings.GuideLines.clear(); }
