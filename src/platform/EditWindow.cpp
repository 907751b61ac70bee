/*
 * Holds one process-wide finder, empty until one is installed, and consults it for non-null
 * handles.
 */
#include "platform/EditWindow.h"

namespace {

EditWindowFinder& finder() {
  static EditWindowFinder f;
  return f;
}

}  // namespace

EditWindow* FindEditWindow(HWND window) { return window && finder() ? finder()(window) : nullptr; }

void SetEditWindowFinder(EditWindowFinder f) { finder() = std::move(f); }
