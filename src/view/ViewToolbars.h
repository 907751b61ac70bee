#pragma once
// The toolbar library's side bars as the design view reaches them: the colour bar and the window
// list. The application shell's TVoraBars fills it in and installs itself; without it, as without
// side bars, every call does nothing.

#include "platform/TColor.h"
#include "platform/WindowHandle.h"

#include <QString>

class ViewToolbars {
public:
  virtual ~ViewToolbars() = default;

  // The colour bar shows these colours (count 0: the standard colours again).
  virtual void SetCustomColors(const TColor* colors, int count, int flag) = 0;
  // The colour of a colour-bar index; 0 when it was delivered.
  virtual int GetSelectedColor(int index, TColor& color) = 0;
  // The window list's entry of a child frame takes a title, or goes.
  virtual void UpdateWindowMenu(HWND child, const QString& title) = 0;
  virtual void RemoveWindowMenu(HWND child) = 0;
  // The child frame the window list marks as active; 0 for none.
  virtual void SetActiveMDIChild(HWND child) = 0;
};

// The installed toolbars, or none. The caller keeps them alive while they are installed.
ViewToolbars* InstalledToolbars();
void InstallToolbars(ViewToolbars* toolbars);
