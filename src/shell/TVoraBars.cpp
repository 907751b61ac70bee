/*
 * Passes the program's side bar calls to the toolbar library, but only between a successful Init
 * and CloseBars. One flag, bInitialised, decides this: Forward drops a command while it is false,
 * and Ask gives a query's fallback answer instead. Callers therefore need no check of their own in
 * a run without bars. The recent files are the one part with storage behind it: Init feeds the
 * stored list to the library, and each later change writes the library's list back.
 */
#include "shell/TVoraBars.h"

#include "core/DeskTopSettings.h"

namespace {

constexpr int kNoColorDelivered = -1;
// A long for GetMRUText; the queries that answer int cast it, because Ask takes its result type
// from the fallback.
constexpr long kNone = -1;

}  // namespace

TVoraBars VoraBars;

long TVoraBars::Init(long oemRow, long languageId, const QString& helpFile, long code, const QString& registryRoot,
                     const QString& productName) {
  const long result = ToolbarLibrary().Init(oemRow, languageId, helpFile, code, registryRoot, productName);
  // Any other result leaves the flag false, so the bars stay off and the stored recent files are
  // not read. The caller gets the library's result either way.
  if (result == 0) {
    bInitialised = true;
    LoadRecentFiles();
  }
  return result;
}

// The oldest goes in first, so the newest ends on top.
void TVoraBars::LoadRecentFiles() {
  // With A, B, C stored, C is added first and A last. The library is called directly because the
  // class's own AddMRUItem saves after each entry and would overwrite the stored list with C
  // alone.
  const QStringList files = DeskTopSettings::ReadRecentFiles();
  for (auto file = files.crbegin(); file != files.crend(); ++file)
    ToolbarLibrary().AddMRUItem(*file);
}

void TVoraBars::SaveRecentFiles() { DeskTopSettings::WriteRecentFiles(ToolbarLibrary().RecentFiles()); }

long TVoraBars::CloseBars() {
  if (!bInitialised)
    return 0;
  // The flag falls before the library closes, so a call that arrives during the closing already
  // finds the bars off. A second CloseBars answers 0 without reaching the library.
  bInitialised = false;
  return ToolbarLibrary().CloseBars();
}

void TVoraBars::SetCustomColors(const TColor* colors, int count, int flag) {
  // The captures by reference here and in the other calls hold because Forward runs the call
  // before it returns and keeps nothing.
  Forward([&](VBarsLibrary& library) { library.SetCustomColors(colors, count, flag); });
}

// With the bars off, color keeps the value the caller gave it, so the result must be checked
// before color is used.
int TVoraBars::GetSelectedColor(int index, TColor& color) {
  if (!bInitialised)
    return kNoColorDelivered;
  return static_cast<int>(ToolbarLibrary().GetSelectedColor(index, &color));
}

void TVoraBars::UpdateWindowMenu(HWND child, const QString& title) {
  Forward([&](VBarsLibrary& library) { library.UpdateWindowMenu(child, title); });
}

void TVoraBars::RemoveWindowMenu(HWND child) {
  Forward([&](VBarsLibrary& library) { library.RemoveWindowMenu(child); });
}

void TVoraBars::SetActiveMDIChild(HWND child) {
  Forward([&](VBarsLibrary& library) { library.SetActiveMDIChild(child); });
}

void TVoraBars::AddWindowMenu(HWND child, const QString& title) {
  Forward([&](VBarsLibrary& library) { library.AddWindowMenu(child, title); });
}

void TVoraBars::UpdateButtonState(int id, int enabled, int check) {
  Forward([&](VBarsLibrary& library) { library.UpdateButtonState(id, enabled, check); });
}

void TVoraBars::UpdateButtonStates(TExBarEnablerData* states, int count) {
  // With the bars off the records are left untouched, so their Changed marks stay set.
  Forward([&](VBarsLibrary& library) { library.UpdateButtonStates(states, count); });
}

void TVoraBars::HideCommands(const int* ids, int count) {
  Forward([&](VBarsLibrary& library) { library.HideCommands(ids, count); });
}

void TVoraBars::UpdateBarPositions(bool flag) {
  Forward([&](VBarsLibrary& library) { library.UpdateBarPositions(flag); });
}

void TVoraBars::SetDefaultPrintButton(int id) {
  Forward([&](VBarsLibrary& library) { library.SetDefaultPrintButton(id); });
}

void TVoraBars::UpdateZoom(int percent) {
  Forward([&](VBarsLibrary& library) { library.UpdateZoom(percent); });
}

void TVoraBars::UpdatePrintLayout(int orientation, int rotated) {
  Forward([&](VBarsLibrary& library) { library.UpdatePrintLayout(orientation, rotated); });
}

void TVoraBars::Activate(bool active) {
  Forward([&](VBarsLibrary& library) { library.Activate(active); });
}

// The save comes after the library's change and sits inside the forwarded call. It stores the list
// as the library now holds it, and with the bars off the stored list is not overwritten.
void TVoraBars::AddMRUItem(const QString& fileName) {
  Forward([&](VBarsLibrary& library) {
    library.AddMRUItem(fileName);
    SaveRecentFiles();
  });
}

