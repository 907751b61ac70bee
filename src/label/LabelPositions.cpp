#include "label/LabelPositions.h"

#include "label/TLabelSettings.h"

namespace {
// Even print orders walk row by row (the inner index is the column), odd ones column by column.
bool InnerIsColumn(const TLabelSettings& settings) { return settings.PrintOrder % 2 == 0; }
} // namespace

void WalkLabelPositions(const TLabelSettings& settings, const std::function<bool(int column, int row)>& visit) {
  TSize start, end, step;
  settings.GetWEBSettings(start, end, step);
  if (step.cx == 0 || step.cy == 0)
    return;
  // Counts from a damaged file may lie beyond the end: the walk stops there too.
  const auto before = [](int at, int last, int by) { return by > 0 ? at < last : at > last; };
  const bool innerIsColumn = InnerIsColumn(settings);
  for (int outer = start.cy; before(outer, end.cy, step.cy); outer += step.cy)
    for (int inner = start.cx; before(inner, end.cx, step.cx); inner += step.cx)
      if (!(innerIsColumn ? visit(inner, outer) : visit(outer, inner)))
        return;
}

int LabelPositionNumber(const TLabelSettings& settings, int column, int row) {
  const bool innerIsColumn = InnerIsColumn(settings);
  const int outer = innerIsColumn ? row : column, inner = innerIsColumn ? column : row;
  return settings.WebX * outer + inner;
}
