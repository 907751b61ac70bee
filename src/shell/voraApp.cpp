#include "shell/voraApp.h"

#include "core/TMailer.h"
#include "core/TSilentError.h"
#include "dialogs/ui/TSplashDialog.h"
#include "label/TLabel.h"
#include "platform/TXOwl.h"
#include "printing/voraPrintView.h"
#include "shell/TVoraBars.h"
#include "storage/TStockDocument.h"
#include "storage/voraDocument.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>

QStringList voraApp::Args;

voraApp::voraApp(const QStringList& arguments) : DocManager(TDocManager::dmMDI) {
  Args = arguments;
  InstallAppServices(this);
  InstallToolbars(&VoraBars);
  InstallFileDropTarget(this);
}

voraApp::~voraApp() {
  RemoveMailCopies();
  InstallFileDropTarget(nullptr);
  // The frame's windows reach the documents and the bars: it goes first.
  Frame.reset();
  Splash.reset();
  InstallToolbars(nullptr);
  InstallAppServices(nullptr);
}

int voraApp::Run(bool bWithWindow) {
  QCoreApplication* loop = QCoreApplication::instance();
  if (!loop || bStop)
    return 0;
  // The session manager's request to save the state before the session ends.
  if (auto* gui = qobject_cast<QGuiApplication*>(loop))
    QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [this] { SaveRestartCopies(); });
  if (bWithWindow) {
    InitInstance();
    if (bStop)
      return 0;
  } else {
    QTimer::singleShot(0, loop, [this] {
      ProcessCommandLine();
      QCoreApplication::exit(ExitStatus);
    });
  }
  return QCoreApplication::exec();
}

// Without a main window, ending the event loop (when it runs) ends the program.
void voraApp::CloseMainWindow(int status) {
  ExitStatus = status;
  bMainWindowClosed = true;
  QCoreApplication::exit(status);
}

void voraApp::SaveMenuChoice(const QString& path) {
  if (bSilentError || bRestored || path.isEmpty())
    return;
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
