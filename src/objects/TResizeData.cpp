/*
 * Converts an object's resize limits into label units and picks the current size from them. Setup
 * turns an axis's minimum, maximum and factors into sizes at the label's resolution; CurrentSize
 * then reads either a plain size or a list entry. SwitchAxis trades the two axes' values, relying
 * on an assignment that leaves orientation and label in place.
 */
#include "objects/TResizeData.h"

#include "label/TLabel.h"

#include <utility>

namespace {

// Adds one half and truncates, in extended precision.
int32_t RoundUp(long double value) { return static_cast<int32_t>(value + 0.5L); }

// Label units per axis unit. Without a label resolution dots count as label units.
long double UnitFactor(int unit, const TLabel* label, bool horizontal) {
  if (unit == kAxisUnitFiveMils)
    return 2.54L;
  if (unit != kAxisUnitPrinterDots || !label)
    return 1.0L;
  const int dpi = horizontal ? label->GetResX() : label->GetResY();
  // An inch is 2540 label units, so 300 dpi gives about 8.47 units per dot.
  return dpi > 0 ? 2540.0L / dpi : 1.0L;
}

}  // namespace

void TWAxisData::Setup(const TAxisData& axis, int unit) {
  const long double k = UnitFactor(unit, Label, bHorizontal);
  const long double margins = static_cast<long double>(axis.margins.cx) + axis.margins.cy;
  // A limit of 0 or less becomes 0, without margins.
  nMin = axis.nMin > 0 ? RoundUp((axis.nMin + margins) * k) : 0;
  nMax = axis.nMax > 0 ? RoundUp((axis.nMax + margins) * k) : 0;
  pSizes.resize(axis.nFactors > 0 ? axis.nFactors : 0);
  // Margins are added once, after the factor: factor 3, minimum 10 and margins totalling 4 give 34
  // at scale 1.
  for (int i = 0; i < nSizes(); ++i)
    pSizes[i] = RoundUp((static_cast<long double>(axis.pFactors[i]) * axis.nMin + margins) * k);
}

int32_t TWAxisData::CurrentSize() const {
  if (!HasSizes())
    return nCurrent;
  // An index outside the list is clamped to its first or last entry.
  const int index = nCurrent < 0 ? 0 : nCurrent >= nSizes() ? nSizes() - 1 : nCurrent;
  return pSizes[index];
}

TWAxisData& TWAxisData::operator=(const TWAxisData& other) {
  nMin = other.nMin;
  nMax = other.nMax;
  nCurrent = other.nCurrent;
  nSaved = other.nSaved;
  pSizes = other.pSizes;
  return *this;
}

TResizeData& TResizeData::operator=(const TResizeData& other) {
  nAxisUnit = other.nAxisUnit;
  AxisX = other.AxisX;
  AxisY = other.AxisY;
  bProportional = other.bProportional;
  bCornerProportional = other.bCornerProportional;
  bTurnsContents = other.bTurnsContents;
  StepsX = other.StepsX;
  StepsY = other.StepsY;
  Label = other.Label;
  return *this;
}

void TResizeData::SwitchAxis() {
  TAxisData axis = AxisX;
  AxisX = AxisY;
  AxisY = axis;
  TWAxisData steps = StepsX;
  StepsX = StepsY;
  StepsY = steps;
}
