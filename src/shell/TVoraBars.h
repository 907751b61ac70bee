#pragma once
// TVoraBars: the program's one entry to the toolbar library of the side bars (the global
// VoraBars). Every call goes to the library once Init succeeded and until CloseBars; a run without
// side bars (automation, a silent run, a test) never initialises them, and every call then does
// nothing. It is the design view's toolbars (ViewToolbars).
//
// Queries answer as the library does while the bars are on. With the bars off an index query
// answers -1, which every caller reads as "none" (0 would name the first entry).

#include "outside/bars/ToolbarLibrary.h"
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

  void AddWindowMenu(HWND child, const QString& title);
  void UpdateButtonState(int id, int enabled, int check);
  // Takes the records whose Changed is set; the library clears it.
  void UpdateButtonStates(TExBarEnablerData* states, int count);
  void HideCommands(const int* ids, int count);
  void UpdateBarPositions(bool flag);
  void SetDefaultPrintButton(int id);
  void Activate(bool active);

  void AddMRUItem(const QString& fileName);
  void RemoveMRUItem(const QString& fileName);
  // The file name of recent-file entry index into text (at most size - 1 characters); -1 without one.
  long GetMRUText(int index, QString& text, int size);

private:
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
