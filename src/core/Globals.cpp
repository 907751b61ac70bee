/*
 * Starts and stops the program-wide services. ConstructGlobals loads the preferences first,
 * because the language, the help names and the system folder come from them, and then builds the
 * algorithms, the barcode engine and the database session, each relying on values set before it.
 * DestructGlobals releases them in an order of its own, with the barcode engine going before the
 * algorithms it points to. Steps that belong to other parts of the program are reached through
 * ProgramStartUpSteps, where an empty entry is skipped.
 */
#include "core/Globals.h"

#include "core/DeskTopSettings.h"
#include "core/ErrorHandler.h"
#include "core/FilePaths.h"
#include "core/HelpUtilities.h"
#include "core/IniReader.h"
#include "core/OutsideServerSettings.h"
#include "core/ProgramMode.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/SessionProxies.h"
#include "core/StartUpSteps.h"
#include "core/StockManagerProxy.h"
#include "core/TDeskTop.h"
#include "core/TVoraOpenSave.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/checkdigit/TAlgo.h"
#include "outside/database/DatabaseBackend.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/ShippedData.h"
#include "platform/TXOwl.h"

#include <QFile>
#include <QFileInfo>

#include <array>

std::unique_ptr<TBarServerBase> BarServerBase;
std::unique_ptr<TAlgo> Algo;
bool bNoVoraMode = false;

namespace {

constexpr const char* kSessionProgId = "QDDS5.DBSession";
constexpr int kProduct = OutsideServerSettings::kProduct;

// Set and cleared by StartEngine and StopEngine; it only changes what IsEngineOpened answers and
// does not touch the session.
bool bEngineStarted = false;

// The position is the language id less one, so entries must keep their order: id 4 is "GER". "TUR"
// stands for both 17 and 30.
constexpr std::array<const char*, 31> kLangExtensions = {
    "ENG", "SLO", "CRO", "GER", "DAN", "FRA", "SPA", "ITA", "FIN", "DUT", "POR", "CHE", "POL", "HUN", "RUS", "GRE",
    "TUR", "SWE", "HEB", "SVK", "LIT", "CHI", "SCH", "TAI", "KOR", "JAP", "UKR", "FST", "NOR", "TUR", "PBR"};


// The WinHelp file "<base>.hlp" and the HTML help folder "<base>.help": beside the program where
// an installation put them there, else the help shipped with the program's data; the English ones
// when neither exists for the language.
void SetHelpFileNames(int languageId) {
  const QString language = "qorvel" + HelpLanguageSuffix(languageId);
  // Cutting three characters works because every suffix in the table, and the fallback, has three
  // letters.
  const QString english = language.chopped(3) + "eng";
  const auto setNames = [](const QString& folder, const QString& base) {
    HelpFileName = folder + base + ".hlp";
    HtmlHelpFileName = folder + base + ".help";
  };
  // Set before the search so that both names hold a usable path even when no folder has any help.
  setNames(Folders::programFolder() + "/", english);
  for (const QString& folder : {Folders::programFolder() + "/", ShippedData::folder() + "/help/"}) {
    const auto found = [&folder](const QString& base) {
      return QFileInfo::exists(folder + base + ".hlp") || QFileInfo::exists(folder + base + ".help");
    };
    // The folder counts before the language: the first folder with either help ends the search, so
    // English help beside the program is taken ahead of the wanted language in the shipped data.
    if (found(language) || found(english)) {
      setNames(folder, found(language) ? language : english);
      break;
    }
  }
  WriteLog("....HelpFileName Set\r\n");
}

// pictures.def must exist in the system folder, and the folder's files must be writable.
void CheckSystemFiles(const QString& systemFolder) {
  const QString pictures = FindFileByRealName(systemFolder + "/pictures.def");
  if (pictures.isEmpty())
    throw TXOwl(QStringLiteral("Vital system files can not be found (%1). Please reinstall the application or check "
                               "your network configuration!")
                    .arg(systemFolder));
  // Opening for reading and writing tests the access without changing the contents, and
  // ExistingOnly keeps the test from creating a file.
  QFile file(pictures);
  if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
    throw TXOwl(QStringLiteral("Application can not write to the %1 directory. Please contact your system "
                               "administrator to change the access permissions.")
                    .arg(systemFolder));
}

void CreateBarcodeEngine(int languageId, const QString& systemFolder) {
  WriteLog(".....Creating TBarServerBase\r\n");
  // The engine gets a plain pointer to Algo, so Algo must be built before it and outlive it.
  BarServerBase = std::make_unique<TBarServerBase>(languageId, systemFolder, true, Algo.get(), bNoVoraMode, 12);
  WriteLog(".....Created TBarServerBase\r\n");
  BarServerBase->SetOEM(kProduct);
  BarServerBase->SetProperty("QuietZones", DeskTop.bQuietZones ? "true" : "false");
  BarServerBase->ReadCodepages(systemFolder + "/codepages.ini");
  for (const QString& refused : BarServerBase->RefusedCodepages())
    WriteLog(".....%s\r\n", refused.toUtf8().constData());
  BarServerBase->SetLog([](const QString& text) { WriteLog("Barcode engine: %s\r\n", qUtf8Printable(text)); });
}

void StartDatabaseSession(int languageId) {
  // A session that already exists is kept, so a second call does nothing.
  if (IQDSession)
    return;
  IQDSession = std::make_unique<TISessionProxy>();
  DeskTopSettings::ReadAgain(DeskTop, &TDeskTop::nLookupTimeLimit);
  DatabaseBackend::SetTimeLimit(DeskTop.nLookupTimeLimit);
  try {
    IQDSession->Bind(kSessionProgId);
  } catch (const AutoError& error) {
    // A bind failure is only logged here and the code runs on; what the calls below throw is
    // reported to the user and passed on.
    WriteLog(".....Bind error for %s: %s\n", kSessionProgId, error.Text().toUtf8().constData());
  }
  WriteLog("....QDDS5 session intialized\r\n");
  try {
    // HtmlHelpFileName must already be set, which SetHelpFileNames does earlier in
    // ConstructGlobals.
    IQDSession->Init(kProduct, languageId, HtmlHelpFileName);
    IQDSession->SetUtf8FieldNames(1);
    IQDSession->SetProduct(2);
    IQDSession->SetLevel(3);
  } catch (...) {
    MessageBox(0, QStringLiteral("Application component (QDDS5) is not installed properly. Please reinstall application!"),
               QStringLiteral("Fatal Error"), MB_OK);
    // Rethrown unchanged after the box, so the caller of ConstructGlobals still learns that
    // start-up failed.
    throw;
  }
}

}  // namespace

