#pragma once
// The label's guide lines: horizontal and vertical lines the user lays over the label in the design
// view, which moved objects snap to. They are kept in the label's settings and saved with them. The
// label is built on this part, which keeps no state of its own; the steps are in LabelGuideLines.cpp.

#include "core/LabelGeometry.h"
#include "platform/Geometry.h"

#include <vector>

struct TGuideLine;

class LabelGuideLines {
public:
  const std::vector<TGuideLine>& GetGuideLines() const;
  // The index of the first guide line closer than the tolerance (15 pixels wide, else 3) to the
  // point across it, skipping the horizontal or vertical ones as asked; -1 for none or while the
  // guide lines are hidden.
  int FindGuideLine(const TPoint& device, bool wide, bool skipHorizontal, bool skipVertical);
  int FindGuideLine(const TLPoint& point, bool wide, bool skipHorizontal, bool skipVertical);
  void AddGuideLine(bool horizontal, const TLPoint& point);
  // Deletes the guide line within 3 pixels of the point, if any.
  void DeleteGuideLine(const TLPoint& point);
  void DeleteAllGuideLines();
  // Opens the guide-line dialog on the guide line within 3 pixels of the device point: OK keeps the
  // edited line, the dialog's delete removes it. False when no guide line is there.
  bool EditGuideLine(const TPoint& device);

protected:
  LabelGuideLines() = default;
  ~LabelGuideLines() = default;
};
