/*
 * Shrinks one value of a label row per call, so a caller repeats it until the row fits.
 */
#include "dialogs/LabelRowFitting.h"

#include <algorithm>

RowRepair RepairRow(LabelRow& row, int32_t page, bool farMarginCounts, bool keepGapOnOneLabel) {
  const int32_t far = farMarginCounts ? row.farMargin : 0;
  if (row.gap > 0 && row.count > 1) {
    // Page 1000, two labels of 450, near margin 40 and no far margin give (1000 - 900 - 40) / 1 =
    // 60. A negative result becomes 0, so the next call removes a label.
    row.gap = std::max(0, (page - row.size * row.count - row.nearMargin - far) / (row.count - 1));
    return RowRepair::Gap;
  }
  if (row.count > 1) {
    if (--row.count == 1 && !keepGapOnOneLabel)
      row.gap = 0;
    return RowRepair::Count;
  }
  if (farMarginCounts && row.farMargin > 0) {
    row.farMargin = std::max(0, page - row.size - row.nearMargin);
    return RowRepair::FarMargin;
  }
  if (row.nearMargin > 0) {
    row.nearMargin = std::max(0, page - row.size - far);
    return RowRepair::NearMargin;
  }
  row.size = page - row.nearMargin - far;
  return RowRepair::Size;
}