int CurrentLanguageId() {
  const int index = DeskTop.nLanguageIndex;
  // An index outside the list, such as one left from a longer list or a negative one, falls back
  // to English.
  return index >= 0 && index < int(DeskTop.aLanguageIds.size()) ? DeskTop.aLanguageIds[index] : 1;
}

QString HelpLanguageSuffix(int languageId) {
  // Both bounds are checked before the table is read, since ids start at 1 and the array at 0.
  return languageId >= 1 && languageId <= int(kLangExtensions.size()) ? kLangExtensions[languageId - 1]
                                                                       : QStringLiteral("ENG");
}

void ConstructGlobals() {
  const StartUpSteps& steps = ProgramStartUpSteps();
  if (steps.releaseProviders)
    steps.releaseProviders();
  WriteLog("Initializing ODBC\r\n");
  if (steps.startOdbc)
    steps.startOdbc();
  WriteLog("....ConstructGlobals BEGIN\r\n");
  DeskTop.Load();

  const int languageId = CurrentLanguageId();
  SetHelpFileNames(languageId);
  const QString systemFolder = DeskTop.sSystemDir;
  // The shared server settings are filled before the services below are created, with the same
  // language and folders those services receive.
  OutsideServerSettings& settings = ServerSettings();
  settings.languageId = languageId;
  settings.helpFile = HtmlHelpFileName;
  settings.systemDir = systemFolder;
  // Throws before any service is built on the system folder, so a missing or read-only folder ends
  // start-up here.
  CheckSystemFiles(systemFolder);

  Algo = std::make_unique<TAlgo>();
  Algo->Setup(systemFolder, ResourceModule);
  WriteLog(".....Algo set\r\n");
  CreateBarcodeEngine(languageId, systemFolder);
  // The formats are added to the finished engine, so this step has to follow CreateBarcodeEngine.
  if (steps.addPrinterFormats)
    steps.addPrinterFormats(*BarServerBase);

  VoraOpenSave.Init();
  if (steps.initAppIds)
    steps.initAppIds(DeskTop.SystemFile("APPI.DEF"), HelpLanguageSuffix(languageId).toLatin1());
  WriteLog(".....InitAppIDList DONE\r\n");
  StartDatabaseSession(languageId);
}

void DestructGlobals() {
  const StartUpSteps& steps = ProgramStartUpSteps();
  // Released ahead of Algo, which the engine refers to by plain pointer.
  BarServerBase.reset();
  // Under real automation the preferences are left as they were on disk.
  if (!bRealAutomation)
    DeskTop.Save(false);
  if (steps.clearLists)
    steps.clearLists();
  Algo.reset();
  if (IStockManager) {
    // The proxy is unbound while it still exists and only then destroyed; the session below is
    // treated the same way.
    IStockManager->Unbind();
    IStockManager.reset();
  }
  WriteLog("Closing ODBC");
  if (steps.stopOdbc)
    steps.stopOdbc();
  if (IQDSession) {
    IQDSession->Unbind();
    IQDSession.reset();
  }
  // This step also opens ConstructGlobals, so the hook must cope with being called when there is
  // nothing to release.
  if (steps.releaseProviders)
    steps.releaseProviders();
  TErrorHandlerFactory::ReleaseFactory();
  TSilentErrorFactory::ReleaseFactory();
  ClearIniBuffer();
}

void StartEngine() { bEngineStarted = true; }
void StopEngine() { bEngineStarted = false; }
// Before StartEngine the answer is true even without a session; after it, the answer is whether
// IQDSession exists. The argument is ignored.
bool IsEngineOpened(bool) { return !bEngineStarted || IQDSession != nullptr; }

void ShowProgress(const QString&, int) {}
void HideProgress() {}
void SetProgressLabel(const QString&) {}
void SetProgressLabel() {}
void SetProgressText(int, int) {}
void SetProgressValue(int) {}
