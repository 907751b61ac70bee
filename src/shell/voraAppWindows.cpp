// The application's windows: a view for each document in the main window's MDI client, the help
// keys and context-help mode, the application's own commands and the recent-file list.
#include "shell/voraApp.h"

#include "core/ErrorHandler.h"
#include "core/Globals.h"
#include "core/HelpUtilities.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "outside/common/ui/THelpDialog.h"
#include "outside/common/ui/TWizzard.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/TCommandEnabler.h"
#include "platform/TXOwl.h"
#include "printing/ui/voraClientWindow.h"
#include "shell/AppMainWindow.h"
#include "shell/TVoraBars.h"
#include "storage/TStockDocument.h"
#include "storage/ui/TStockView.h"
#include "storage/voraDocument.h"
#include "view/voraChild.h"
#include "view/voraView.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace {

// The error of a recent file that is gone.
constexpr int kFileMissing = 32504;
// The name buffer of a recent-file entry.
constexpr int kRecentNameSize = 300;

// Hands every message of the program to the application before it is dispatched.
class AppMessageFilter : public QObject {
public:
  explicit AppMessageFilter(voraApp& app) : App(app) {}

protected:
  bool eventFilter(QObject* receiver, QEvent* event) override { return App.ProcessAppMsg(receiver, event); }

private:
  voraApp& App;
};

// A child window's close asks its view; an agreed close closes the document, which takes the window.
class ChildCloseFilter : public QObject {
public:
  static constexpr const char* kName = "ChildCloseFilter";

  ChildCloseFilter(voraChild& child, TDocument& document, voraDocManager& manager)
      : QObject(&child), Document(document), Manager(manager) {
    setObjectName(QLatin1String(kName));
  }
  // The filter of a child; null when it has none.
  static QObject* Of(const voraChild& child) { return child.findChild<QObject*>(QLatin1String(kName)); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close)
      return false;
    auto& child = static_cast<voraChild&>(*watched);
    voraView* view = child.GetDesignView();
    if (view && !view->CanClose()) {
      event->ignore();
      return true;
    }
    Manager.DeleteDoc(&Document);
    return false;
  }

private:
  TDocument& Document;
  voraDocManager& Manager;
};

}  // namespace

void voraApp::BeginBusy() {
  ++BusyCount;
  if (MainWindow)
    MainWindow->EnableCommandsSoon();
}

void voraApp::EndBusy() {
  BusyCount = BusyCount > 0 ? BusyCount - 1 : 0;
  if (MainWindow)
    MainWindow->EnableCommandsSoon();
}

void voraApp::SetMainWindow(AppMainWindow* window) {
  MainWindow = window;
  DocManager.SetViews(window ? this : nullptr);
  if (window && !MessageFilter) {
    MessageFilter = std::make_unique<AppMessageFilter>(*this);
    if (QCoreApplication* loop = QCoreApplication::instance())
      loop->installEventFilter(MessageFilter.get());
  } else if (!window) {
    MessageFilter.reset();
  }
}

// --- Views ---------------------------------------------------------------------------------------

voraChild* voraApp::NewChild(TDocument& document, QWidget* view, bool maximised) {
  auto* child = new voraChild(MainWindow->GetClientWindow(), document.GetTitle());
  WriteLog("...set icon\r\n");
  WriteLog("...child create\r\n");
  WriteLog("...child show max\r\n");
  if (maximised) {
    child->showMaximized();
  } else {
    // Beside the others a window opens at two thirds of the workspace, room enough to work in.
    child->resize(MainWindow->GetClientWindow().viewport()->size() * 2 / 3);
    child->show();
  }
  VoraBars.SetActiveMDIChild(child->GetFrameHandle());
  VoraBars.AddWindowMenu(child->GetFrameHandle(), document.GetTitle());
  WriteLog("...child set client window\r\n");
  child->SetClientWindow(view);
  view->setEnabled(true);
  Children[&document] = child;
  child->installEventFilter(new ChildCloseFilter(*child, document, DocManager));
  return child;
}

