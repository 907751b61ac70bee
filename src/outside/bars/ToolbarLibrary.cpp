#include "outside/bars/ToolbarLibrary.h"

#include <algorithm>

namespace {

constexpr long kNoSuchIndex = -1;

}  // namespace

VBarsLibrary& ToolbarLibrary() {
  static VBarsLibrary library;
  return library;
}

long VBarsLibrary::Init(long, long, const QString&, long, const QString&, const QString&) { return CloseBars(); }

// Everything the bars show starts again; the windows listening stay.
long VBarsLibrary::CloseBars() {
  auto listeners = Listeners;
  const int next = NextListener;
  *this = VBarsLibrary();
  Listeners = listeners;
  NextListener = next;
  Changed();
  return 0;
}

int VBarsLibrary::AddListener(std::function<void()> changed) {
  Listeners->emplace(NextListener, std::move(changed));
  return NextListener++;
}

void VBarsLibrary::RemoveListener(int id) { Listeners->erase(id); }

// A listener may remove itself or others while it is told.
void VBarsLibrary::Changed() const {
  const auto listeners = *Listeners;
  for (const auto& [id, changed] : listeners)
    if (Listeners->contains(id))
      changed();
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
  Changed();
  return 0;
}

long VBarsLibrary::RemoveWindowMenu(HWND child) {
  std::erase_if(Windows, [child](const WindowEntry& entry) { return entry.window == child; });
  if (Active == child)
    Active = 0;
  Changed();
  return 0;
}

long VBarsLibrary::UpdateWindowMenu(HWND child, const QString& title) {
  const auto entry = std::find_if(Windows.begin(), Windows.end(), [child](const WindowEntry& e) { return e.window == child; });
  if (entry == Windows.end())
    return AddWindowMenu(child, title);
  entry->title = title;
  Changed();
  return 0;
}

long VBarsLibrary::SetActiveMDIChild(HWND child) {
  Active = child;
  Changed();
  return 0;
}

long VBarsLibrary::CheckToolbox(int toolId) {
  CheckedToolId = toolId;
  Changed();
  return 0;
}

// --- Command buttons -----------------------------------------------------------------------------

long VBarsLibrary::UpdateButtonState(int id, int enabled, int check) {
  Buttons[id] = {enabled != 0, check};
  Changed();
  return 0;
}

long VBarsLibrary::UpdateButtonStates(TExBarEnablerData* states, int count) {
  for (int i = 0; states && i < count; ++i) {
    TExBarEnablerData& state = states[i];
    if (!state.Changed)
      continue;
    Buttons[state.Id] = {state.Enabled != 0, state.Check};
    state.Changed = 0;
  }
  Changed();
  return 0;
}

VBarsLibrary::ButtonState VBarsLibrary::StateOf(int id) const {
  const auto found = Buttons.find(id);
  return found == Buttons.end() ? ButtonState{true, 0} : found->second;
}

long VBarsLibrary::HideCommands(const int* ids, int count) {
  Hidden.assign(ids, ids + std::max(count, 0));
  Changed();
  return 0;
}

bool VBarsLibrary::IsHidden(int id) const { return std::find(Hidden.begin(), Hidden.end(), id) != Hidden.end(); }

long VBarsLibrary::SetDefaultPrintButton(int id) {
  PrintButton = id;
  Changed();
  return 0;
}

// --- Recent files --------------------------------------------------------------------------------

long VBarsLibrary::AddMRUItem(const QString& fileName) {
  if (fileName.isEmpty())
    return 0;
  std::erase(Recent, fileName);
  Recent.insert(Recent.begin(), fileName);
  if (Recent.size() > kMaxRecentFiles)
    Recent.resize(kMaxRecentFiles);
  Changed();
  return 0;
}

long VBarsLibrary::RemoveMRUItem(const QString& fileName) {
  std::erase(Recent, fileName);
  Changed();
  return 0;
}

long VBarsLibrary::GetMRUText(int index, QString& text, int size) const {
  if (index < 0 || index >= static_cast<int>(Recent.size()) || size <= 0)
    return kNoSuchIndex;
  text = Recent[static_cast<size_t>(index)].left(size - 1);
  return 0;
}

// --- Bars ----------------------------------------------------------------------------------------

long VBarsLibrary::Activate(bool) { return 0; }

long VBarsLibrary::UpdateZoom(int percent) {
  ZoomPercent = percent;
  Changed();
  return 0;
}

long VBarsLibrary::UpdatePrintLayout(int orientation, int rotated) {
  LayoutOrientation = orientation;
  LayoutRotated = rotated;
  ++LayoutRedraws;
  Changed();
  return 0;
}

long VBarsLibrary::UpdateBarPositions(bool) {
  Changed();
  return 0;
}
