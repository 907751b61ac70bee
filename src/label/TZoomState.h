#pragma once
// One step of a label's zoom history: the zoom percent and the zoom origin (the point at the centre
// of the view, label units of the work area) before a rectangle zoom.

#include "core/LabelGeometry.h"

struct TZoomState {
  TZoomState() = default;
  TZoomState(int zoom, const TLPoint& origin) : Zoom(zoom), Origin(origin) {}

  int Zoom = 100;
  TLPoint Origin;
};
