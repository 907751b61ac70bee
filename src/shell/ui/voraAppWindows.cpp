// The application's windows: the main window's document windows and the message filter, the help
// keys and context-help mode, the application's own commands, the recent-file list and the help
// menu's additions.
#include "shell/voraApp.h"

#include "core/ErrorHandler.h"
#include "core/HelpUtilities.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "dialogs/ui/voraAboutDlg.h"
#include "outside/common/ui/THelpDialog.h"
#include "outside/common/ui/TWizzard.h"
#include "outside/bars/ui/CommandBars.h"
#include "platform/TCommandEnabler.h"
#include "platform/TXOwl.h"
#include "printing/ui/voraClientWindow.h"
#include "shell/AppMainWindow.h"
#include "shell/ui/ViewSideBars.h"
#include "shell/ui/voraChildWindows.h"
#include "shell/TVoraBars.h"
#include "storage/voraDocument.h"
#include "view/voraChild.h"
#include "view/ViewToolbars.h"
#include "view/voraView.h"

#include <QApplication>
#include <QFileInfo>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace {

// The error of a recent file that is gone.
constexpr int kFileMissing = 32504;
// The name buffer of a recent-file entry.
constexpr int kRecentNameSize = 300;
// The help menu item's text is read up to this many characters.
constexpr int kMenuTextSize = 64;

// Hands every message of the program to the application before it is dispatched.
class AppMessageFilter : public QObject {
public:
  explicit AppMessageFilter(voraApp& app) : App(app) {}

protected:
  bool eventFilter(QObject* receiver, QEvent* event) override { return App.ProcessAppMsg(receiver, event); }

private:
  voraApp& App;
};

// The side bars as the design views reach them.
ViewSideBars ViewSideBarsOfApp(VoraBars);

}  // namespace

void voraApp::SetMainWindow(AppMainWindow* window) {
  MainWindow = window;
  ChildWindows = window ? std::make_unique<voraChildWindows>(*window, DocManager) : nullptr;
  DocManager.SetViews(window ? this : nullptr);
  // The design views reach the side bars while the main window lives (the frame's end lets go).
  if (window)
    InstallToolbars(&ViewSideBarsOfApp);
  if (window && !MessageFilter) {
    MessageFilter = std::make_unique<AppMessageFilter>(*this);
    if (QCoreApplication* loop = QCoreApplication::instance())
      loop->installEventFilter(MessageFilter.get());
  } else if (!window) {
    MessageFilter.reset();
  }
}

long voraApp::EvSideBarMDIActivate(HWND child, long) {
  if (!MainWindow)
    return 0;
  voraClientWindow& client = MainWindow->GetClientWindow();
  client.ForEachChild([&client, child](QMdiSubWindow& each) {
    if (auto* frame = qobject_cast<voraChild*>(&each); frame && frame->GetFrameHandle() == child)
      client.setActiveSubWindow(frame);
  });
  return 0;
}

// --- Help keys -----------------------------------------------------------------------------------

void voraApp::ShowHelp(unsigned command, quintptr data) { bHelpOpened = CallHelp(0, command, data); }

bool voraApp::HelpInsteadOfCommand(int id) {
  if (!bContextHelp && !tfF1Pressed)
    return false;
  if (MainWindow)
    MainWindow->MarkCommandStatesChanged();
  if (bContextHelp)
    QApplication::restoreOverrideCursor();
  bContextHelp = false;
  if (id == kHelpContentsCommand)
    ShowHelp(HELP_FINDER, 0);
  else
    ShowHelp(HELP_CONTEXT, static_cast<quintptr>(id));
  tfF1Pressed = false;
  return true;
}

namespace {

// A dialog or wizard that answers F1 with its own help topic; a help dialog of topic 0 has none.
bool HasOwnHelp(const QWidget* window) {
  if (const auto* dialog = qobject_cast<const THelpDialog*>(window))
    return dialog->GetHelpTopic() != 0;
  return qobject_cast<const TWizzard*>(window) != nullptr;
}

}  // namespace

