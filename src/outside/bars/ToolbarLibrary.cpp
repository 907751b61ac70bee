#include "outside/bars/ToolbarLibrary.h"

#include <algorithm>

namespace {

constexpr long kNoSuchIndex = -1;

}  // namespace

VBarsLibrary& ToolbarLibrary() {
  static VBarsLibrary library;
  return library;
}

long VBarsLibrary::Init(long, long, const QString&, long, const QString&, const QString&) {
  *this = VBarsLibrary();
  return 0;
}

long VBarsLibrary::CloseBars() {
  *this = VBarsLibrary();
  return 0;
}

// The sixteen colours of the standard palette, dark ones first.
std::vector<TColor> VBarsLibrary::StandardColors() {
  return {TColor(0, 0, 0),       TColor(128, 0, 0),     TColor(0, 128, 0),   TColor(128, 128, 0),
          TColor(0, 0, 128),     TColor(128, 0, 128),   TColor(0, 128, 128), TColor(192, 192, 192),
          TColor(128, 128, 128), TColor(255, 0, 0),     TColor(0, 255, 0),   TColor(255, 255, 0),
          TColor(0, 0, 255),     TColor(255, 0, 255),   TColor(0, 255, 255), TColor(255, 255, 255)};
}

long VBarsLibrary::SetCustomColors(const TColor* colors, int count, int) {
  if (!colors || count <= 0) {
    Colors = StandardColors();
    return 0;
  }
  Colors.assign(colors, colors + std::min(count, kColorBarSize));
  return 0;
}

long VBarsLibrary::GetSelectedColor(int index, TColor* color) const {
  if (index < 0 || index >= static_cast<int>(Colors.size()) || !color)
    return kNoSuchIndex;
  *color = Colors[static_cast<size_t>(index)];
  return 0;
}

long VBarsLibrary::AddWindowMenu(HWND child, const QString& title) {
  Windows.push_back({child, title});
  return 0;
}

long VBarsLibrary::RemoveWindowMenu(HWND child) {
  std::erase_if(Windows, [child](const WindowEntry& entry) { return entry.window == child; });
  if (Active == child)
    Active = 0;
  return 0;
}

long VBarsLibrary::UpdateWindowMenu(HWND child, const QString& title) {
  const auto entry = std::find_if(Windows.begin(), Windows.end(), [child](const WindowEntry& e) { return e.window == child; });
  if (entry == Windows.end())
    return AddWindowMenu(child, title);
  entry->title = title;
  return 0;
}

long VBarsLibrary::SetActiveMDIChild(HWND child) {
  Active = child;
  return 0;
}

long VBarsLibrary::CheckToolbox(int toolId) {
  CheckedToolId = toolId;
  return 0;
}

long VBarsLibrary::VBarsUpdatePrintLayout(int orientation, int rotated) {
  LayoutOrientation = orientation;
  LayoutRotated = rotated;
  ++LayoutRedraws;
  return 0;
}

long VBarsLibrary::VBarsUpdateZoom(int zoom) {
  ZoomFactor = zoom;
  return 0;
}
