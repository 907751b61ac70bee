#include "storage/voraAppServices.h"

namespace {
voraAppServices* installedAppServices = nullptr;
}

voraAppServices& AppServices() {
  static voraAppServices empty;
  return installedAppServices ? *installedAppServices : empty;
}

void InstallAppServices(voraAppServices* application) { installedAppServices = application; }
