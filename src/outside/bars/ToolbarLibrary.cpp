/*
 * Keeps the state that the designer's bars draw from, as plain lists, selections and values. A
 * setter that alters what is shown stores the new state first and then calls Changed, so a
 * listener that reads back through the getters sees the finished state. Selections are indexes
 * into their lists, with -1 for none, and clearing a list resets its selection with it. Listeners
 * are held apart from the rest and outlive a reset by Init or CloseBars.
 */
#include "outside/bars/ToolbarLibrary.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr long kNoSuchIndex = -1;

}  // namespace

// Built at the first call. CloseBars assigns into this same object, so references to it stay valid
// over a reset.
VBarsLibrary& ToolbarLibrary() {
  static VBarsLibrary library;
  return library;
}

// All arguments are ignored: setting up amounts to a reset, which also tells the listeners.
long VBarsLibrary::Init(long, long, const QString&, long, const QString&, const QString&) { return CloseBars(); }

// Everything the bars show starts again; the windows listening stay.
long VBarsLibrary::CloseBars() {
  // The assignment below gives the object a new listener map and sets NextListener back to 1, so
  // both are saved first. Were the count lost while listener 1 remained, the next AddListener
  // would emplace under 1, which a map ignores, and hand out an id that belongs to another
  // listener.
  auto listeners = Listeners;
  const int next = NextListener;
  *this = VBarsLibrary();
  Listeners = listeners;
  NextListener = next;
  // Told only after the listener map is back; before that the fresh map is empty and nobody would
  // hear.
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
  // The loop runs over a copy, so an erase cannot invalidate it, and the look into the live map
  // skips a listener removed during this round. One added during the round is first told at the
  // next change.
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

// The colour bar redraws when its colours change.
long VBarsLibrary::SetCustomColors(const TColor* colors, int count, int) {
  std::vector<TColor> shown = colors && count > 0 ? std::vector<TColor>(colors, colors + std::min(count, kColorBarSize))
                                                  : StandardColors();
  if (shown != Colors) {
    Colors = std::move(shown);
    Changed();
  }
  return 0;
}

// The bar may hold fewer than 16 colours: after four custom ones only indexes 0 to 3 answer.
long VBarsLibrary::GetSelectedColor(int index, TColor* color) const {
  if (index < 0 || index >= static_cast<int>(Colors.size()) || !color)
    return kNoSuchIndex;
  *color = Colors[static_cast<size_t>(index)];
  return 0;
}

long VBarsLibrary::SetSelectedColor(TColor color, int flag) {
  ShownColor = color;
  ShownColorFlag = flag;
  Changed();
  return 0;
}

// --- Text bar ------------------------------------------------------------------------------------

namespace {

// Whether index names an entry of a list of size entries.
bool InList(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

}  // namespace

// Tells no listener, unlike the setters of the lists and selections.
long VBarsLibrary::TextBarSetTarget(HWND window) {
  TextTarget = window;
  return 0;
}

// The selection must go with the list, because TextBarFontText uses it as an index without a
// further check.
long VBarsLibrary::TextBarClearFontList() {
  Fonts.clear();
  FontSelection = -1;
  FontText.clear();
  Changed();
  return 0;
}

long VBarsLibrary::TextBarAddFont(const QString& name, uint32_t data) {
  Fonts.push_back({name, data});
  Changed();
  return 0;
}

QString VBarsLibrary::TextBarGetFontName(int index) const {
  return InList(index, Fonts.size()) ? Fonts[static_cast<size_t>(index)].name : QString();
}

uint32_t VBarsLibrary::TextBarGetFontData(int index) const {
  return InList(index, Fonts.size()) ? Fonts[static_cast<size_t>(index)].data : 0;
}

// Either an entry is selected or the free text counts, so choosing an index drops the text. With
// three fonts, index 3 selects none and leaves the edit text empty.
long VBarsLibrary::TextBarSetFontSelIndex(int index) {
  FontSelection = InList(index, Fonts.size()) ? index : -1;
  FontText.clear();
  Changed();
  return 0;
}

long VBarsLibrary::TextBarSetFontText(const QString& text) {
  FontSelection = -1;
  FontText = text;
  Changed();
  return 0;
}

QString VBarsLibrary::TextBarFontText() const {
  return FontSelection >= 0 ? Fonts[static_cast<size_t>(FontSelection)].name : FontText;
}

long VBarsLibrary::TextBarClearSizeList() {
  Sizes.clear();
  SizeSelection = -1;
  SizeText.clear();
  Changed();
  return 0;
}

long VBarsLibrary::TextBarAddSize(const QString& size) {
  Sizes.push_back(size);
  Changed();
  return 0;
}

// Sizes compare as numbers, whichever decimal separator they are written with ("10" is "10,0").
long VBarsLibrary::TextBarGetSizeIndex(const QString& size) const {
  // Text that is no number becomes -1, which is at least 1 away from a wanted size of 0 or more
  // and so never matches one.
  const auto value = [](const QString& text) {
    bool ok = false;
    const double number = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? number : -1.0;
  };
  const double wanted = value(size);
  const auto found = std::find_if(Sizes.begin(), Sizes.end(), [&](const QString& entry) {
    // The tolerance lets "10,04" find "10" (0.04 apart), but not "10.5". A wanted text that is no
    // number, or a negative one, is compared as text. The first match wins.
    return wanted >= 0 ? std::abs(value(entry) - wanted) < 0.05 : entry == size.trimmed();
  });
  return found == Sizes.end() ? kNoSuchIndex : static_cast<long>(found - Sizes.begin());
}

long VBarsLibrary::TextBarSetSizeText(const QString& size) {
  SizeSelection = -1;
  SizeText = size;
  Changed();
  return 0;
}

QString VBarsLibrary::TextBarGetSizeText() const {
  return SizeSelection >= 0 ? Sizes[static_cast<size_t>(SizeSelection)] : SizeText;
}

QString VBarsLibrary::TextBarGetSizeTextByIndex(int index) const {
  return InList(index, Sizes.size()) ? Sizes[static_cast<size_t>(index)] : QString();
}

long VBarsLibrary::TextBarSetSizeSelIndex(int index) {
  SizeSelection = InList(index, Sizes.size()) ? index : -1;
  SizeText.clear();
  Changed();
  return 0;
}

// --- Database bar --------------------------------------------------------------------------------

long VBarsLibrary::DBBarClearList() {
  Databases.clear();
  DatabaseSelected = -1;
  Changed();
  return 0;
}

long VBarsLibrary::DBBarAddDB(const QString& name, int) {
  Databases.push_back(name);
  Changed();
  return 0;
}

long VBarsLibrary::DBBarSetSelIndex(int index) {
  DatabaseSelected = InList(index, Databases.size()) ? index : -1;
  Changed();
  return 0;
}

// The name must match exactly, case included; of equal names the first is selected.
long VBarsLibrary::DBBarSetSelString(const QString& name) {
  const auto found = std::find(Databases.begin(), Databases.end(), name);
  return DBBarSetSelIndex(found == Databases.end() ? -1 : static_cast<int>(found - Databases.begin()));
}

// --- Barcode tool --------------------------------------------------------------------------------

long VBarsLibrary::UpdateBarcodeList(const BarcodeDescription* list, int count) {
  // A null list or a negative count gives an empty range, which empties the barcode list.
  Barcodes.assign(list, list + (list ? std::max(count, 0) : 0));
  Changed();
  return 0;
}

// --- Window list ---------------------------------------------------------------------------------

long VBarsLibrary::AddWindowMenu(HWND child, const QString& title) {
  Windows.push_back({child, title});
  Changed();
  return 0;
}

// Drops every entry of the window, and the active mark too, so that ActiveChild does not go on
// naming a window that has left the list.
long VBarsLibrary::RemoveWindowMenu(HWND child) {
  std::erase_if(Windows, [child](const WindowEntry& entry) { return entry.window == child; });
  if (Active == child)
    Active = 0;
  Changed();
  return 0;
}

// Only the first entry of the window is renamed; the add path tells the listeners itself.
long VBarsLibrary::UpdateWindowMenu(HWND child, const QString& title) {
  const auto entry = std::find_if(Windows.begin(), Windows.end(), [child](const WindowEntry& e) { return e.window == child; });
  if (entry == Windows.end())
    return AddWindowMenu(child, title);
  entry->title = title;
  Changed();
  return 0;
}

// A label window tells it at every resize: the bars are told only of a new one.
long VBarsLibrary::SetActiveMDIChild(HWND child) {
  if (child == Active)
    return 0;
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

// Listeners are told once after the whole batch, even when no record was marked. A null array
// takes nothing.
long VBarsLibrary::UpdateButtonStates(TExBarEnablerData* states, int count) {
  for (int i = 0; states && i < count; ++i) {
    TExBarEnablerData& state = states[i];
    if (!state.Changed)
      continue;
    Buttons[state.Id] = {state.Enabled != 0, state.Check};
    // Cleared in the caller's array, so the next call skips this record until it is marked again.
    state.Changed = 0;
  }
  Changed();
  return 0;
}

// The default is spelled out because a plain ButtonState starts disabled.
VBarsLibrary::ButtonState VBarsLibrary::StateOf(int id) const {
  const auto found = Buttons.find(id);
  return found == Buttons.end() ? ButtonState{true, 0} : found->second;
}

// Replaces the earlier set rather than adding to it; a count of zero hides nothing.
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
  // Removing the name first keeps it from standing twice: adding C to A, B, C gives C, A, B. A new
  // name on a full list makes ten entries, and the resize drops the last.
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

// On failure text is left as it was. A size of 1 succeeds with an empty text.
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
  // Counts each call, even one that repeats the same values.
  ++LayoutRedraws;
  Changed();
  return 0;
}

// Stores nothing; it only makes the listeners draw again.
long VBarsLibrary::UpdateBarPositions(bool) {
  Changed();
  return 0;
}
