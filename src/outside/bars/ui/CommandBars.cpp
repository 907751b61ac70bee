/*
 * Builds a menu bar and tool bars from menu layouts of a module and keeps them in step with the
 * toolbar library. Both kinds of bar make their command items through a CommandActions, which
 * remembers the actions, listens to the library and copies its state onto them. A triggered item
 * only posts a message to the target; its look changes when the library next gives notice. The
 * menu bar has a second listener for its window and recent-file entries, which are made outside
 * CommandActions and compared as text before they are rebuilt.
 */
#include "outside/bars/ui/CommandBars.h"

#include "outside/bars/ToolbarLibrary.h"
#include "outside/bars/ui/BarPictures.h"
#include "outside/bars/ui/BarcodeList.h"
#include "outside/bars/ui/BarsMessage.h"
#include "outside/bars/ui/ColorBar.h"
#include "outside/bars/ui/TextBarLists.h"
#include "platform/TModule.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace {

// The recent files' entries show numbered like this, with at most this many characters.
constexpr int kRecentTextSize = 300;

// The item's text without its mnemonic and without the shortcut after its tab.
QString WithoutMnemonic(const QString& text) { return text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')); }

// The text bar's bold, italic and underline buttons set their style, or clear it (the command ten
// above) while they are down.
constexpr int kStyleCommands[] = {301, 302, 305};
// Added to a style's command to clear it: 301 becomes 311.
constexpr int kClearingOffset = 10;

// What the menu lists show: each window with whether it is the active one, then each recent file.
QStringList ListedEntries(const VBarsLibrary& library) {
  // The title goes in last, so a percent sign in it cannot be taken for a place marker. The active
  // flag is part of the text, so activating another window also counts as a change.
  QStringList entries;
  for (const VBarsLibrary::WindowEntry& entry : library.WindowList())
    entries << QStringLiteral("%1 %2 %3").arg(entry.window).arg(entry.window == library.ActiveChild() ? 1 : 0).arg(entry.title);
  // An empty entry parts the windows from the files.
  entries << QString();
  for (int index = 0; index < static_cast<int>(library.RecentFiles().size()); ++index) {
    QString name;
    library.GetMRUText(index, name, kRecentTextSize);
    entries << name;
  }
  return entries;
}

// Reads the library's state and not the action's, because Qt flips a checkable action's own check
// before it emits triggered. With 302 down in the library the result is 312; with it up, 302.
// Other commands pass unchanged.
int PostedCommand(int command) {
  const bool style = std::find(std::begin(kStyleCommands), std::end(kStyleCommands), command) != std::end(kStyleCommands);
  return style && ToolbarLibrary().StateOf(command).check == 1 ? command + kClearingOffset : command;
}

}  // namespace

// --- CommandActions ------------------------------------------------------------------------------

CommandActions::CommandActions(QObject* target, CommandHints hints)
    : TargetWindow(target), Hints(std::move(hints)), Listener(ToolbarLibrary().AddListener([this] { Update(); })) {}

// The listener calls Update on this object, so it must not outlive it.
CommandActions::~CommandActions() { ToolbarLibrary().RemoveListener(Listener); }

// The parent owns the action; this class only watches it. The command is kept as the action's
// data, where Update and the bars' searches find it. No state is set here, so a caller that makes
// actions runs Update afterwards or leaves them to the library's next notice.
QAction* CommandActions::Make(QObject* parent, const QString& text, int command) {
  auto* action = new QAction(text, parent);
  action->setData(command);
  action->setIcon(CommandPicture(command));
  const CommandHint hint = HintOf(command);
  action->setStatusTip(hint.status);
  // A menu's text may carry a shortcut, so without a hint "&Save\tCtrl+S" gives the tool tip
  // "Save".
  action->setToolTip(hint.tooltip.isEmpty() ? WithoutMnemonic(text) : hint.tooltip);
  // The command to post is worked out at each trigger, since the style's state may have changed
  // since the action was made.
  QObject::connect(action, &QAction::triggered, action, [this, command] {
    BarsMessage::Post(TargetWindow, BarsMessage::kCommand, static_cast<quintptr>(PostedCommand(command)));
  });
  Actions.emplace_back(action);
  return action;
}

