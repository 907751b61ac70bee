#include "shell/TVoraBars.h"

namespace {

constexpr int kNoColorDelivered = -1;
constexpr long kNone = -1;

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
  Forward([&](VBarsLibrary& library) { library.SetCustomColors(colors, count, flag); });
}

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

void TVoraBars::AddMRUItem(const QString& fileName) {
  Forward([&](VBarsLibrary& library) { library.AddMRUItem(fileName); });
}

void TVoraBars::RemoveMRUItem(const QString& fileName) {
  Forward([&](VBarsLibrary& library) { library.RemoveMRUItem(fileName); });
}

long TVoraBars::GetMRUText(int index, QString& text, int size) {
  return bInitialised ? ToolbarLibrary().GetMRUText(index, text, size) : kNone;
}

void TVoraBars::CheckToolbox(int toolId) {
  if (!bInitialised || toolId == LastTool)
    return;
  LastTool = toolId;
  ToolbarLibrary().CheckToolbox(toolId);
}
