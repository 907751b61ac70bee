#pragma once
// TVoraBars: the program's one entry to the toolbar library of the side bars (the global
// VoraBars). Every call goes to the library once Init succeeded and until CloseBars; a run without
// side bars (automation, a silent run, a test) never initialises them, and every call then does
// nothing. The design views reach it through the window layer (shell/ui/ViewSideBars.h).
//
// Queries answer as the library does while the bars are on. With the bars off an index query
// answers -1, which every caller reads as "none" (0 would name the first entry).

#include "outside/bars/ToolbarLibrary.h"
#include "platform/TColor.h"
#include "platform/WindowHandle.h"

#include <QString>

class TVoraBars {
public:
  // Tool ids of the toolbox.
  static constexpr int kSelectTool = 201;
  static constexpr int kInverseTool = 205;
  static constexpr int kRectangleTool = 207;

  // Initialises the library; the bars are usable when it answers 0.
  long Init(long oemRow, long languageId, const QString& helpFile, long code, const QString& registryRoot,
            const QString& productName);
  // The bars are gone; later calls do nothing.
  long CloseBars();
  bool IsInitialised() const { return bInitialised; }

  void SetCustomColors(const TColor* colors, int count, int flag);
  // Without the bars no colour is delivered (non-zero), so nothing takes an unset colour.
  int GetSelectedColor(int index, TColor& color);
  void UpdateWindowMenu(HWND child, const QString& title);
  void RemoveWindowMenu(HWND child);
  void SetActiveMDIChild(HWND child);
  // The toolbox shows the tool as chosen; the library is told only when the tool changes.
  void CheckToolbox(int toolId);
  // The print-layout buttons show the orientation and rotated value, the zoom button the zoom.
  void UpdatePrintLayout(int orientation, int rotated);
  void UpdateZoom(int zoom);

  void AddWindowMenu(HWND child, const QString& title);
  void UpdateButtonState(int id, int enabled, int check);
  // Takes the records whose Changed is set; the library clears it.
  void UpdateButtonStates(TExBarEnablerData* states, int count);
  void HideCommands(const int* ids, int count);
  void UpdateBarPositions(bool flag);
  void SetDefaultPrintButton(int id);
  void Activate(bool active);

  // --- Text bar ---
  // The library posts the text bar's commands to this window.
  void TextBarSetTarget(HWND window);
  void TextBarClearFontList();
  void TextBarClearSizeList();
  // Appends a font entry that keeps its data word.
  void TextBarAddFont(const QString& name, uint32_t data);
  int TextBarGetCount();
  // The display name of an entry, whatever its length; empty without one.
  QString TextBarGetFontName(int index);
  uint32_t TextBarGetFontData(int index);
  int TextBarGetFontSelIndex();
  void TextBarSetFontSelIndex(int index);
  void TextBarSetFontText(const QString& text);
  void TextBarAddSize(const QString& size);
  int TextBarGetSizeIndex(const QString& size);
  void TextBarSetSizeText(const QString& size);
  int TextBarGetSizeSelIndex();
  QString TextBarGetSizeText();
  QString TextBarGetSizeTextByIndex(int index);
  void TextBarSetSizeSelIndex(int index);

  // --- Database bar ---
  void DBBarClearList();
  void DBBarAddDB(const QString& name, int flag);
  void DBBarSetSelIndex(int index);
  void DBBarSetSelString(const QString& name);

  // --- Colour bar and barcode tool ---
  void SetSelectedColor(TColor color, int flag);
  void UpdateBarcodeList(const VBarsLibrary::BarcodeDescription* list, int count);

  // The recent files are kept in the user's settings section "MRU" (read by Init, written on every
  // change), where the start-up open wizard finds them.
  void AddMRUItem(const QString& fileName);
  void RemoveMRUItem(const QString& fileName);
  // The file name of recent-file entry index into text (at most size - 1 characters); -1 without one.
  long GetMRUText(int index, QString& text, int size);

private:
  void LoadRecentFiles();
  void SaveRecentFiles();
  // The query's answer while the bars are on, else none.
  template <typename Query, typename Result>
  Result Ask(Query query, Result none) {
    return bInitialised ? query(ToolbarLibrary()) : none;
  }
  // Runs the call on the library while the bars are on.
  template <typename Call>
  void Forward(Call call) {
    if (bInitialised)
      call(ToolbarLibrary());
  }

  bool bInitialised = false;
  int LastTool = 0;
};

extern TVoraBars VoraBars;
