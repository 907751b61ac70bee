#pragma once
// The label settings for the side a double-sided label shows.

#include "label/TLabelSettings.h"

// The back side has its own offset: its settings are kept and the offset computed for it.
inline void TakeSideSettings(TLabelSettings& s) {
  if (s.IsLabelBackSide()) {
    s.StoreSettings();
    s.CalculateLabelOffset();
  }
}

// The front side's settings again when the back side shows.
inline void TakeFrontSideSettings(TLabelSettings& s) {
  if (s.IsLabelBackSide())
    s.RestoreSettings();
}