void TVoraBars::RemoveMRUItem(const QString& fileName) {
  // Saved after the removal for the same reason as in AddMRUItem: the other order would store the
  // entry just removed.
  Forward([&](VBarsLibrary& library) {
    library.RemoveMRUItem(fileName);
    SaveRecentFiles();
  });
}

// With the bars off, text is not changed.
long TVoraBars::GetMRUText(int index, QString& text, int size) {
  return bInitialised ? ToolbarLibrary().GetMRUText(index, text, size) : kNone;
}

void TVoraBars::CheckToolbox(int toolId) {
  // Choosing 201, 201, 207 makes two library calls. While the bars are off LastTool is not
  // updated, so a tool asked for then is still passed on when it is asked for again after Init.
  if (!bInitialised || toolId == LastTool)
    return;
  LastTool = toolId;
  ToolbarLibrary().CheckToolbox(toolId);
}

// --- Text bar ------------------------------------------------------------------------------------

void TVoraBars::TextBarSetTarget(HWND window) {
  Forward([&](VBarsLibrary& library) { library.TextBarSetTarget(window); });
}

void TVoraBars::TextBarClearFontList() {
  Forward([](VBarsLibrary& library) { library.TextBarClearFontList(); });
}

void TVoraBars::TextBarClearSizeList() {
  Forward([](VBarsLibrary& library) { library.TextBarClearSizeList(); });
}

void TVoraBars::TextBarAddFont(const QString& name, uint32_t data) {
  Forward([&](VBarsLibrary& library) { library.TextBarAddFont(name, data); });
}

int TVoraBars::TextBarGetCount() {
  // A count of 0 lets a loop over the fonts end at once when the bars are off.
  return Ask([](VBarsLibrary& library) { return static_cast<int>(library.TextBarGetCount()); }, 0);
}

QString TVoraBars::TextBarGetFontName(int index) {
  return Ask([&](VBarsLibrary& library) { return library.TextBarGetFontName(index); }, QString());
}

uint32_t TVoraBars::TextBarGetFontData(int index) {
  // With the bars off the answer is 0, which does not tell whether an entry with data 0 exists.
  return Ask([&](VBarsLibrary& library) { return library.TextBarGetFontData(index); }, uint32_t{0});
}

int TVoraBars::TextBarGetFontSelIndex() {
  // The fallback is -1 and not 0, since 0 is the index of the first font.
  return Ask([](VBarsLibrary& library) { return static_cast<int>(library.TextBarGetFontSelIndex()); },
             static_cast<int>(kNone));
}

void TVoraBars::TextBarSetFontSelIndex(int index) {
  Forward([&](VBarsLibrary& library) { library.TextBarSetFontSelIndex(index); });
}

void TVoraBars::TextBarSetFontText(const QString& text) {
  Forward([&](VBarsLibrary& library) { library.TextBarSetFontText(text); });
}

void TVoraBars::TextBarAddSize(const QString& size) {
  Forward([&](VBarsLibrary& library) { library.TextBarAddSize(size); });
}

int TVoraBars::TextBarGetSizeIndex(const QString& size) {
  // The text is looked up as given, and -1 stands for no such entry while the bars are off.
  return Ask([&](VBarsLibrary& library) { return static_cast<int>(library.TextBarGetSizeIndex(size)); },
             static_cast<int>(kNone));
}

void TVoraBars::TextBarSetSizeText(const QString& size) {
  Forward([&](VBarsLibrary& library) { library.TextBarSetSizeText(size); });
}

int TVoraBars::TextBarGetSizeSelIndex() {
  return Ask([](VBarsLibrary& library) { return static_cast<int>(library.TextBarGetSizeSelIndex()); },
             static_cast<int>(kNone));
}

QString TVoraBars::TextBarGetSizeText() {
  // An empty text is the answer with the bars off.
  return Ask([](VBarsLibrary& library) { return library.TextBarGetSizeText(); }, QString());
}

QString TVoraBars::TextBarGetSizeTextByIndex(int index) {
  return Ask([&](VBarsLibrary& library) { return library.TextBarGetSizeTextByIndex(index); }, QString());
}

void TVoraBars::TextBarSetSizeSelIndex(int index) {
  Forward([&](VBarsLibrary& library) { library.TextBarSetSizeSelIndex(index); });
}

// --- Database bar, colour bar, barcode tool ------------------------------------------------------

void TVoraBars::DBBarClearList() {
  Forward([](VBarsLibrary& library) { library.DBBarClearList(); });
}

void TVoraBars::DBBarAddDB(const QString& name, int flag) {
  Forward([&](VBarsLibrary& library) { library.DBBarAddDB(name, flag); });
}

void TVoraBars::DBBarSetSelIndex(int index) {
  Forward([&](VBarsLibrary& library) { library.DBBarSetSelIndex(index); });
}

void TVoraBars::DBBarSetSelString(const QString& name) {
  Forward([&](VBarsLibrary& library) { library.DBBarSetSelString(name); });
}

void TVoraBars::SetSelectedColor(TColor color, int flag) {
  Forward([&](VBarsLibrary& library) { library.SetSelectedColor(color, flag); });
}

void TVoraBars::UpdateBarcodeList(const VBarsLibrary::BarcodeDescription* list, int count) {
  // list must hold count entries; both go on unchanged.
  Forward([&](VBarsLibrary& library) { library.UpdateBarcodeList(list, count); });
}
