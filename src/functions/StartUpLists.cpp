/*
 * Gives the shared start-up steps their functions. Nothing is loaded, started or cleared here;
 * that happens when a step is called, so this must run first.
 */
#include "functions/StartUpLists.h"

#include "core/StartUpSteps.h"
#include "database/OdbcInstaller.h"
#include "functions/TAppID.h"
#include "functions/TEuroCurrency.h"
#include "functions/TExternalOpProvider.h"
#include "variables/TDefPicture.h"
#include "variables/TFormat.h"

void InstallStartUpSteps() {
  // Held by reference, since filling a copy would leave the program's own steps as they were.
  StartUpSteps& steps = ProgramStartUpSteps();
  steps.startOdbc = [] { StartODBCOnFirstUse(); };
  steps.stopOdbc = StopODBC;
  steps.loadDefaultPictures = LoadDefaultPictures;
  steps.startProvider = StartExtOpProvider;
  steps.releaseProviders = ReleaseExtOpProviders;
  steps.loadFormats = LoadGlobFormats;
  steps.addPrinterFormats = AddPrinterFormats;
  steps.loadEuroCurrencies = LoadEuroCurrencies;
  steps.initAppIds = InitAppIDList;
  steps.clearLists = [] {
    EuroCurrencies.clear();
    GlobFormats.clear();
    DefPictures.clear();
    AppIDList.clear();
  };
}
