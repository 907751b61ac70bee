#pragma once
// The toolbar library's windows: the menu bar and the tool bars, laid out by menus of the language
// module (a menu item whose command is the number of another menu opens that menu as a sub-menu).
// Each item posts its command to the target window (BarsMessage), shows the command's picture
// (BarPictures; a bar's button shows its words as tool tip) and the state the library keeps for
// its command: enabled, checked, hidden. A bar's layout places the text bar's font and size lists,
// the colour bar and the barcode list by their items. The menu bar's window menu lists the library's
// open windows, the active one checked, and its file menu the recent files before its last item.

#include "platform/TModule.h"

#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

#include <functional>
#include <vector>

class QAction;
class QMenu;

// The hint of a command: its status-bar text, its tooltip and the shortcut a menu shows beside it
// (the keys themselves are the program's accelerators, not the menu's).
struct CommandHint {
  QString status;
  QString tooltip;
  QKeySequence shortcut{};
};
using CommandHints = std::function<CommandHint(int command)>;

// The actions of one bar and their upkeep from the library's state.
class CommandActions {
public:
  CommandActions(QObject* target, CommandHints hints);
  ~CommandActions();
  CommandActions(const CommandActions&) = delete;
  CommandActions& operator=(const CommandActions&) = delete;

  // An action that posts the command to the target.
  QAction* Make(QObject* parent, const QString& text, int command);
  CommandHint HintOf(int command) const { return Hints ? Hints(command) : CommandHint{}; }
  // Every action takes the library's state of its command.
  void Update();
  QObject* Target() const { return TargetWindow; }

private:
  QPointer<QObject> TargetWindow;
  CommandHints Hints;
  std::vector<QPointer<QAction>> Actions;
  int Listener = 0;
};

class VoraMenuBar : public QMenuBar {
  Q_OBJECT
public:
  // The menus of the layout that take the recent files and the window list.
  static constexpr int kFileMenu = 32101;
  static constexpr int kWindowMenu = 32107;

  // The layout is the module's menu menuId: its items open the menus of the menu bar.
  VoraMenuBar(const TModule& module, int menuId, QObject* target, CommandHints hints, QWidget* parent = nullptr);
  ~VoraMenuBar() override;

  // The menu of the menu bar that holds the command; null when none does.
  QMenu* MenuOf(int command) const;
  QMenu* WindowMenu() const { return Windows; }
  // A new item of menu before the action (at the end when null) that posts the command.
  QAction* InsertItem(QMenu& menu, QAction* before, const QString& text, int command);
  QMenu* FileMenu() const { return Files; }

private:
  void Fill(QMenu& menu, const std::vector<TModule::MenuNode>& items);
  void UpdateLists();

  CommandActions Actions;
  QMenu* Windows = nullptr;
  QMenu* Files = nullptr;
  // The actions of the lists, rebuilt when what they list changes, and the entries they list.
  std::vector<QAction*> ListActions;
  QStringList Listed;
  int Listener = 0;
};

class VoraToolBar : public QToolBar {
  Q_OBJECT
public:
  VoraToolBar(const TModule& module, int menuId, QObject* target, CommandHints hints, QWidget* parent = nullptr);

  // The button of the command; null when the bar has none.
  QWidget* ButtonOf(int command) const;

private:
  CommandActions Actions;
};
