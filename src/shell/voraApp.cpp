#include "shell/voraApp.h"

#include "core/TMailer.h"
#include "core/TSilentError.h"
#include "label/TLabel.h"
#include "platform/Registry.h"
#include "platform/TXOwl.h"
#include "printing/voraPrintView.h"
#include "shell/AppChildWindows.h"
#include "shell/AppMainWindow.h"
#include "shell/TVoraBars.h"
#include "storage/TStockDocument.h"
#include "storage/voraDocument.h"

#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>

QStringList voraApp::Args;

namespace {

voraApp::WindowStart windowStart = nullptr;

}  // namespace

voraApp::voraApp(const QStringList& arguments) : DocManager(TDocManager::dmMDI) {
  Args = arguments;
  InstallAppServices(this);
  InstallFileDropTarget(this);
}

voraApp::~voraApp() {
  RemoveMailCopies();
  InstallFileDropTarget(nullptr);
  // The frame's windows reach the documents and the bars: it goes first.
  Frame.reset();
  Splash.reset();
  InstallAppServices(nullptr);
}

void voraApp::InstallWindowStart(WindowStart start) { windowStart = start; }

int voraApp::Run(bool bWithWindow) { return Begin(bWithWindow) ? QCoreApplication::exec() : StatusWithoutLoop(); }

// A stopped start ends with 0; a main window closed before the loop ran, with its status.
int voraApp::StatusWithoutLoop() const { return !bStop && bMainWindowClosed ? ExitStatus : 0; }

bool voraApp::Begin(bool bWithWindow) {
  QCoreApplication* loop = QCoreApplication::instance();
  if (!loop || bStop)
    return false;
  // The session manager's request to save the state before the session ends goes to the main
  // window; a run without one saves its documents itself.
  if (auto* gui = qobject_cast<QGuiApplication*>(loop))
    QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [this] {
      if (MainWindow)
        MainWindow->SessionQueryEndProcedure();
      else
        SaveRestartCopies();
    });
  if (bWithWindow) {
    if (!windowStart)
      throw TXOwl(QStringLiteral("The application has no main window"));
    WindowCupsWait.emplace();
    windowStart(*this);
    return !bStop && !bMainWindowClosed;
  }
  QTimer::singleShot(0, loop, [this] {
    ProcessCommandLine();
    QCoreApplication::exit(ExitStatus);
  });
  return true;
}

// Without a main window, ending the event loop ends the program. Closed before the loop runs,
// Run() ends on the flag instead: an exit then would stop every event loop entered later, and
// the loop that Run() enters would clear it and never end.
void voraApp::CloseMainWindow(int status) {
  ExitStatus = status;
  bMainWindowClosed = true;
  if (QThread::currentThread()->loopLevel() > 0)
    QCoreApplication::exit(status);
}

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

// --- The documents' windows, while the main window has them --------------------------------------

void voraApp::EvNewView(TDocument& document) {
  if (ChildWindows)
    ChildWindows->EvNewView(document);
}

// The job binding goes with the job document's own window, titled or not.
void voraApp::EvCloseView(TDocument& document) {
  if (!ChildWindows || !ChildWindows->ChildOf(document))
    return;
  if (JobDocument == &document) {
    JobDocument = nullptr;
    bJobDocumentOwned = false;
  }
  ChildWindows->EvCloseView(document);
}

TDocument* voraApp::ActiveDocument() const { return ChildWindows ? ChildWindows->ActiveDocument() : nullptr; }

int voraApp::GetChildCount() const { return ChildWindows ? ChildWindows->Count() : 0; }

void voraApp::DocTitleChanged(TDocument& document) {
  if (ChildWindows)
    ChildWindows->TitleChanged(document);
}

void voraApp::BringForward(TDocument& document) {
  if (ChildWindows)
    ChildWindows->BringForward(document);
}

void voraApp::SetJobDocument(TDocument* document, bool owned) {
  JobDocument = document;
  bJobDocumentOwned = document && owned;
}

void voraApp::SaveMenuChoice(const QString& path) {
  if (bSilentError || bRestored || path.isEmpty())
    return;
  // Moved to the top of the list: a file already there leaves the settings unwritten.
  const Registry::Batch batch;
  VoraBars.RemoveMRUItem(path);
  VoraBars.AddMRUItem(path);
}

voraDocument* voraApp::ActiveDesignDocument() {
  IPrintViews* views = PrintClient.GetPrintViews();
  voraPrintView* view = views ? views->ActiveDesignView() : nullptr;
  TLabel* label = view ? view->PrintedLabel() : nullptr;
  return label ? dynamic_cast<voraDocument*>(label->GetDocument()) : nullptr;
}

// The stock is read from its local file alone; the location it was asked for by is not used.
TLabel* voraApp::ImportStock(const QString& path, const QString& /*webPath*/) {
  TStockDocument stock;
  stock.SetDocPath(path);
  if (!stock.Open(TStockDocument::ofRead | TStockDocument::ofBinary))
    return nullptr;
  return stock.DetachLabel();
}

TDocument* voraApp::LabelFromTextForm(const QString& textLabel, const QString& path) {
  TDocument* text = nullptr;
  try {
    text = DocManager.CreateDoc(GetTextLabelTemplate(), textLabel, TDocTemplate::dtNoAutoView);
    if (dynamic_cast<voraDocument*>(text))
      return DocManager.ReplaceDocument(*text, *GetLabelTemplate(), path, QString());
  } catch (const std::exception&) {
    return nullptr;
  }
  if (text)
    DocManager.DeleteDoc(text);
  return nullptr;
}

void voraApp::EvWinIniChange(const QString& section) {
  const bool printers = section.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0 ||
                        section.compare(QLatin1String("devices"), Qt::CaseInsensitive) == 0;
  if (printers)
    PrintClient.ArmDeviceTimer();
  else
    PrintClient.WinIniChange(section);
}

void voraApp::UpdatePrintLayout(int orientation, int rotated) { VoraBars.UpdatePrintLayout(orientation, rotated); }

void voraApp::UpdateZoom(int zoom) { VoraBars.UpdateZoom(zoom); }

void voraApp::CheckSelect() { VoraBars.CheckToolbox(TVoraBars::kSelectTool); }

void voraApp::CheckRect() { VoraBars.CheckToolbox(TVoraBars::kRectangleTool); }

void voraApp::CheckInverse() { VoraBars.CheckToolbox(TVoraBars::kInverseTool); }

void voraApp::CheckTool(int button) { VoraBars.CheckToolbox(button); }
