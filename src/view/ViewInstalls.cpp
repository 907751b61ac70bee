/*
 * Keeps one main frame pointer and one toolbars pointer for the program, both null until
 * installed; a later install replaces the earlier pointer.
 */
#include "view/ViewMainFrame.h"
#include "view/ViewToolbars.h"

namespace {

ViewMainFrame* mainFrame = nullptr;
ViewToolbars* toolbars = nullptr;

}  // namespace

ViewMainFrame* InstalledMainFrame() { return mainFrame; }
void InstallMainFrame(ViewMainFrame* frame) { mainFrame = frame; }

ViewToolbars* InstalledToolbars() { return toolbars; }
void InstallToolbars(ViewToolbars* installed) { toolbars = installed; }
