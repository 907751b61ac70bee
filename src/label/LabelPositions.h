#pragma once
// The walk over the label positions of a page in the label's print order (one of eight directions,
// the back side mirrored across the page). Printing, the page stage of the print simulation and the
// view's preview all place their labels through it, so they agree on the order.

#include <functional>

class TLabelSettings;

// Calls visit with the column and row (from 0) of every position of the page in print order until
// it answers false. A print order the settings do not know walks nothing.
void WalkLabelPositions(const TLabelSettings& settings, const std::function<bool(int column, int row)>& visit);

// The position number the printer is given for a position: labels across times the walk's outer
// index plus its inner index (the row is the inner index in the column-by-column directions).
int LabelPositionNumber(const TLabelSettings& settings, int column, int row);
