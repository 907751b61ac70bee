#include "shell/ui/TVoraFrame.h"

#include "core/ProgramMode.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "dialogs/TVarDialog.h"
#include "dialogs/TVoraStatusBar.h"
#include "dialogs/ui/TVoraStatusBarWindow.h"
#include "outside/barcode/Symbologies.h"
#include "outside/bars/ui/BarsMessage.h"
#include "outside/bars/ui/CommandBars.h"
#include "platform/SpoolerJobWatch.h"
#include "platform/TModule.h"
#include "platform/TXOwl.h"
#include "printing/ClientResponseTable.h"
#include "printing/ui/voraClientWindow.h"
#include "shell/TVoraBars.h"
#include "shell/ui/CommandEnablingSchedule.h"
#include "shell/ui/TAlignControlBar.h"
#include "shell/ui/TDBControlBar.h"
#include "shell/ui/TSideBarWindow.h"
#include "shell/ui/TTextControlBar.h"
#include "shell/voraApp.h"
#include "view/voraChild.h"
#include "view/ViewAccelerators.h"
#include "view/ViewResponseTable.h"
#include "view/ViewToolbars.h"
#include "view/voraView.h"
#include "wizards/DatabaseDefiner.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProxyStyle>

#include <algorithm>
#include <span>

namespace {

// The application's style, less the animation with which the main window moves its side bars and
// client to their places: every layout of a resize would start an animation of no length for each.
class StillLayoutStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override {
    return hint == SH_Widget_Animation_Duration ? 0 : QProxyStyle::styleHint(hint, option, widget, data);
  }
};

constexpr const char* kModuleMissing = "Error loading language resources!";

std::unique_ptr<TModule> LoadFrameModule() {
  std::optional<TModule> module = TModule::LoadLanguageModule(DeskTop.sLanguageModule);
  if (!module)
    throw TXOwl(QString::fromLatin1(kModuleMissing));
  return std::make_unique<TModule>(std::move(*module));
}

}  // namespace

const std::array<int, TVoraFrame::kCommandCount> TVoraFrame::kCommandIds{
    24331, 24332, 24333, 24334, 24339, 24322, 24323, 24324, 24321, 24329, 2001, 24311, 24312, 24313, 24314,
    24392, 748,   24325, 715,   714,   713,   712,   711,   710,   709,   708,  707,   601,   742,   103,
    104,   114,   702,   703,   719,   116,   115,   117,   165,   166,   24337, 24338, 24340, 24342, 706,
    178,   113,   122,   123,   808,   809,   812,   813,   650,   201,   204,  203,   202,   218,   206,
    220,   207,   205,   214,   301,   106,   133,   413,   414,   415,   416,  423,   424,   425,   426,
    435,   434,   436,   437,   417,   418,   419,   420,   429,   170,   171,  172,   173,   174,   175,
    177,   176,   147,   130,   430,   431,   718,   219,   820};

TVoraFrame::TVoraFrame(voraApp& application, const QString& title)
    : App(application), ResModule(LoadFrameModule()), Client(new voraClientWindow(this)),
      Status(std::make_unique<TVoraStatusBar>()), StatusWindow(new TVoraStatusBarWindow(*Status, this)),
      JobWatch(std::make_unique<SpoolerJobWatch>([this](const SpoolerJobWatch::Report& report) { Status->SetNotice(report.text); })) {
  setWindowTitle(title);
  setCentralWidget(Client);
  setStatusBar(StatusWindow);
  for (size_t i = 0; i < CommandStates.size(); ++i)
    CommandStates[i] = TExBarEnablerData{kCommandIds[i], 0, 0, 1};
  StatusBar = Status.get();
  // Double clicks on the status bar's panes arrive as commands, as the bars' buttons do.
  Status->SetCommandPoster([this](int command) { PostCommand(command); });
  InstallMainFrame(this);
  App.SetMainWindow(this);
  SetupWindow();
  CreateControlBars();
  InstallLabelBars(this);
  InstallDatabaseDefiner([this](HWND owner, TLabel& label) { DBBar->DefineDatabase(owner, label); });
  PlaceWithoutAnimation();
}

// The style is the frame's child made after the widgets it serves, so it goes after them.
void TVoraFrame::PlaceWithoutAnimation() {
  auto* style = new StillLayoutStyle();
  style->setParent(this);
  Client->setStyle(style);
  for (TSideBarWindow* bar : SideBars)
    if (bar)
      bar->setStyle(style);
}

bool TVoraFrame::SessionQueryEndProcedure() {
  App.SaveRestartCopies();
  return true;
}