// Context-help mode shows its cursor over every window until a command or Escape ends it. F1 on a
// highlighted menu item chooses the item in help mode, so its command shows its help; a grey
// command cannot be chosen and shows its help at once, and an item of no command of its own (a
// sub-menu, a recent file, a window) shows the contents instead of acting. F1 in a dialog or wizard
// with help of its own shows its topic.
bool voraApp::ProcessAppMsg(QObject* receiver, QEvent* event) {
  // A key reaches the window system's window first and then the widget it is for (the menu open,
  // the focus widget): it is taken there, where the highlighted menu item is known.
  if (event->type() != QEvent::KeyPress || !receiver->isWidgetType())
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_F1 && !key->modifiers() && HasOwnHelp(QApplication::activeModalWidget()))
    return false;
  if (key->key() == Qt::Key_F1) {
    if (auto* menu = qobject_cast<QMenu*>(receiver); menu && menu->activeAction()) {
      QAction* item = menu->activeAction();
      const int command = item->menu() ? 0 : item->data().toInt();
      // The menu and the menus it opened from close, as when an item is chosen.
      for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        popup = next == popup ? nullptr : next;
      }
      tfF1Pressed = command != 0;
      if (command != 0 && item->isEnabled())
        item->trigger();
      else if (command != 0)
        HelpInsteadOfCommand(command);
      else
        ShowHelp(HELP_FINDER, 0);
    } else if (key->modifiers() & Qt::ShiftModifier) {
      if (!bContextHelp)
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
      bContextHelp = true;
    } else {
      ShowHelp(HELP_FINDER, 0);
      tfF1Pressed = false;
    }
    return true;
  }
  if (key->key() == Qt::Key_Escape && bContextHelp) {
    QApplication::restoreOverrideCursor();
    bContextHelp = false;
    tfF1Pressed = false;
    return true;
  }
  return false;
}

void voraApp::CmHelpContents() { ShowHelp(HELP_FINDER, 0); }

void voraApp::CmHelpAbout() {
  if (tfF1Pressed) {
    tfF1Pressed = false;
    ShowHelp(HELP_CONTEXT, kHelpAboutCommand);
    return;
  }
  voraAboutDlg about(MainWindow ? &MainWindow->Window() : nullptr, DeskTop.sLocalSystemDir);
  about.exec();
}

// --- Commands ------------------------------------------------------------------------------------

namespace {

constexpr voraApp::AppCommand kAppCommands[] = {
    {voraDocManager::CM_FILENEW, &voraApp::CmFileNew},
    {voraDocManager::CM_FILENEWSTOCK, &voraApp::CmFileNewStock},
    {voraDocManager::CM_FILEOPEN, &voraApp::CmFileOpen},
    {voraDocManager::CM_FILESAVE, &voraApp::CmFileSave},
    {voraDocManager::CM_FILESAVEAS, &voraApp::CmFileSaveAs},
    {voraDocManager::CM_FILECLOSE, &voraApp::CmFileClose},
    {voraApp::kHelpContentsCommand, &voraApp::CmHelpContents},
    {voraApp::kHelpUsingCommand, &voraApp::CmHelpContents},
    {voraApp::kHelpAboutCommand, &voraApp::CmHelpAbout},
    {voraApp::kProcessCommandLine, &voraApp::ProcessCommandLine},
    {voraApp::CM_AUTOMATICPRINT, &voraApp::CmAutomaticPrint},
    {voraApp::CM_AUTOSIMULATE, &voraApp::CmAutoSimulate},
    {voraApp::kExitCommand, &voraApp::CmExit},
    {voraApp::kManageStocksCommand, &voraApp::CmManageStocks},
    {voraApp::kAlgosCommand, &voraApp::CmAlgos},
    {voraApp::kFileSendCommand, &voraApp::CmFileSend},
    {voraApp::kUpgradeLinkCommand, &voraApp::CmUpgradeLink},
    {voraApp::kImportCommand, &voraApp::CmImport},
    {voraApp::kBatchImportCommand, &voraApp::CmBatchImport},
    {voraApp::kClearPrinterCacheCommand, &voraApp::CmTransClearPrinterCache},
    {voraApp::kNewFromTemplateCommand, &voraApp::CmNewFromTemplate},
};

}  // namespace

std::span<const voraApp::AppCommand> voraApp::Commands() { return kAppCommands; }

bool voraApp::EvCommand(int id) {
  const auto found = std::find_if(std::begin(kAppCommands), std::end(kAppCommands),
                                  [id](const AppCommand& command) { return command.id == id; });
  if (found == std::end(kAppCommands))
    return EvMenuCommand(id);
  (this->*found->handler)();
  return true;
}

void voraApp::CmFileNew() { DocManager.CmFileNew(); }

void voraApp::CmFileNewStock() { DocManager.CmFileNewStock(); }

void voraApp::CmFileOpen() { DocManager.CmFileOpen(); }

void voraApp::CmFileSave() { DocManager.CmFileSave(); }

void voraApp::CmFileSaveAs() { DocManager.CmFileSaveAs(); }

void voraApp::CmFileClose() {
  TDocument* current = DocManager.GetCurrentDoc();
  if (voraChild* child = current && ChildWindows ? ChildWindows->ChildOf(*current) : nullptr)
    child->close();
  else
    DocManager.CmFileClose();
}

void voraApp::CmExit() {
  if (MainWindow)
    MainWindow->Window().close();
}