void CommandActions::Update() {
  const VBarsLibrary& library = ToolbarLibrary();
  for (const QPointer<QAction>& action : Actions) {
    // The pointer turns null when the action's parent deletes it; such entries stay in the vector
    // and are passed over.
    if (!action)
      continue;
    const int command = action->data().toInt();
    const VBarsLibrary::ButtonState state = library.StateOf(command);
    action->setEnabled(state.enabled);
    // A check of 0 means the command has no check mark, 1 that it is checked; any other value
    // leaves it checkable but unchecked.
    action->setCheckable(state.check != 0);
    action->setChecked(state.check == 1);
    action->setVisible(!library.IsHidden(command));
  }
}

// --- VoraMenuBar ---------------------------------------------------------------------------------

VoraMenuBar::VoraMenuBar(const TModule& module, int menuId, QObject* target, CommandHints hints, QWidget* parent)
    : QMenuBar(parent), Actions(target, std::move(hints)) {
  // A layout that cannot be loaded gives an empty bar. Files and Windows then stay null, which
  // UpdateLists allows for.
  for (const TModule::MenuNode& item : module.LoadMenuTree(menuId).value_or(std::vector<TModule::MenuNode>{})) {
    if (!item.opened)
      continue;
    QMenu* menu = addMenu(item.text);
    Fill(*menu, item.items);
    if (item.command == kFileMenu)
      Files = menu;
    if (item.command == kWindowMenu)
      Windows = menu;
  }
  // The listener inside Actions was registered before any action existed, so the first state has
  // to be fetched here.
  Actions.Update();
  UpdateLists();
  Listener = ToolbarLibrary().AddListener([this] { UpdateLists(); });
}

VoraMenuBar::~VoraMenuBar() { ToolbarLibrary().RemoveListener(Listener); }

// Calls itself for sub-menus, to whatever depth the layout has. An item marked as opening a menu
// but without one loaded is left out.
void VoraMenuBar::Fill(QMenu& menu, const std::vector<TModule::MenuNode>& items) {
  for (const TModule::MenuNode& item : items) {
    if (item.command == 0) {
      menu.addSeparator();
    } else if (item.opensMenu) {
      if (item.opened)
        Fill(*menu.addMenu(item.text), item.items);
    } else {
      // A menu shows the command's shortcut after a tab, in its own column.
      const QKeySequence shortcut = Actions.HintOf(item.command).shortcut;
      const QString text = shortcut.isEmpty() ? item.text : item.text + QLatin1Char('\t') + shortcut.toString(QKeySequence::NativeText);
      menu.addAction(Actions.Make(&menu, text, item.command));
    }
  }
}

// The new action takes the library's state at the next Update.
QAction* VoraMenuBar::InsertItem(QMenu& menu, QAction* before, const QString& text, int command) {
  QAction* action = Actions.Make(&menu, text, command);
  menu.insertAction(before, action);
  return action;
}

// The search covers sub-menus too, as they are children further down. Entries that open a menu are
// skipped, and separators and list entries carry no data, so they read as command 0.
QMenu* VoraMenuBar::MenuOf(int command) const {
  for (QMenu* menu : findChildren<QMenu*>())
    for (const QAction* action : menu->actions())
      if (!action->menu() && action->data().toInt() == command)
        return menu;
  return nullptr;
}