// The label windows and the status bar go while the frame's members they use are still there.
TVoraFrame::~TVoraFrame() {
  if (InstalledLabelBars() == this)
    InstallLabelBars(nullptr);
  InstallDatabaseDefiner({});
  App.SetMainWindow(nullptr);
  App.GetPrintClient()->SetPrintViews(nullptr);
  delete Client;
  delete StatusWindow;
  InstallToolbars(nullptr);
  if (InstalledMainFrame() == this)
    InstallMainFrame(nullptr);
  if (StatusBar == Status.get())
    StatusBar = nullptr;
}

void TVoraFrame::SetupWindow() {
  const CommandHints hints = [this](int command) {
    return CommandHint{GetHintText(command, 0), GetHintText(command, kTooltipHint), ViewAccelerators::ShortcutOf(command)};
  };
  Menus = new VoraMenuBar(*ResModule, kMenuBarLayout, this, hints, this);
  setMenuBar(Menus);
  App.PreProcessMenu(*Menus);
  for (QMenu* menu : Menus->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(*menu); });
  // The shortcut keys run their commands with or without a label open.
  ViewAccelerators::Install(*this, [this](int command) { EvCommand(command); }, Qt::WindowShortcut);
  // An automation start has no side bars.
  if (!bRealAutomation) {
    for (const auto side : {TSideBarWindow::Top, TSideBarWindow::Left, TSideBarWindow::Bottom, TSideBarWindow::Right}) {
      auto* bar = new TSideBarWindow(*this, side);
      SideBars[side] = bar;
      bar->CreateBar();
      addDockWidget(bar->Area(), bar);
      // A side the layout gives no buttons stays out of sight.
      bar->setVisible(!bar->GetBar()->actions().isEmpty());
    }
  }
  DeskTop.ClipboardFormat = QString::fromLatin1(kClipboardFormat);
  App.GetPrintClient()->SetPrintViews(Client);
  BarsMessage::Post(this, BarsMessage::kCommand, CM_PROCESSCOMMANDLINE);
  const auto enableAll = [this] {
    EnableCommands();
    for (TVoraControlBar* bar : ControlBars())
      bar->EnableCommands();
  };
  Enabling = new CommandEnablingSchedule(this, enableAll);
  // A label's window that becomes active is the bars' at once: what the user does next (a text
  // placed, a wizard's Define database) meets the bars set for that label.
  connect(Client, &QMdiArea::subWindowActivated, Enabling, &CommandEnablingSchedule::Now);
}

// The bars are windows of the frame that the library posts their commands to.
void TVoraFrame::CreateControlBars() {
  TextBar = new TTextControlBar(*this);
  AlignBar = new TAlignControlBar(*this);
  DBBar = new TDBControlBar(*this);
  VoraBars.TextBarSetTarget(reinterpret_cast<HWND>(static_cast<QObject*>(TextBar)));
  // The barcode list offers every symbology of the barcode engine.
  std::vector<VBarsLibrary::BarcodeDescription> barcodes;
  for (const SymbologyInfo* symbology = Symbologies::begin(); symbology != Symbologies::end(); ++symbology)
    barcodes.push_back({symbology->code, QString::fromLatin1(symbology->name), symbology->twoDimensional});
  VoraBars.UpdateBarcodeList(barcodes.data(), static_cast<int>(barcodes.size()));
}

std::array<TVoraControlBar*, 3> TVoraFrame::ControlBars() const { return {TextBar, AlignBar, DBBar}; }

// A label window that was maximised has no size of its own to cascade with: Qt would leave it a
// title bar. Each window gets at least two thirds of the client's area.
void TVoraFrame::CascadeChildren() {
  Client->cascadeSubWindows();
  const QSize usable = Client->viewport()->size() * 2 / 3;
  for (QMdiSubWindow* child : Client->subWindowList())
    if (child->width() < usable.width() || child->height() < usable.height())
      child->resize(child->size().expandedTo(usable));
}

void TVoraFrame::MarkCommandStatesChanged() {
  for (TExBarEnablerData& state : CommandStates)
    state.Changed = 1;
  EnableCommandsSoon();
}

// --- Command enabling ----------------------------------------------------------------------------

// The application may ask before the frame has set up its schedule.
void TVoraFrame::PostCommand(int command) {
  BarsMessage::Post(this, BarsMessage::kCommand, static_cast<quintptr>(command));
}

void TVoraFrame::EnableCommandsSoon() {
  if (Enabling)
    Enabling->Soon();
}

void TVoraFrame::HoldCommandEnabling(bool held) { Enabling->Hold(held); }

void TVoraFrame::EnableCommands() {
  if (bSilentError || DeskTop.bSilent)
    return;
  bool changed = false;
  for (TExBarEnablerData& state : CommandStates) {
    TExBarEnabler enabler(state);
    EvCommandEnable(enabler);
    enabler.Commit();
    changed = changed || state.Changed;
  }
  if (changed)
    VoraBars.UpdateButtonStates(CommandStates.data(), kCommandCount);
}

