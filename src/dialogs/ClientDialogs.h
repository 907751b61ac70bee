#pragma once
// The dialogs the client window's commands open: the label properties and the language choice.
// They belong to the user-interface library, which installs them; without them every member acts
// as on Cancel. Tests install scripted answers.

#include "platform/WindowHandle.h"

class TLabel;

class ClientDialogs {
public:
  virtual ~ClientDialogs() = default;
  // The properties of the label (PropertiesDialog); true after OK, when the label took the edits.
  virtual bool PropertiesDialog(HWND /*parent*/, TLabel& /*label*/, bool /*advanced*/) { return false; }
  // The language choice (TLangDialog), which stores the choice itself.
  virtual void LangDialog(HWND /*parent*/) {}
};

// The installed dialogs, or dialogs that answer everything as on Cancel. The caller keeps them
// alive while they are installed.
ClientDialogs& CurrentClientDialogs();
void InstallClientDialogs(ClientDialogs* dialogs);
