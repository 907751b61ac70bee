#include "shell/TVoraBars.h"

#include "outside/bars/ToolbarLibrary.h"

namespace {

constexpr int kNoColorDelivered = -1;

}  // namespace

TVoraBars VoraBars;

long TVoraBars::Init(long oemRow, long languageId, const QString& helpFile, long code, const QString& registryRoot,
                     const QString& productName) {
  const long result = ToolbarLibrary().Init(oemRow, languageId, helpFile, code, registryRoot, productName);
  if (result == 0)
    bInitialised = true;
  return result;
}

long TVoraBars::CloseBars() {
  if (!bInitialised)
    return 0;
  bInitialised = false;
  return ToolbarLibrary().CloseBars();
}

void TVoraBars::SetCustomColors(const TColor* colors, int count, int flag) {
  if (bInitialised)
    ToolbarLibrary().SetCustomColors(colors, count, flag);
}

int TVoraBars::GetSelectedColor(int index, TColor& color) {
  if (!bInitialised)
    return kNoColorDelivered;
  return static_cast<int>(ToolbarLibrary().GetSelectedColor(index, &color));
}

void TVoraBars::UpdateWindowMenu(HWND child, const QString& title) {
  if (bInitialised)
    ToolbarLibrary().UpdateWindowMenu(child, title);
}

void TVoraBars::RemoveWindowMenu(HWND child) {
  if (bInitialised)
    ToolbarLibrary().RemoveWindowMenu(child);
}

void TVoraBars::SetActiveMDIChild(HWND child) {
  if (bInitialised)
    ToolbarLibrary().SetActiveMDIChild(child);
}

void TVoraBars::CheckToolbox(int toolId) {
  if (!bInitialised || toolId == LastTool)
    return;
  LastTool = toolId;
  ToolbarLibrary().CheckToolbox(toolId);
}

void TVoraBars::UpdatePrintLayout(int orientation, int rotated) {
  if (bInitialised)
    ToolbarLibrary().VBarsUpdatePrintLayout(orientation, rotated);
}

void TVoraBars::UpdateZoom(int zoom) {
  if (bInitialised)
    ToolbarLibrary().VBarsUpdateZoom(zoom);
}