void voraApp::EvNewView(TDocument& document) {
  WriteLog("...EvNewView BEGIN\r\n");
  SetProgressValue(80);
  if (!MainWindow)
    return;
  voraClientWindow& client = MainWindow->GetClientWindow();
  WriteLog("...mdiClient created\r\n");
  // Without an active window (the last one closed) the new one is maximised as the first is.
  const QMdiSubWindow* active = client.GetActiveChild();
  const bool maximised = !active || active->isMaximized();
  ++ChildCount;
  if (!document.GetDocPath().isEmpty())
    WriteLog("...get doc path\r\n");
  auto* labelDocument = dynamic_cast<voraDocument*>(&document);
  auto* stock = dynamic_cast<TStockDocument*>(&document);
  voraView* view = nullptr;
  voraChild* child = nullptr;
  TLabel* label = labelDocument ? labelDocument->GetLabel() : stock ? stock->GetLabel() : nullptr;
  if (labelDocument) {
    view = new voraView(*labelDocument);
    view->PreventClose(true);
    WriteLog("...Label\r\n");
    WriteLog("...new child\r\n");
    child = NewChild(document, view, maximised);
  } else if (stock) {
    WriteLog("...Stock\r\n");
    child = NewChild(document, new TStockView(*stock), maximised);
  }
  if (child && label) {
    WriteLog("...view set child\r\n");
    WriteLog("...child set label\r\n");
    child->SetLabel(label);
    WriteLog("...child update children\r\n");
    child->UpdateChildren(true);
    WriteLog("...mdiactivate\r\n");
    client.setActiveSubWindow(child);
    try {
      WriteLog("...before change printer\r\n");
      label->ChangePrinter(true, false, false);
      WriteLog("...after change printer\r\n");
    } catch (const TXOwl& error) {
      if (view)
        view->PreventClose(false);
      WriteLog("...change printer failed\r\n");
      label->SetBadPrinter();
      ErrorHandler(error.Code(), 0);
      Children.erase(&document);
      child->removeEventFilter(ChildCloseFilter::Of(*child));
      delete child;
      --ChildCount;
      HideProgress();
      return;
    }
    SetProgressValue(90);
    WriteLog("...recheck elements\r\n");
    label->RecheckElements();
    WriteLog("...set unit\r\n");
    if (view)
      view->SetUnit(voraView::kLabelUnit);
    WriteLog("...child setup unit\r\n");
    child->SetupUnit(label->GetUnit());
    label->ShowPrinter();
    label->ShowForm();
    label->ShowInfo(false);
    WriteLog("...file label setup\r\n");
    // A new label opens its set-up, unless Shift is held.
    if (view && document.GetDocPath().isEmpty()) {
      if (KeyState::IsShiftHeld())
        label->ClearFirstSetup();
      else
        QMetaObject::invokeMethod(view, [view] { view->EvCommand(voraView::CmFileLabelSetupId); }, Qt::QueuedConnection);
    }
    if (view)
      view->PreventClose(false);
  }
  HideProgress();
  WriteLog("...Progress hidden\r\n");
  WriteLog("...EvNewView END\r\n");
}

voraChild* voraApp::ChildOf(const TDocument& document) const {
  const auto found = Children.find(&document);
  return found == Children.end() ? nullptr : found->second;
}

TDocument* voraApp::ActiveDocument() const {
  if (!MainWindow)
    return nullptr;
  const QMdiSubWindow* active = MainWindow->GetClientWindow().GetActiveChild();
  const auto found = std::find_if(Children.begin(), Children.end(),
                                  [active](const auto& each) { return each.second == active; });
  return found == Children.end() ? nullptr : found->first;
}

void voraApp::DocTitleChanged(TDocument& document) {
  if (voraChild* child = ChildOf(document); child && child->GetDesignView())
    child->GetDesignView()->SetDocTitle(document.GetTitle());
}

void voraApp::BringForward(TDocument& document) {
  voraChild* child = ChildOf(document);
  if (!child || !MainWindow)
    return;
  if (child->isMinimized())
    child->showNormal();
  MainWindow->GetClientWindow().setActiveSubWindow(child);
}

// The job binding goes with the job document's own window, titled or not.
void voraApp::EvCloseView(TDocument& document) {
  voraChild* child = ChildOf(document);
  if (!child)
    return;
  Children.erase(&document);
  ChildCount = std::max(ChildCount - 1, 0);
  if (JobDocument == &document) {
    JobDocument = nullptr;
    bJobDocumentOwned = false;
  }
  VoraBars.RemoveWindowMenu(child->GetFrameHandle());
  if (QObject* filter = ChildCloseFilter::Of(*child))
    child->removeEventFilter(filter);
  // The view goes before its document; the child may be inside its own close.
  const bool maximised = child->isMaximized();
  delete child->SetClientWindow(nullptr);
  child->close();
  child->deleteLater();
  // The windows left stay in view: maximised as the closed one was, else at their size. A window
  // closed before and not yet deleted is still in the client's list, its label gone: it is passed by.
  if (!MainWindow)
    return;
  MainWindow->GetClientWindow().ForEachChild([this, maximised](QMdiSubWindow& left) {
    const bool open =
        std::any_of(Children.begin(), Children.end(), [&left](const auto& each) { return each.second == &left; });
    if (!open)
      return;
    if (maximised)
      left.showMaximized();
    else if (left.isMinimized())
      left.showNormal();
  });
}

void voraApp::SetJobDocument(TDocument* document, bool owned) {
  JobDocument = document;
  bJobDocumentOwned = document && owned;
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
  if (event->type() != QEvent::KeyPress)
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
  MessageBox(0, ResourceText(kAboutDialog), QStringLiteral("tandrel"), MB_OK);
}

// --- Commands ------------------------------------------------------------------------------------

namespace {

constexpr voraApp::AppCommand kAppCommands[] = {
    {voraDocManager::CM_FILENEW, &voraApp::CmFileNew},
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

void voraApp::CmFileOpen() { DocManager.CmFileOpen(); }

void voraApp::CmFileSave() { DocManager.CmFileSave(); }

void voraApp::CmFileSaveAs() { DocManager.CmFileSaveAs(); }

void voraApp::CmFileClose() {
  if (voraChild* child = DocManager.GetCurrentDoc() ? ChildOf(*DocManager.GetCurrentDoc()) : nullptr)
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
    if (voraChild* child = ChildOf(*open); child && MainWindow) {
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