// The window list follows the window menu's own items; the recent files stand before the file
// menu's last item, between separators.
void VoraMenuBar::UpdateLists() {
  const VBarsLibrary& library = ToolbarLibrary();
  // The library tells of every change of the bars (a button enabled after a save, for one): lists
  // that show their entries already are not made again.
  QStringList entries = ListedEntries(library);
  if (entries == Listed)
    return;
  Listed = std::move(entries);
  // Deleting an action takes it out of its menu; the separators are in this list as well and go
  // with the entries.
  for (QAction* action : ListActions)
    delete action;
  ListActions.clear();
  QObject* target = Actions.Target();
  if (Windows && !library.WindowList().empty()) {
    ListActions.push_back(Windows->addSeparator());
    int number = 1;
    for (const VBarsLibrary::WindowEntry& entry : library.WindowList()) {
      QAction* action = Windows->addAction(QStringLiteral("&%1 %2").arg(number++).arg(entry.title));
      action->setCheckable(true);
      action->setChecked(entry.window == library.ActiveChild());
      // Copied, because the entry is a reference into the library's list, which may have changed
      // by the time the action is triggered.
      const HWND window = entry.window;
      connect(action, &QAction::triggered, this,
              [target, window] { BarsMessage::Post(target, BarsMessage::kActivateChild, window); });
      ListActions.push_back(action);
    }
  }
  if (Files && !library.RecentFiles().empty() && !Files->actions().isEmpty()) {
    // Taken before anything is inserted: each file goes in front of this same item, which keeps
    // them in order. The menu must not be empty here, hence the test above.
    QAction* last = Files->actions().constLast();
    for (int index = 0; index < static_cast<int>(library.RecentFiles().size()); ++index) {
      QString name;
      library.GetMRUText(index, name, kRecentTextSize);
      auto* action = new QAction(QStringLiteral("&%1 %2").arg(index + 1).arg(name), Files);
      connect(action, &QAction::triggered, this, [target, index] {
        // The text counts from 1 but the message from 0: the entry shown as 1 posts index 0.
        BarsMessage::Post(target, BarsMessage::kRecentFile, static_cast<quintptr>(index));
      });
      Files->insertAction(last, action);
      ListActions.push_back(action);
    }
    ListActions.push_back(Files->insertSeparator(last));
  }
}

// --- VoraToolBar ---------------------------------------------------------------------------------

VoraToolBar::VoraToolBar(const TModule& module, int menuId, QObject* target, CommandHints hints, QWidget* parent)
    : QToolBar(parent), Actions(target, std::move(hints)) {
  // A button shows its picture (its words where it has none), the words as its tool tip.
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Unlike the menu bar, this reads a flat list of items. The lists, the colour bar and the
  // barcode list follow the library through listeners of their own, so only the plain buttons go
  // through Actions.
  for (const TModule::MenuItem& item : module.LoadMenu(menuId).value_or(std::vector<TModule::MenuItem>{})) {
    if (item.command == 0) {
      addSeparator();
    } else if (item.command == TextBarList::kFontCommand || item.command == TextBarList::kSizeCommand) {
      addWidget(new TextBarList(item.command == TextBarList::kFontCommand ? TextBarList::Fonts : TextBarList::Sizes, this));
    } else if (item.command == ColorBar::kItem) {
      auto* colors = new ColorBar(target, Actions.HintOf(item.command).tooltip, this);
      // The signal connected below reports later changes only, so the present orientation is
      // handed over here.
      colors->SetOrientation(orientation());
      connect(this, &QToolBar::orientationChanged, colors, &ColorBar::SetOrientation);
      addWidget(colors);
    } else if (item.command == BarcodeList::kItem) {
      addWidget(new BarcodeList(target, Actions.HintOf(item.command).tooltip, this));
    } else {
      addAction(Actions.Make(this, item.text, item.command));
    }
  }
  Actions.Update();
}

// Finds only the buttons made through Actions: the actions of the embedded lists and colour bar
// carry no command, so asking for 309, for example, gives null.
QWidget* VoraToolBar::ButtonOf(int command) const {
  for (QAction* action : actions())
    if (action->data().toInt() == command)
      return widgetForAction(action);
  return nullptr;
}
