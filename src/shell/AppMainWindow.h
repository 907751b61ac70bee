#pragma once
// The main window as the application object reaches it: its MDI client, its widget (the parent of
// the application's boxes), its table of command states and its list of hidden commands. The main
// frame (shell/ui/TVoraFrame) fills it in and tells the application while it lives.

#include "platform/WindowHandle.h"

#include <QString>

#include <vector>

class QWidget;
class voraClientWindow;

class AppMainWindow {
public:
  virtual ~AppMainWindow() = default;
  virtual voraClientWindow& GetClientWindow() = 0;
  virtual QWidget& Window() = 0;
  // The window's handle, the owner of the application's dialogs.
  virtual HWND Handle() = 0;
  virtual void SetCaption(const QString& caption) = 0;
  // The whole window is painted again.
  virtual void Repaint() = 0;
  // The command reaches the window after the events queued now, as a bar button's does.
  virtual void PostCommand(int command) = 0;
  // Every command's state is pushed to the bars again at the next enabling, which comes soon.
  virtual void MarkCommandStatesChanged() = 0;
  // Something changed that the commands' states may follow (a print began or ended, an automation
  // call ran): their enablers run once the events queued now are handled.
  virtual void EnableCommandsSoon() = 0;
  // The commands the bars and menus leave out of sight, handed to the toolbar library.
  virtual std::vector<int>& GetHiddenCommands() = 0;
  // The session is about to end: the main window saves what the next start restores. True: the
  // session may end.
  virtual bool SessionQueryEndProcedure() = 0;
};
