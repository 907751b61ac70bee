#pragma once
// The pixels of a one-pixel pen's line on a raster device, found from the figure's own device points
// alone: each segment sets the pixels from its start up to, not including, its end (Bresenham's
// line), an open figure adds its last point unless it ends where it began, and a styled pen's
// pattern counts pixels from the figure's start. Qt's raster engine cuts a line where it leaves the device and starts the line's
// pixels and its dash pattern where it cut, so the same line drawn on the window and on an image of
// part of the window differed; these pixels are the same on any device and under any clipping.

#include <QRect>

#include <functional>
#include <vector>

class GdiPath;

// Calls paint with the figure's pixels inside bounds in runs along a row or a column, dash telling
// whether the run lies on a dash of the pattern or in a gap; the pixels outside count in the pattern
// all the same. The pattern alternates dash and gap lengths in pixels; empty for a solid pen, whose
// pixels all lie on a dash.
void ForEachLinePixels(const GdiPath& figure, const std::vector<int>& pattern, const QRect& bounds,
                       const std::function<void(const QRect& run, bool dash)>& paint);
