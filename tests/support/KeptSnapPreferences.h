#pragma once
// Keeps the desk top's snapping preferences (grid and guide lines) and puts them back when it goes,
// so that a test may change them.

#include "core/TDeskTop.h"

class KeptSnapPreferences {
public:
  KeptSnapPreferences() = default;
  KeptSnapPreferences(const KeptSnapPreferences&) = delete;
  KeptSnapPreferences& operator=(const KeptSnapPreferences&) = delete;
  ~KeptSnapPreferences() {
    DeskTop.bSnapToGrid = bSnapToGrid;
    DeskTop.bGuidelinesVisible = bGuidelinesVisible;
    DeskTop.bSnapToGuidelines = bSnapToGuidelines;
    DeskTop.bGridSuspended = false;
    DeskTop.gridSizeX = gridSizeX, DeskTop.gridSizeY = gridSizeY;
    DeskTop.gridOffsetX = gridOffsetX, DeskTop.gridOffsetY = gridOffsetY;
  }

private:
  bool bSnapToGrid = DeskTop.bSnapToGrid;
  bool bGuidelinesVisible = DeskTop.bGuidelinesVisible;
  bool bSnapToGuidelines = DeskTop.bSnapToGuidelines;
  TUnit gridSizeX = DeskTop.gridSizeX, gridSizeY = DeskTop.gridSizeY;
  TUnit gridOffsetX = DeskTop.gridOffsetX, gridOffsetY = DeskTop.gridOffsetY;
};
