#pragma once
// The side bars as the design views reach them (ViewToolbars): each call goes to the program's one
// entry to the toolbar library, TVoraBars, which does nothing while the bars are off. The window
// layer installs it while the main window lives; the windowless shell knows nothing of the views.

#include "shell/TVoraBars.h"
#include "view/ViewToolbars.h"

class ViewSideBars : public ViewToolbars {
public:
  explicit ViewSideBars(TVoraBars& bars) : Bars(bars) {}

  void SetCustomColors(const TColor* colors, int count, int flag) override { Bars.SetCustomColors(colors, count, flag); }
  int GetSelectedColor(int index, TColor& color) override { return Bars.GetSelectedColor(index, color); }
  void UpdateWindowMenu(HWND child, const QString& title) override { Bars.UpdateWindowMenu(child, title); }
  void RemoveWindowMenu(HWND child) override { Bars.RemoveWindowMenu(child); }
  void SetActiveMDIChild(HWND child) override { Bars.SetActiveMDIChild(child); }

private:
  TVoraBars& Bars;
};
