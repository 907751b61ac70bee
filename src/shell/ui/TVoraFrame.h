#pragma once
// TVoraFrame: the designer's main window. Around its MDI client (voraClientWindow) stand the menu
// bar and the four side bars of the toolbar library (top, left, right, bottom as dock areas) and
// the status bar. It loads the language module its menus, texts and hints come from, keeps the
// states of 99 commands and pushes them to the bars when one changed (EnableCommands), routes the
// commands the bars post to the active design view or to the application (the colour bar's colours
// and the barcode list's types to the active label's window), and is the design
// view's main frame (ViewMainFrame) and the application's main window (AppMainWindow).
//
// The program's accelerators are the frame's: their keys run commands through EvCommand with or
// without a label open, and the menus show them beside their items.
//
// Command enabling: after whatever may change a command's state (CommandEnablingSchedule: the
// user's input, activation, the clipboard, the label's selection and printer, a print, an
// automation call), never on a timer while nothing happens and never while errors are silent or in
// a silent run, each of the 99 commands is asked of its handler through a TExBarEnabler; when any
// state changed, all go to the bars (VoraBars.UpdateButtonStates). The control bars ask theirs then.
//
// Windows only: the OLE pads and their timer, the border space of in-place activation, the palette
// messages and the owner-drawn menu messages have nothing to do here.

#include "label/LabelBars.h"
#include "shell/AppMainWindow.h"
#include "shell/TExBarEnabler.h"
#include "view/ViewMainFrame.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>

class BarsMessage;
class CommandEnablingSchedule;
class QDockWidget;
class QMenu;
class TAlignControlBar;
class TDBControlBar;
class TModule;
class TTextControlBar;
class TVoraControlBar;
class TSideBarWindow;
class TVoraStatusBar;
class TVoraStatusBarWindow;
class SpoolerJobWatch;
class QMenu;
class VoraMenuBar;
class voraApp;
class voraClientWindow;

class TVoraFrame : public QMainWindow, public ViewMainFrame, public AppMainWindow, public LabelBars {
  Q_OBJECT
public:
  static constexpr int kCommandCount = 99;
  static const std::array<int, kCommandCount> kCommandIds;
  // Commands of the frame: reload the GUI settings; the command line is processed.
  static constexpr int CM_RELOADGUISETTINGS = 5000, CM_PROCESSCOMMANDLINE = 31980;
  static constexpr int CM_CASCADECHILDREN = 24361, CM_TILECHILDREN = 24362;
  // The commands the frame runs itself.
  static constexpr std::array<int, 3> kFrameCommands{CM_RELOADGUISETTINGS, CM_CASCADECHILDREN, CM_TILECHILDREN};
  // The layout of the menu bar and of the side bars in the language module.
  static constexpr int kMenuBarLayout = 32100;
  static constexpr std::array<int, 4> kSideBarLayouts{32110, 32111, 32112, 32113};
  // The clipboard format of label objects, kept in the preferences.
  static constexpr const char* kClipboardFormat = "VORA Label";
  // The hint kind of a tooltip.
  static constexpr int kTooltipHint = 2;

  // Loads the language module the preferences name (DeskTop.sLanguageModule); TXOwl("Error loading
  // language resources!") when it is missing.
  TVoraFrame(voraApp& application, const QString& title);
  ~TVoraFrame() override;

  const TModule& GetResModule() const { return *ResModule; }
  voraClientWindow& GetClientWindow() override { return *Client; }
  QWidget& Window() override { return *this; }
  HWND Handle() override { return static_cast<HWND>(winId()); }
  void SetCaption(const QString& caption) override { setWindowTitle(caption); }
  void Repaint() override { update(); }
  void PostCommand(int command) override;
  VoraMenuBar& GetMenuBar() const { return *Menus; }
  TSideBarWindow* GetSideBar(int side) const { return SideBars.at(static_cast<size_t>(side)); }
  TVoraStatusBarWindow& GetStatusBarWindow() const { return *StatusWindow; }
  const std::array<TExBarEnablerData, kCommandCount>& GetCommandStates() const { return CommandStates; }
  // The design window's control bars: text, align and database, in slot order.
  TTextControlBar& GetTextBar() const { return *TextBar; }
  TAlignControlBar& GetAlignBar() const { return *AlignBar; }
  TDBControlBar& GetDBBar() const { return *DBBar; }
  void MarkCommandStatesChanged() override;
  std::vector<int>& GetHiddenCommands() override { return HiddenCommands; }
  // Before the session ends: copies of the open labels and RestartManager.ini, which a start with
  // "/restartmanager" reads back (voraApp::SaveRestartCopies). The session may always end.
  bool SessionQueryEndProcedure() override;

