#include "shell/StartUp.h"

#include "core/Globals.h"
#include "functions/StartUpLists.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoError.h"
#include "platform/AutoRegistry.h"
#include "core/ProgramMode.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TRegProfile.h"
#include "platform/Folders.h"
#include "platform/HeapTuning.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/TXOwl.h"
#include "shell/voraApp.h"

#include <stdexcept>

namespace {

// An option word is a token introduced by "-" or "/"; its text is compared without the introducer.
bool isOptionWord(const QString& token, QStringView word) {
  return token.size() > 1 && (token[0] == '-' || token[0] == '/') &&
         QStringView(token).sliced(1).compare(word, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool HasLogSwitch(const QStringList& arguments) {
  return std::any_of(arguments.begin(), arguments.end(), [](const QString& a) { return isOptionWord(a, u"log"); });
}

void StartUp(const QStringList& arguments) {
  HeapTuning::keepHeapTop();
  if (HasLogSwitch(arguments))
    OpenRunLogFromSwitch(Folders::programFolder(), Folders::stateFolder());
  bWriteToHKLM = IsRegKeyWritable("MACHINE");
  crOk = bWriteToHKLM ? 0 : 1;
}

int RunProgram() {
  int result = 0;
  RegisterOutsideServers(AutoRegistry::Instance());
  InstallStartUpSteps();
  try {
    DeskTop.LoadSetupIni(Folders::programFolder() + "/setup.ini");
    LoadResourceModule(DeskTop.sLanguageModule);
    ConstructGlobals();
    // The application lives between the program-wide services' construction and their release.
    voraApp application;
    application.SetNoUserInterface(bRealAutomation);
    if (!bRealAutomation)
      application.WatchPrinterList();
    result = application.Run();
  } catch (const TXOwl& error) {
    MessageBox(0, error.Text(), QStringLiteral("tandrel"), MB_OK | MB_ICONSTOP);
    result = 1;
  } catch (const AutoError&) {
    result = 1;  // the "Fatal Error" box was shown
  } catch (const std::exception& error) {
    MessageBox(0, QString::fromLocal8Bit(error.what()), QStringLiteral("tandrel"), MB_OK | MB_ICONSTOP);
    result = 1;
  }
  DestructGlobals();
  FreeResourceModule();
  return result;
}
