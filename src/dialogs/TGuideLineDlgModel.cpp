/*
 * Edits the referenced guide line directly, with CanClose keeping its unit position, direction and
 * point in step.
 */
#include "dialogs/TGuideLineDlgModel.h"

#include "label/TLabelSettings.h"

const TUnit& TGuideLineDlgModel::GetPosition() const { return Line.UPos; }

bool TGuideLineDlgModel::IsHorizontal() const { return Line.bHorizontal; }

void TGuideLineDlgModel::CanClose(const TUnit& position, bool horizontal) {
  Line.UPos = position;
  Line.bHorizontal = horizontal;
  const int32_t at = position.GetIntValue();
  // Position 500 gives (0, 500) when horizontal, (500, 0) when vertical.
  Line.Point = horizontal ? TLPoint(0, at) : TLPoint(at, 0);
}
