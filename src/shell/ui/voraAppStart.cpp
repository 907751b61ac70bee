// The application's start and end: the main window made with its steps in the run log, opened at
// its stored placement, the documents of the command line, and the question whether it may close.
#include "shell/voraApp.h"

#include "core/ErrorHandler.h"
#include "core/HelpUtilities.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "dialogs/ui/TSplashDialog.h"
#include "dialogs/ui/TVoraStatusBarWindow.h"
#include "outside/bars/ui/BarPictures.h"
#include "outside/open/VoraOpen.h"
#include "outside/vprint/VPrinterDefaults.h"
#include "platform/MessageBox.h"
#include "platform/TCmdLine.h"
#include "platform/TDocTemplate.h"
#include "platform/TXOwl.h"
#include "printer/InstalledPrinters.h"
#include "shell/AppMainWindow.h"
#include "shell/CrashReport.h"
#include "shell/MainWindowPlacement.h"
#include "shell/TVoraBars.h"
#include "shell/ui/TVoraFrame.h"
#include "variables/TFormat.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {

constexpr int kGuiFontText = 11000;
// Global formats 1 to 7 take their names from the texts 7599 to 7605.
constexpr int kFormatNameBase = 7598;
constexpr int kLastFormatName = 7605;

// The failure of a start step: by its code through the error handler, else its text in a box.
void ReportStartFailure(const TXOwl& error, const QString& caption) {
  if (error.Code() != 0)
    ErrorHandler(error.Code());
  else if (!error.Text().isEmpty())
    MessageBox(0, error.Text(), caption, MB_OK);
}

// The language module's names of the global formats; a format whose text the module lacks keeps
// its stored name.
void NameGlobalFormats(const TModule& module) {
  for (const auto& format : GlobFormats) {
    const int id = format->ID + kFormatNameBase;
    QString name;
    if (id >= 0 && id <= kLastFormatName && StringFromResource(&module, id, name) > 0)
      format->Name = TVoraContents(name);
  }
}

// Where the main window's inside opens: inside the free area of the screen under the stored rectangle's
// middle, else of the screen the window opens on, less the frame around it. The stored rectangle is the
// inside's: under X the window manager draws the frame and says its size only once the window shows,
// so the inside is what the program can put back where it was.
QRect PlacementOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::screenAt(MainWindowPlacement::ReadRect().center());
  if (!screen)
    screen = window.screen();
  if (!screen)
    return MainWindowPlacement::ReadRect();
  window.winId();  // a frame the platform draws itself is known once the window is made
  return MainWindowPlacement::ReadRectWithin(screen->availableGeometry() - window.windowHandle()->frameMargins());
}

}  // namespace

QWidget* voraApp::GetSplash() const { return static_cast<QWidget*>(Splash.get()); }

void voraApp::InitMainWindow() {
  WriteLog("...InitMainWindow BEGIN\r\n");
  if (!DeskTop.bSilent && Args.size() <= 1) {
    auto splash = std::make_unique<TSplashDialog>();
    splash->show();
    splash->repaint();
    Splash = std::move(splash);
    WriteLog("....Splash Created\r\n");
  }
  if (DeskTop.bAutomation)
    nCmdShow = MainWindowPlacement::Hide;
  else if (DeskTop.bSilent)
    nCmdShow = MainWindowPlacement::Minimised;
  WriteLog("....StartupInfo set\r\n");
  GetLabelTemplate()->SetDirectory(DeskTop.sLabelsDir);
  WriteLog("....LabelDir & StockDir Set\r\n");
  std::unique_ptr<TVoraFrame> frame;
  try {
    frame = std::make_unique<TVoraFrame>(*this, QLatin1String(kProductName));
  } catch (const TXOwl& error) {
    ReportStartFailure(error, QString());
    bStop = true;
    Splash.reset();
    return;
  }
  WriteLog("....Frame Created\r\n");
  const TModule& module = frame->GetResModule();
  WriteLog("....ResourceModule Got\r\n");
  if (StringFromResource(&module, kGuiFontText, DeskTop.GuiFontName) == 0)
    DeskTop.GuiFontName = QStringLiteral("MS Sans Serif");
  InitVPrinter(nullptr);
  WriteLog("....VPrinter Initialized\r\n");
  // The program's windows (the frame, the label windows inside it, the dialogs) show its icon.
  QApplication::setWindowIcon(ProgramPicture());
  WriteLog("....Icons Set\r\n");
  QFont statusFont(DeskTop.GuiFontName);
  statusFont.setPixelSize(11);
  frame->GetStatusBarWindow().setFont(statusFont);
  WriteLog("....StatusBar Created\r\n");
  WriteLog("....StatusBar Initialized\r\n");
  Frame = std::move(frame);
  WriteLog("....MainWindow Set\r\n");
  GetCXPrinterInfo();
  WriteLog("....Getting global formats\r\n");
  NameGlobalFormats(module);
  if (Splash) {
    Splash.reset();
    WriteLog("....Splash destroyed\r\n");
  }
  WriteLog("...InitMainWindow END\r\n");
}

void voraApp::InitInstance() {
  WriteLog("..InitInstance BEGIN\r\n");
  InitMainWindow();
  QWidget* window = MainWindow ? &MainWindow->Window() : nullptr;
  if (window && !bStop) {
    const QRect placement = PlacementOnScreen(*window);
    if (!DeskTop.bSilent && !DeskTop.bAutomation) {
      if (nCmdShow == MainWindowPlacement::Maximised)
        MainWindowPlacement::WriteShowCommand(nCmdShow);
      else
        nCmdShow = MainWindowPlacement::ReadShowCommand();
    }
    window->setGeometry(placement);
    switch (nCmdShow) {
      case MainWindowPlacement::Hide:
        break;
      case MainWindowPlacement::Minimised:
        window->showMinimized();
        break;
      case MainWindowPlacement::Maximised:
        window->showMaximized();
        break;
      default:
        window->show();
        break;
    }
  }
  if (!window && !bStop)
    throw TXOwl(QStringLiteral("The application has no main window"));
  WriteLog("...MainWindow Created\r\n");
  if (window && !bStop)
    window->setAcceptDrops(true);
  if (window && !bStop && !DeskTop.bSilent && !DeskTop.bAutomation)
    OfferNewCrashReport();
  WriteLog("..InitInstance END\r\n");
}

bool voraApp::CanClose() {
  if (BusyCount != 0)
    return false;
  const auto& documents = DocManager.GetDocuments();
  const bool bAgreed = std::all_of(documents.begin(), documents.end(),
                                   [this](const auto& document) { return DocManager.FlushDoc(*document); });
  if (bAgreed && bHelpOpened)
    bHelpOpened = CallHelp(0, HELP_QUIT, 0);
  if (!DeskTop.bSilent && MainWindow) {
    const QWidget& window = MainWindow->Window();
    MainWindowPlacement::Save(window.geometry(), window.isMaximized(), window.isMinimized());
  }
  if (bAgreed) {
    while (!DocManager.GetDocuments().empty())
      DocManager.DeleteDoc(DocManager.GetDocuments().front().get());
    if (!DeskTop.bSilent)
      VoraBars.CloseBars();
  }
  VoraOpen::VOpenRelease();
  return bAgreed;
}
