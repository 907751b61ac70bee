#pragma once
// The main frame as the design view reaches it: its design-window control bars (the text bar, the
// align bar and the database bar in their slots, and the variable bar) and its MDI client. The
// application shell installs it while its frame is the main window; without it (a test, an
// automation run) every command goes to the view, the text bar's buttons are up, and the client's
// commands and enablers go nowhere.

class QMenu;
class TCommandEnabler;
class TLabel;
class voraView;

class ViewMainFrame {
public:
  virtual ~ViewMainFrame() = default;

  // Offers a command to the control bars in slot order; true when one took it. The text bar takes
  // 301-315, 508 and 509, the database bar 503 and 506, the variable bar 402 and 403.
  virtual bool OfferCommand(int id) = 0;
  // Whether the text bar's bold, italic or underline button is down.
  virtual bool GetBoldState() const = 0;
  virtual bool GetItalicState() const = 0;
  virtual bool GetUnderlineState() const = 0;
  // Posts a command to the text bar (it runs when the event loop next turns).
  virtual void PostTextBarCommand(int id) = 0;
  // Each control bar forgets the view, which is going.
  virtual void ClearCurrentView(voraView& view) = 0;
  // Offers an enabler to the control bars in slot order (the database bar answers 503 and 506);
  // false when none took it.
  virtual bool OfferCommandEnable(TCommandEnabler& /*enabler*/) { return false; }
  // The variable bar edits the variable of the selected object: its window is made hidden first
  // when it has none, and its enabler of 402 runs once then.
  virtual void EditSelectedVariable() {}
  // The text bar's buttons follow the selection of the label's in-place rich-text editor.
  virtual void UpdateTextBar(TLabel& /*label*/) {}
  // Posts a close request to the main window (it runs when the event loop next turns).
  virtual void PostCloseRequest() {}
  // Each item of the menu (its command in the item's data) shows what the command's enabler says
  // now, as the items of the menu bar do: enabled, checked.
  virtual void UpdateMenu(QMenu& /*menu*/) {}

  // --- The MDI client ---
  // The client runs the command (printing, the client options).
  virtual void ClientCommand(int id) = 0;
  // The client sets the enabler.
  virtual void ClientCommandEnable(TCommandEnabler& enabler) = 0;
};

// The installed frame, or none. The caller keeps it alive while it is installed.
ViewMainFrame* InstalledMainFrame();
void InstallMainFrame(ViewMainFrame* frame);