  // Asks the frame's commands' enablers now; see above.
  void EnableCommands();
  // The frame's and the control bars' enablers run once the events queued now are handled.
  void EnableCommandsSoon() override;
  // While held, only EnableCommands calls set the states (tests that make every call).
  void HoldCommandEnabling(bool held);
  // Runs a command: the active design view first, then the application; false when no one took it.
  bool EvCommand(int id);
  // Asks the command's handler for its state: the frame's forwards, the active design view, then
  // the application.
  void EvCommandEnable(TCommandEnabler& enabler);
  // The hint text of a command: for the tooltip kind the part after the first line feed of the
  // module's text of the id; otherwise the part before it. Empty when the module has none.
  QString GetHintText(int id, int hintKind) const;
  void EvActivateApp(bool active);
  // A side bar's new thickness: width for the left and right, height for the top and bottom.
  void UpdateBarSize(const QSize& size, int side);
  void CmReloadGUISettings();

  // --- ViewMainFrame: the control bars ---
  bool OfferCommand(int id) override;
  bool GetBoldState() const override;
  bool GetItalicState() const override;
  bool GetUnderlineState() const override;
  void PostTextBarCommand(int id) override;
  void ClearCurrentView(voraView&) override;
  bool OfferCommandEnable(TCommandEnabler& enabler) override;
  void UpdateTextBar(TLabel& label) override;
  void EditSelectedVariable() override;
  // A menu about to open (the menu bar's, a design view's pop-up) shows what its commands' enablers
  // say now. A command no enabler answers is on when the frame or the application runs it.
  void UpdateMenu(QMenu& menu) override;

  // --- LabelBars: the label's selection and colour reach the bars ---
  void SelectionChanged(TLabel& label) override;
  void SetSelectedColor(TColor color, bool mixed) override;
  void NeedUpdate() override;
  void PostCloseRequest() override;
  void ClientCommand(int id) override;
  void ClientCommandEnable(TCommandEnabler& enabler) override;

protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void SetupWindow();
  void CreateControlBars();
  // The side bars and the client take their places at once when the window's layout changes.
  void PlaceWithoutAnimation();
  void CascadeChildren();
  static bool IsFrameCommand(int id);
  static bool IsApplicationCommand(int id);
  // The enablers the frame forwards to a control bar; false for other commands.
  bool ForwardToBars(TCommandEnabler& enabler);
  std::array<TVoraControlBar*, 3> ControlBars() const;
  voraView* ActiveDesignView() const;
  void ToActiveLabelWindow(const BarsMessage& message);

  voraApp& App;
  std::unique_ptr<TModule> ResModule;
  voraClientWindow* Client;
  std::unique_ptr<TVoraStatusBar> Status;
  TVoraStatusBarWindow* StatusWindow;
  // Follows the jobs the window's prints hand to CUPS queues; their ends show in the status bar.
  std::unique_ptr<SpoolerJobWatch> JobWatch;
  VoraMenuBar* Menus = nullptr;
  std::array<TSideBarWindow*, 4> SideBars{};
  TTextControlBar* TextBar = nullptr;
  TAlignControlBar* AlignBar = nullptr;
  TDBControlBar* DBBar = nullptr;
  std::array<TExBarEnablerData, kCommandCount> CommandStates{};
  CommandEnablingSchedule* Enabling = nullptr;
  std::vector<int> HiddenCommands;
};
