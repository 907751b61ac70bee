#pragma once
// The main window as the application object reaches it: its MDI client, its widget (the parent of
// the application's boxes) and its table of command states. The main frame (shell/ui/TVoraFrame)
// fills it in and tells the application while it lives.

class QWidget;
class voraClientWindow;

class AppMainWindow {
public:
  virtual ~AppMainWindow() = default;
  virtual voraClientWindow& GetClientWindow() = 0;
  virtual QWidget& Window() = 0;
  // Every command's state is pushed to the bars again at the next idle enabling.
  virtual void MarkCommandStatesChanged() = 0;
};