void voraApp::CommandEnable(TCommandEnabler& enabler) {
  switch (enabler.GetId()) {
    case voraDocManager::CM_FILENEW:
    case voraDocManager::CM_FILENEWSTOCK:
    case voraDocManager::CM_FILEOPEN:
      enabler.Enable(DocManager.CeFileNew());
      break;
    case voraDocManager::CM_FILESAVE:
      enabler.Enable(DocManager.CeFileSave());
      break;
    case voraDocManager::CM_FILESAVEAS:
      enabler.Enable(DocManager.CeFileSaveAs());
      break;
    case voraDocManager::CM_FILECLOSE:
      enabler.Enable(DocManager.GetCurrentDoc() != nullptr && BusyCount == 0);
      break;
    case kHelpContentsCommand:
    case CM_AUTOSIMULATE:
      enabler.Enable(true);
      break;
    case CM_AUTOMATICPRINT:
      enabler.Enable(CeAutomaticPrint());
      break;
    default:
      MenuCommandEnable(enabler);
      break;
  }
}

bool voraApp::IsObjectCommand(int id) {
  constexpr std::pair<int, int> kRanges[] = {{201, 210}, {213, 214}, {220, 220}, {107, 108},
                                             {120, 121}, {413, 422}, {430, 431}};
  return std::any_of(std::begin(kRanges), std::end(kRanges),
                     [id](const auto& range) { return id >= range.first && id <= range.second; });
}

void voraApp::CeObjectEnable(TCommandEnabler& enabler, voraView* activeView) {
  if (!activeView)
    enabler.Enable(false);
  else
    activeView->CommandEnable(enabler);
}

// --- Recent files --------------------------------------------------------------------------------

long voraApp::CmRecentFile(unsigned wParam, long) {
  WriteLog("...CmRecentFile BEGIN\r\n");
  QString name;
  if (VoraBars.GetMRUText(static_cast<int>(wParam), name, kRecentNameSize) != 0 || name.isEmpty()) {
    WriteLog("...CmRecentFile END\r\n");
    return 0;
  }
  const QByteArray logName = name.toLocal8Bit();
  if (TDocument* open = DocManager.FindDocument(name)) {
    if (voraChild* child = ChildWindows ? ChildWindows->ChildOf(*open) : nullptr; child && MainWindow) {
      WriteLog("....Document already opened, activating view.\r\n");
      MainWindow->GetClientWindow().setActiveSubWindow(child);
    }
    WriteLog("...CmRecentFile END\r\n");
    return 0;
  }
  if (!QFileInfo::exists(name)) {
    WriteLog("....Function >> access(\"%s\",0) << failed to find specified file.\r\n", logName.constData());
    ErrorHandler(kFileMissing, 0);
    VoraBars.RemoveMRUItem(name);
    WriteLog("...CmRecentFile END\r\n");
    return 0;
  }
  // Whether this user may write the file, as the file system answers.
  const bool readOnly = IsReadOnlyForUser(name);
  WriteLog(readOnly ? "....bReadOnly = true\r\n" : "....bReadOnly = false\r\n");
  if (readOnly)
    DocManager.SetReadOnlyOpen(true);
  try {
    if (TDocTemplate* tpl = DocManager.MatchTemplate(name)) {
      WriteLog("....Trying >> CreateDoc() <<\r\n");
      TDocument* document = DocManager.CreateDoc(tpl, name, 0);
      if (auto* label = dynamic_cast<voraDocument*>(document))
        label->SetWebPath(TVoraContents(name));
      WriteLog("....CreateDoc() OK\r\n");
    }
  } catch (const TXOwl& error) {
    WriteLog("....EXCEPTION - ResId = %d\r\n", error.Code());
    ErrorHandler(error.Code(), 0);
    VoraBars.RemoveMRUItem(name);
  }
  DocManager.SetReadOnlyOpen(false);
  WriteLog("...CmRecentFile END\r\n");
  return 0;
}

// --- The help menu -------------------------------------------------------------------------------

void voraApp::PreProcessMenu(VoraMenuBar& menuBar) {
  const QList<QAction*> menus = menuBar.actions();
  QMenu* help = menus.isEmpty() ? nullptr : menus.last()->menu();
  if (!help)
    return;
  const auto itemOf = [help](int command) -> QAction* {
    for (QAction* action : help->actions())
      if (action->data().toInt() == command && !action->isSeparator())
        return action;
    return nullptr;
  };
  if (QAction* item = itemOf(kHelpOnTheWebItem)) {
    const QString text = item->text().left(kMenuTextSize);
    if (!text.startsWith(QLatin1String(kProductName)))
      item->setText(QStringLiteral("%1 %2").arg(QLatin1String(kProductName), text));
  }
  if (DeskTop.bOEM && !DeskTop.sOEMUpgradeText.isEmpty() && !DeskTop.sOEMUpgradeURLLink.isEmpty() &&
      !itemOf(kUpgradeLinkCommand) && !help->actions().isEmpty())
    menuBar.InsertItem(*help, help->actions().last(), DeskTop.sOEMUpgradeText, kUpgradeLinkCommand);
}
