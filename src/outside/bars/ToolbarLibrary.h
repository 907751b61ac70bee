#pragma once
// The toolbar library of the designer's side bars and menu bar: the colour bar (sixteen standard
// colours, or the colours of the label's printer), the window list of the open label windows with
// its active entry, the toolbox's chosen tool, the state of every command button, the recent-file
// list, the hidden commands and the default print button. It keeps what the bars show; the bars'
// windows (outside/bars/ui) draw from it and hear of each change through a listener. One library
// serves the whole program (ToolbarLibrary()).
//
// Index queries answer -1 for "none": no such colour, no such recent file.

#include "platform/TColor.h"
#include "platform/WindowHandle.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <vector>

// The state of one command's button: enabled (0/1), check state (0, 1, 2) and whether it changed
// since the library last took it. The program's idle enabling keeps an array of these.
struct TExBarEnablerData {
  int Id = 0;
  int Check = 0;
  int Enabled = 0;
  int Changed = 1;
};

class VBarsLibrary {
public:
  // The colour bar holds at most this many colours.
  static constexpr int kColorBarSize = 16;

  // Sets the library up for a product; 0 on success. The arguments name the product to its
  // registry and help; the library keeps none of them.
  long Init(long oemRow, long languageId, const QString& helpFile, long code, const QString& registryRoot,
            const QString& productName);
  // Forgets the window list and the custom colours; the bars are gone.
  long CloseBars();

  // --- Colour bar ---
  // The colours shown: the first count of colors (at most 16), or the standard colours again
  // when count is 0 or colors is null.
  long SetCustomColors(const TColor* colors, int count, int flag);
  // The colour of a colour-bar index into color; 0 when the bar has that index, else -1.
  long GetSelectedColor(int index, TColor* color) const;
  const std::vector<TColor>& ColorBar() const { return Colors; }

  // The colour the colour bar shows as the selection's, and whether the selection mixes colours.
  long SetSelectedColor(TColor color, int flag);
  TColor SelectedColor() const { return ShownColor; }
  int SelectedColorFlag() const { return ShownColorFlag; }

  // --- Text bar: the font list, the size list and the window their commands go to ---
  struct FontEntry {
    QString name;
    uint32_t data = 0;
  };
  long TextBarSetTarget(HWND window);
  HWND TextBarTarget() const { return TextTarget; }
  long TextBarClearFontList();
  long TextBarAddFont(const QString& name, uint32_t data);
  long TextBarGetCount() const { return static_cast<long>(Fonts.size()); }
  // The name of an entry; empty without one.
  QString TextBarGetFontName(int index) const;
  // The data word of an entry; 0 without one.
  uint32_t TextBarGetFontData(int index) const;
  long TextBarGetFontSelIndex() const { return FontSelection; }
  // An index outside the list selects none (-1); a selection empties the edit text.
  long TextBarSetFontSelIndex(int index);
  // Shows a face that is not listed: no entry is selected.
  long TextBarSetFontText(const QString& text);
  QString TextBarFontText() const;
  const std::vector<FontEntry>& FontList() const { return Fonts; }

  long TextBarClearSizeList();
  long TextBarAddSize(const QString& size);
  // The index of a listed size text; -1 when it is not listed.
  long TextBarGetSizeIndex(const QString& size) const;
  // Shows a size that is not listed: no entry is selected.
  long TextBarSetSizeText(const QString& size);
  long TextBarGetSizeSelIndex() const { return SizeSelection; }
  // The size list's edit text: the selected entry's, or what was typed or set.
  QString TextBarGetSizeText() const;
  // The text of one entry; empty without one.
  QString TextBarGetSizeTextByIndex(int index) const;
  long TextBarSetSizeSelIndex(int index);
  const std::vector<QString>& SizeList() const { return Sizes; }

  // --- Database bar ---
  long DBBarClearList();
  long DBBarAddDB(const QString& name, int flag);
  long DBBarSetSelIndex(int index);
  // Selects the entry of that name; none when it is not listed.
  long DBBarSetSelString(const QString& name);
  const std::vector<QString>& DatabaseList() const { return Databases; }
  int DatabaseSelection() const { return DatabaseSelected; }