// --- Commands ------------------------------------------------------------------------------------

voraView* TVoraFrame::ActiveDesignView() const {
  auto* child = qobject_cast<voraChild*>(Client->GetActiveChild());
  return child ? child->GetDesignView() : nullptr;
}

bool TVoraFrame::EvCommand(int id) {
  if (App.HelpInsteadOfCommand(id))
    return true;
  switch (id) {
    case CM_RELOADGUISETTINGS:
      CmReloadGUISettings();
      return true;
    case CM_CASCADECHILDREN:
      CascadeChildren();
      return true;
    case CM_TILECHILDREN:
      Client->tileSubWindows();
      return true;
    default:
      break;
  }
  if (OfferCommand(id))
    return true;
  if (voraView* view = ActiveDesignView(); view && view->EvCommand(id))
    return true;
  ClientResponses::ClientMessage message{.kind = ClientResponses::ResponseKind::Command, .id = id};
  if (App.GetPrintClient()->Respond(message))
    return true;
  return App.EvCommand(id);
}

// Commands and their enablers go to the active design view, then to the print client's table (the
// MDI client's), then to the application. The control bars' forwards (text bar, database bar, align
// bar) go first. A command that nobody enables is on while the view
// or the client has a handler for it, as in the class library.
void TVoraFrame::EvCommandEnable(TCommandEnabler& enabler) {
  if (ForwardToBars(enabler))
    return;
  voraView* view = ActiveDesignView();
  if (voraApp::IsObjectCommand(enabler.GetId())) {
    App.CeObjectEnable(enabler, view);
    if (enabler.WasHandled())
      return;
  }
  if (view && view->CommandEnable(enabler) && enabler.WasHandled())
    return;
  ClientResponses::ClientMessage message{
      .kind = ClientResponses::ResponseKind::Enabler, .id = enabler.GetId(), .enabler = &enabler};
  if (App.GetPrintClient()->Respond(message))
    return;
  App.CommandEnable(enabler);
  if (enabler.WasHandled())
    return;
  const int id = enabler.GetId();
  if ((view && ViewResponses::Find(ViewResponses::ResponseKind::Command, id)) ||
      ClientResponses::Find(ClientResponses::ResponseKind::Command, id))
    enabler.Enable(true);
}

// A command no enabler answers is on when the frame or the application runs it, or when a window
// around the label has a handler.
void TVoraFrame::UpdateMenu(QMenu& menu) {
  for (QAction* action : menu.actions()) {
    const int id = action->data().toInt();
    if (action->menu() || id <= 0)
      continue;
    TCommandEnabler enabler(id);
    EvCommandEnable(enabler);
    const bool enabled = enabler.WasHandled() ? enabler.IsEnabled() : IsFrameCommand(id) || IsApplicationCommand(id);
    action->setEnabled(enabled);
    action->setCheckable(enabler.GetCheck() != TCommandEnabler::Unchecked);
    action->setChecked(enabler.GetCheck() == TCommandEnabler::Checked);
  }
}

bool TVoraFrame::IsFrameCommand(int id) {
  return std::find(kFrameCommands.begin(), kFrameCommands.end(), id) != kFrameCommands.end();
}

bool TVoraFrame::IsApplicationCommand(int id) {
  const std::span<const voraApp::AppCommand> commands = voraApp::Commands();
  return std::any_of(commands.begin(), commands.end(), [id](const voraApp::AppCommand& command) { return command.id == id; });
}

QString TVoraFrame::GetHintText(int id, int hintKind) const {
  const QString text = ResModule->LoadString(id);
  const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'));
  if (hintKind == kTooltipHint)
    return lineFeed < 0 ? QString() : text.mid(lineFeed + 1);
  return lineFeed < 0 ? text : text.left(lineFeed);
}

void TVoraFrame::EvActivateApp(bool active) { VoraBars.Activate(active); }

void TVoraFrame::UpdateBarSize(const QSize& size, int side) {
  TSideBarWindow* bar = GetSideBar(side);
  if (!bar)
    return;
  if (side == TSideBarWindow::Left || side == TSideBarWindow::Right)
    bar->setFixedWidth(size.width());
  else
    bar->setFixedHeight(size.height());
}

void TVoraFrame::CmReloadGUISettings() { DeskTop.ReloadGUISettings(); }

// --- ViewMainFrame -------------------------------------------------------------------------------

// The text bar's 301 binds it to the active view; the align bar's 170 binds it, 171 to 177 follow;
// the database bar's binding enables the commands on variables and databases of the design view.
bool TVoraFrame::ForwardToBars(TCommandEnabler& enabler) {
  const int id = enabler.GetId();
  if (TDBControlBar::IsForwardedCommand(id))
    DBBar->CeButton(enabler);
  else if (id == TTextControlBar::CmBold)
    TextBar->CeTextBold(enabler);
  else if (id == TAlignControlBar::kFirstCommand)
    AlignBar->CeAlign(enabler);
  else if (id > TAlignControlBar::kFirstCommand && id <= TAlignControlBar::kLastCommand)
    AlignBar->CeAlignOther(enabler);
  else
    return false;
  return true;
}

