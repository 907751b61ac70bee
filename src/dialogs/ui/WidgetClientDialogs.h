#pragma once
// The client window's dialogs as windows: the ClientDialogs the user-interface library installs.

#include "dialogs/ClientDialogs.h"

class WidgetClientDialogs : public ClientDialogs {
public:
  // PropertiesDialogWindow, with the advanced pages when asked.
  bool PropertiesDialog(HWND parent, TLabel& label, bool advanced) override;
  // TLangDialogWindow.
  void LangDialog(HWND parent) override;
};

// Installs the program's one WidgetClientDialogs.
void InstallWidgetClientDialogs();
