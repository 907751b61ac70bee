#include "database/OdbcInstaller.h"

#include <dlfcn.h>

namespace {
void* installerLibrary = nullptr;
OdbcInstallerFunctions installerFunctions;

template <class Function>
bool BindFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}
} // namespace

bool StartODBC(const char* library) {
  if (installerLibrary)
    return true;
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    return false;
  OdbcInstallerFunctions functions;
  if (!BindFunction(handle, "SQLConfigDataSource", functions.SQLConfigDataSource) ||
      !BindFunction(handle, "SQLInstallerError", functions.SQLInstallerError)) {
    dlclose(handle);
    return false;
  }
  installerLibrary = handle;
  installerFunctions = functions;
  return true;
}

void StopODBC() {
  if (!installerLibrary)
    return;
  dlclose(installerLibrary);
  installerLibrary = nullptr;
  installerFunctions = {};
}

const OdbcInstallerFunctions* OdbcInstaller() { return installerLibrary ? &installerFunctions : nullptr; }
