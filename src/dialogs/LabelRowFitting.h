#pragma once
// Fitting a row of labels (across or down the page) into a page that is too small for it, one
// repair at a time: narrower gaps, one label fewer, a narrower far margin, a narrower near margin,
// and at last a smaller label. The label set-up and the multiband dialog fit their layouts so.

#include <cstdint>

struct LabelRow {
  int32_t size = 0;        // the label's width (across) or height (down), label units
  int32_t count = 1;       // labels across or down
  int32_t gap = 0;
  int32_t nearMargin = 0;  // left or top
  int32_t farMargin = 0;   // right or bottom
};

enum class RowRepair { Gap, Count, FarMargin, NearMargin, Size };

// Applies the first repair that applies to a row that needs more than the page, and tells which
// it was. farMarginCounts: the far margin takes room on the page (and may be narrowed);
// keepGapOnOneLabel: the gap stays when the row is down to one label.
RowRepair RepairRow(LabelRow& row, int32_t page, bool farMarginCounts, bool keepGapOnOneLabel);
