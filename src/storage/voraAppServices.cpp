/*
 * Keeps the installed application object, passes it on to the print host and import files, and
 * answers with an empty one while none is installed.
 */
#include "storage/voraAppServices.h"

#include "storage/DocumentImportFiles.h"

namespace {
voraAppServices* installedAppServices = nullptr;
DocumentImportFiles importFiles;
}

voraAppServices& AppServices() {
  static voraAppServices empty;
  return installedAppServices ? *installedAppServices : empty;
}

void InstallAppServices(voraAppServices* application) {
  installedAppServices = application;
  InstallPrintHost(application);
  InstallImportFiles(application ? &importFiles : nullptr);
}
