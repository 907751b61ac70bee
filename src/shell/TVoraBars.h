#pragma once
// TVoraBars: the program's one entry to the toolbar library of the side bars (the global
// VoraBars). Every call goes to the library once Init succeeded and until CloseBars; a run without
// side bars (automation, a silent run, a test) never initialises them, and every call then does
// nothing. It is the design view's toolbars (ViewToolbars).

#include "view/ViewToolbars.h"

#include <QString>

class TVoraBars : public ViewToolbars {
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

  void SetCustomColors(const TColor* colors, int count, int flag) override;
  // Without the bars no colour is delivered (non-zero), so nothing takes an unset colour.
  int GetSelectedColor(int index, TColor& color) override;
  void UpdateWindowMenu(HWND child, const QString& title) override;
  void RemoveWindowMenu(HWND child) override;
  void SetActiveMDIChild(HWND child) override;
  // The toolbox shows the tool as chosen; the library is told only when the tool changes.
  void CheckToolbox(int toolId);
  // The print-layout buttons show the orientation and rotated value, the zoom button the zoom.
  void UpdatePrintLayout(int orientation, int rotated);
  void UpdateZoom(int zoom);

private:
  bool bInitialised = false;
  int LastTool = 0;
};

extern TVoraBars VoraBars;
