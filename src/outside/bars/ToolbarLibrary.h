#pragma once
// The toolbar library of the designer's side bars, as far as the program uses it so far: the colour
// bar (sixteen standard colours, or the colours of the label's printer), the window list of the
// open label windows with its active entry, the toolbox's chosen tool, and the print-layout and
// zoom buttons of the active label. It keeps what the bars
// show; the bars' windows draw from it. One library serves the whole program (ToolbarLibrary()).

#include "platform/TColor.h"
#include "platform/WindowHandle.h"

#include <QString>

#include <vector>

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

  // --- Print layout and zoom ---
  // The buttons show the page orientation (1 portrait, 2 landscape) and the driver's rotated value
  // (-1 none); each call redraws them.
  long VBarsUpdatePrintLayout(int orientation, int rotated);
  long VBarsUpdateZoom(int zoom);
  int Orientation() const { return LayoutOrientation; }
  int Rotated() const { return LayoutRotated; }
  int Zoom() const { return ZoomFactor; }
  // How often the print-layout buttons were redrawn.
  int PrintLayoutRedraws() const { return LayoutRedraws; }

private:
  static std::vector<TColor> StandardColors();

  std::vector<TColor> Colors = StandardColors();
  std::vector<WindowEntry> Windows;
  HWND Active = 0;
  int CheckedToolId = 0;
  int LayoutOrientation = 0;
  int LayoutRotated = -1;
  int ZoomFactor = 0;
  int LayoutRedraws = 0;
};

// The program's toolbar library.
VBarsLibrary& ToolbarLibrary();
