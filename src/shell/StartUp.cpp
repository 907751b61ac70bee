#include "shell/StartUp.h"

#include "core/DeskTopSettings.h"
#include "core/Globals.h"
#include "core/ProgramMode.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "platform/CupsPrinters.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TRegProfile.h"
#include "core/TRestartManager.h"
#include "functions/StartUpLists.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoError.h"
#include "platform/AutoRegistry.h"
#include "platform/Folders.h"
#include "platform/HeapTuning.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/Spooler.h"
#include "platform/TCmdLine.h"
#include "platform/TXOwl.h"
#include "shell/ApplicationReg.h"
#include "shell/AutomationBus.h"
#include "shell/RegisterInfo.h"
#include "shell/TRegistrar.h"
#include "shell/TVoraBars.h"
#include "shell/voraApp.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <stdexcept>

bool bRegUnreg = false;
QString Param0;

namespace {

// The restart after a log-out is registered for the whole run: the session manager asks for the
// command when the session is saved.
void RegisterRestart() {
  static TRestartManager restartManager;
  restartManager.Init();
  restartManager.RegisterApplicationRestart(QStringLiteral("/restartmanager "), 3);
}

bool beginsWith(const QString& token, const char* word) {
  return token.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// Calls visit with the text of every option word of the arguments.
template <class Visit>
void forEachOption(const QStringList& arguments, Visit visit) {
  TCmdLine line(arguments);
  while (line.NextToken() != TCmdLine::Done)
    if (line.Kind() == TCmdLine::Option)
      visit(line.Token());
}

void scanRegistrationWords(const QStringList& arguments) {
  forEachOption(arguments, [](const QString& word) {
    if (beginsWith(word, "unregserver") || beginsWith(word, "regserver"))
      bRegUnreg = true;
  });
}

// A word that starts the program for an automation client.
bool isAutomationWord(const QString& word) { return beginsWith(word, "automation") || beginsWith(word, "embedding"); }

struct TSecondScan {
  bool bUnregistering = false;
  bool bLog = false;
};

// The last option word decides bRealAutomation; the preferences' flags stay once set.
TSecondScan scanStartMode(const QStringList& arguments) {
  TSecondScan seen;
  forEachOption(arguments, [&seen](const QString& word) {
    bRealAutomation = isAutomationWord(word);
    if (bRealAutomation) {
      DeskTop.bAutomation = true;
      DeskTop.bSilent = true;
    }
    seen.bUnregistering |= beginsWith(word, "unregserver");
    seen.bLog |= word.compare(QLatin1String("log"), Qt::CaseInsensitive) == 0;
  });
  return seen;
}

// The machine's single-use setting, written back on a registration run. The machine-wide section is
// written only when it may be: a read-only one keeps its value, and the run log says why.
void readSingleUse() {
  DeskTopSettings::ReadAgain(DeskTop, &TDeskTop::bSingleUse);
  if (bRegUnreg) {
    if (bWriteToHKLM)
      DeskTopSettings::WriteMachineWide(DeskTop, &TDeskTop::bSingleUse);
    else
      WriteLog(".SingleUse not written: the machine-wide settings are read-only\r\n");
  }
  WriteLog(".SingleUse Registered\r\n");
}

// What the registrar's registration options ask beyond its own files: the icons.
std::optional<int> runRegistrar(const QStringList& arguments) {
  const TRegistrar registrar(ApplicationReg, arguments, Param0);
  if (registrar.IsOptionSet(TRegistrar::UnregServer)) {
    if (bRegUnreg)
      UnRegisterInfo();
    WriteLog(".UnRegisterInfo called\r\n");
  }
  if (registrar.IsOptionSet(TRegistrar::RegServer)) {
    if (bRegUnreg)
      RegisterInfo();
    WriteLog(".RegisterInfo called\r\n");
  }
  if (registrar.IsRegistrationRun())
    return 0;
  if (registrar.IsOptionSet(TRegistrar::Embedding))
    DeskTop.bSilent = true;
  return std::nullopt;
}

// The third scan and the plain substring tests of the whole command line.
void scanSilentWords(const QStringList& arguments) {
  forEachOption(arguments, [](const QString& word) {
    if (beginsWith(word, "silent"))
      DeskTop.bSilent = true;
    if (word == QLatin1String("novora"))
      bNoVoraMode = true;
  });
  DeskTop.LanguageOverride.clear();
  const QString line = TCmdLine::Text(arguments);
  if (line.contains(QLatin1String("job")) || line.contains(QLatin1String("JOB"))) {
    const auto holdsSwitch = [&line](char letter) {
      for (const char introducer : {'-', '/'})
        for (const QChar c : {QChar(letter), QChar(letter).toUpper()})
          if (line.contains(QString(QChar(introducer)) + c))
            return true;
      return false;
    };
    if (holdsSwitch('i') || holdsSwitch('x'))
      DeskTop.bSilent = true;
  }
}

// "/LANG=" or "-LANG=" with at least three characters after "=".
void scanLanguageOverride(const QStringList& arguments) {
  const QString line = TCmdLine::Text(arguments).left(259).toUpper();
  qsizetype at = line.indexOf(QLatin1String("/LANG="));
  if (at < 0)
    at = line.indexOf(QLatin1String("-LANG="));
  if (at >= 0 && line.size() - at >= 9)
    DeskTop.LanguageOverride = line.mid(at + 6, 3);
}

}  // namespace

bool ChooseOffscreenWithoutDisplay() {
  for (const char* named : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (!qEnvironmentVariableIsEmpty(named))
      return false;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return true;
}

bool StartsForAutomation(const QStringList& arguments) {
  bool last = false;
  forEachOption(arguments, [&last](const QString& word) { last = isAutomationWord(word); });
  return last;
}

void NameApplication() {
  QCoreApplication::setOrganizationName(QStringLiteral("Quendal"));
  QCoreApplication::setApplicationName(QStringLiteral("tandrel"));
}

bool HasLogSwitch(const QStringList& arguments) {
  bool found = false;
  forEachOption(arguments, [&found](const QString& word) {
    found |= word.compare(QLatin1String("log"), Qt::CaseInsensitive) == 0;
  });
  return found;
}

std::optional<int> StartUp(const QStringList& arguments) {
  HeapTuning::keepHeapTop();
  RegisterRestart();
  Param0 = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : Folders::programFolder();
  scanRegistrationWords(arguments);
  const TSecondScan seen = scanStartMode(arguments);
  if (seen.bLog)
    OpenRunLogFromSwitch(Folders::programFolder(), Folders::stateFolder());
  if (bRealAutomation)
    DeskTop.LoadLanguages();
  bWriteToHKLM = IsRegKeyWritable("MACHINE");
  crOk = bWriteToHKLM ? 0 : 1;
  DeskTop.bSingleUse = false;
  if (!seen.bUnregistering)
    readSingleUse();
  if (DeskTop.bSingleUse) {
    ApplicationReg.usage = QStringLiteral("1");
    WriteLog(".SingleUse Written\r\n");
  }
  if (const std::optional<int> status = runRegistrar(arguments))
    return status;
  voraApp::Args = QStringList{Param0} + arguments;
  WriteLog(".Arguments added\r\n");
  scanSilentWords(arguments);
  scanLanguageOverride(arguments);
  WriteLog(".CommandLine pre-processed\r\n");
  return std::nullopt;
}

RunningProgram::RunningProgram() {
  RegisterOutsideServers(AutoRegistry::Instance());
  InstallStartUpSteps();
  try {
    DeskTop.LoadSetupIni(Folders::programFolder() + "/setup.ini");
    if (!bRealAutomation)
      DeskTop.LoadLanguages();
    DeskTop.ChooseLanguage();
    if (!LoadResourceModule(DeskTop.sLanguageModule))
      throw TXOwl(QStringLiteral("Error loading language resources!"));
    ConstructGlobals();
    // The printers: the CUPS destinations and the virtual label printers of the system folder,
    // which the preferences' loading has filled with the shipped profiles.
    Spooler::addSource(std::make_shared<CupsPrinters>());
    Spooler::addSource(std::make_shared<VirtualPrinters>());
    // The side bars serve the user: neither an automation client nor a silent run has them.
    if (!bRealAutomation && !DeskTop.bSilent)
      VoraBars.Init(10, DeskTop.GetLanguageId(), QString(), 2, QString::fromLatin1(TRegProfile::kRootKey),
                    QStringLiteral("Corvane"));
    // The application lives between the program-wide services' construction and their release.
    application_ = std::make_unique<voraApp>(voraApp::Args);
    application_->SetNoUserInterface(bRealAutomation);
    automation_ = std::make_unique<AutomationBus>(*application_);
  } catch (...) {
    ShowFailure(std::current_exception());
  }
}

RunningProgram::~RunningProgram() {
  automation_.reset();
  application_.reset();
  DestructGlobals();
  Spooler::clearSources();
  FreeResourceModule();
}

// Offscreen nobody could see or close a window: the run ends once its start-up work is done,
// except that a program started for automation serves its clients until they let it go.
bool RunningProgram::WithWindow() const {
  return QGuiApplication::platformName() != QLatin1String("offscreen") || bRealAutomation;
}

bool RunningProgram::Begin(bool withWindow) {
  if (!application_)
    return false;
  try {
    return application_->Begin(withWindow);
  } catch (...) {
    ShowFailure(std::current_exception());
    return false;
  }
}

int RunningProgram::Run() {
  // A program started for automation that cannot serve has nobody to work for: it ends at once
  // with a failure, so that the script or bus that started it can tell.
  if (bRealAutomation && automation_ && !automation_->IsServing())
    return 1;
  if (!Begin(WithWindow()))
    return application_ && !failed_ ? application_->StatusWithoutLoop() : 1;
  try {
    return QCoreApplication::exec();
  } catch (...) {
    ShowFailure(std::current_exception());
    return 1;
  }
}

void RunningProgram::ShowFailure(std::exception_ptr failure) {
  failed_ = true;
  automation_.reset();
  application_.reset();
  try {
    std::rethrow_exception(failure);
  } catch (const TXOwl& error) {
    MessageBox(0, error.Text(), QStringLiteral("tandrel"), MB_OK | MB_ICONSTOP);
  } catch (const AutoError&) {
    // the "Fatal Error" box was shown
  } catch (const std::exception& error) {
    MessageBox(0, QString::fromLocal8Bit(error.what()), QStringLiteral("tandrel"), MB_OK | MB_ICONSTOP);
  }
}

int RunProgram() {
  RunningProgram program;
  return program.Run();
}

int OwlMain(const QStringList& arguments) {
  try {
    if (const std::optional<int> status = StartUp(arguments))
      return *status;
    return RunProgram();
  } catch (const TXOwl& error) {
    MessageBox(0, error.Text(), QStringLiteral("Exception"), MB_OK);
    return -1;
  }
}