bool TVoraFrame::OfferCommand(int id) {
  for (TVoraControlBar* bar : ControlBars())
    if (bar->EvCommand(id))
      return true;
  return false;
}

bool TVoraFrame::GetBoldState() const { return TextBar->GetBoldState() == 1; }
bool TVoraFrame::GetItalicState() const { return TextBar->GetItalicState() == 1; }
bool TVoraFrame::GetUnderlineState() const { return TextBar->GetUnderlineState() == 1; }

void TVoraFrame::PostTextBarCommand(int id) { BarsMessage::Post(TextBar, BarsMessage::kCommand, static_cast<quintptr>(id)); }

void TVoraFrame::ClearCurrentView(voraView&) {
  for (TVoraControlBar* bar : ControlBars())
    bar->ClearCurrentView();
}

bool TVoraFrame::OfferCommandEnable(TCommandEnabler& enabler) { return DBBar->EvCommandEnable(enabler); }

void TVoraFrame::UpdateTextBar(TLabel& label) { TextBar->SelectionChanged(label); }

// The variable dialog on the variable of the active design window's selected object.
void TVoraFrame::EditSelectedVariable() {
  voraView* view = ActiveDesignView();
  TLabel* label = view ? view->GetViewData().GetLabel() : nullptr;
  if (label && ::EditSelectedVariable(*label, view->GetHandle()))
    view->Repaint();
}

// --- LabelBars -----------------------------------------------------------------------------------

void TVoraFrame::SelectionChanged(TLabel& label) {
  for (TVoraControlBar* bar : ControlBars())
    bar->SelectionChanged(label);
  EnableCommandsSoon();
}

void TVoraFrame::SetSelectedColor(TColor color, bool mixed) { VoraBars.SetSelectedColor(color, mixed ? 1 : 0); }

void TVoraFrame::NeedUpdate() {
  for (TVoraControlBar* bar : ControlBars())
    bar->NeedUpdate();
  EnableCommandsSoon();
}

void TVoraFrame::PostCloseRequest() {
  QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

// The view passes on what the MDI client answers: printing, the grid and guide-line options, the
// value views and the label's parts.
void TVoraFrame::ClientCommand(int id) {
  ClientResponses::ClientMessage message{.kind = ClientResponses::ResponseKind::Command, .id = id};
  App.GetPrintClient()->Respond(message);
}

// The client's own enabler answers; a command it has none for waits while a print job holds the
// application.
void TVoraFrame::ClientCommandEnable(TCommandEnabler& enabler) {
  ClientResponses::ClientMessage message{
      .kind = ClientResponses::ResponseKind::Enabler, .id = enabler.GetId(), .enabler = &enabler};
  if (!App.GetPrintClient()->Respond(message))
    enabler.Enable(App.GetBusyCount() == 0);
}

// --- Messages ------------------------------------------------------------------------------------

bool TVoraFrame::event(QEvent* event) {
  if (event->type() == BarsMessage::EventType()) {
    const auto* message = static_cast<BarsMessage*>(event);
    if (message->Message == BarsMessage::kCommand)
      EvCommand(static_cast<int>(message->WParam));
    else if (message->Message == BarsMessage::kRecentFile)
      App.CmRecentFile(static_cast<unsigned>(message->WParam), 0);
    else if (message->Message == BarsMessage::kActivateChild)
      App.EvSideBarMDIActivate(message->WParam, 0);
    else
      ToActiveLabelWindow(*message);
    EnableCommandsSoon();
    return true;
  }
  // The application decides whether the program may end.
  if (event->type() == QEvent::Close && !App.CanClose()) {
    event->ignore();
    return true;
  }
  return QMainWindow::event(event);
}

// The colour bar's colour and the barcode list's type go to the active label's window.
void TVoraFrame::ToActiveLabelWindow(const BarsMessage& message) {
  auto* child = qobject_cast<voraChild*>(Client->GetActiveChild());
  if (!child)
    return;
  const auto wParam = static_cast<unsigned>(message.WParam);
  if (message.Message == BarsMessage::kSidebarSetColor)
    child->EvSidebarSetColor(wParam, message.LParam);
  else if (message.Message == BarsMessage::kSidebarNewBarcode)
    child->EvSidebarNewBarcode(wParam, message.LParam);
}

void TVoraFrame::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange)
    EvActivateApp(isActiveWindow());
  QMainWindow::changeEvent(event);
}