  // --- Barcode tool ---
  // One symbology the barcode list offers: its type, its name and whether its modules stand in rows
  // and columns (the list's picture of it).
  struct BarcodeDescription {
    int type = 0;
    QString name;
    bool twoDimensional = false;
  };
  long UpdateBarcodeList(const BarcodeDescription* list, int count);
  const std::vector<BarcodeDescription>& BarcodeList() const { return Barcodes; }

  // --- Window list ---
  struct WindowEntry {
    HWND window = 0;
    QString title;
  };
  long AddWindowMenu(HWND child, const QString& title);
  long RemoveWindowMenu(HWND child);
  // A child the list does not hold is added.
  long UpdateWindowMenu(HWND child, const QString& title);
  long SetActiveMDIChild(HWND child);
  const std::vector<WindowEntry>& WindowList() const { return Windows; }
  HWND ActiveChild() const { return Active; }

  // --- Toolbox ---
  long CheckToolbox(int toolId);
  int CheckedTool() const { return CheckedToolId; }

  // --- Command buttons ---
  struct ButtonState {
    bool enabled = false;
    int check = 0;
  };
  long UpdateButtonState(int id, int enabled, int check);
  // Takes the records whose Changed is set and clears it.
  long UpdateButtonStates(TExBarEnablerData* states, int count);
  // A command the library never heard of is enabled and unchecked.
  ButtonState StateOf(int id) const;
  long HideCommands(const int* ids, int count);
  bool IsHidden(int id) const;
  long SetDefaultPrintButton(int id);
  int DefaultPrintButton() const { return PrintButton; }

  // --- Recent files ---
  static constexpr int kMaxRecentFiles = 9;
  // The file goes to the top of the list (at most kMaxRecentFiles, the oldest goes).
  long AddMRUItem(const QString& fileName);
  long RemoveMRUItem(const QString& fileName);
  // The name of entry index (0-based) into text, cut to size - 1 characters; -1 without an entry.
  long GetMRUText(int index, QString& text, int size) const;
  const std::vector<QString>& RecentFiles() const { return Recent; }

  // --- Bars ---
  long Activate(bool active);
  long UpdateZoom(int percent);
  int Zoom() const { return ZoomPercent; }
  // The print-layout buttons show the page orientation (1 portrait, 2 landscape) and the driver's
  // rotated value (-1 none); each call redraws them.
  long UpdatePrintLayout(int orientation, int rotated);
  int Orientation() const { return LayoutOrientation; }
  int Rotated() const { return LayoutRotated; }
  // How often the print-layout buttons were redrawn.
  int PrintLayoutRedraws() const { return LayoutRedraws; }
  long UpdateBarPositions(bool);

  // The bars' windows redraw when told; the id removes the listener again.
  int AddListener(std::function<void()> changed);
  void RemoveListener(int id);

private:
  static std::vector<TColor> StandardColors();
  void Changed() const;

  std::vector<TColor> Colors = StandardColors();
  std::vector<WindowEntry> Windows;
  HWND Active = 0;
  int CheckedToolId = 0;
  std::map<int, ButtonState> Buttons;
  std::vector<int> Hidden;
  int PrintButton = 0;
  std::vector<QString> Recent;
  int ZoomPercent = 0;
  // Kept over Init and CloseBars: the windows live longer than one set-up.
  std::shared_ptr<std::map<int, std::function<void()>>> Listeners =
      std::make_shared<std::map<int, std::function<void()>>>();
  int NextListener = 1;
  TColor ShownColor;
  int ShownColorFlag = 0;
  HWND TextTarget = 0;
  std::vector<FontEntry> Fonts;
  int FontSelection = -1;
  QString FontText;
  std::vector<QString> Sizes;
  int SizeSelection = -1;
  QString SizeText;
  std::vector<QString> Databases;
  int DatabaseSelected = -1;
  std::vector<BarcodeDescription> Barcodes;
  int LayoutOrientation = 0;
  int LayoutRotated = -1;
  int LayoutRedraws = 0;
};

// The program's toolbar library.
VBarsLibrary& ToolbarLibrary();
