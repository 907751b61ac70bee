/*
 * Keeps one process-wide handle to the ODBC installer library and the functions bound from it. The
 * calls that need the library go through OdbcInstaller, which carries out a start that
 * StartODBCOnFirstUse put off and returns null while nothing is loaded, so each of them has a
 * result for that case.
 */
#include "database/OdbcInstaller.h"

#include <QByteArray>
#include <QList>

#include <dlfcn.h>

namespace {
void* installerLibrary = nullptr;
OdbcInstallerFunctions installerFunctions;
// The library a start on first use names, until it is loaded or stopped.
const char* deferredLibrary = nullptr;

template <class Function>
bool BindFunction(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}
} // namespace

bool StartODBC(const char* library) {
  // Cleared before the attempt, so a failed start on first use is not tried again at each later
  // call.
  deferredLibrary = nullptr;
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
  // The result is ignored because this function may be missing; IsODBCDriver tests the pointer
  // instead.
  BindFunction(handle, "SQLGetInstalledDrivers", functions.SQLGetInstalledDrivers);
  // The shared state changes only once both required functions are bound.
  installerLibrary = handle;
  installerFunctions = functions;
  return true;
}

// Only the pointer is kept, so the text must live until the library is started or stopped.
void StartODBCOnFirstUse(const char* library) {
  if (!installerLibrary)
    deferredLibrary = library;
}

void StopODBC() {
  deferredLibrary = nullptr;
  if (!installerLibrary)
    return;
  dlclose(installerLibrary);
  installerLibrary = nullptr;
  installerFunctions = {};
}

const OdbcInstallerFunctions* OdbcInstaller() {
  if (deferredLibrary)
    StartODBC(deferredLibrary);
  return installerLibrary ? &installerFunctions : nullptr;
}

bool IsODBCActive() { return OdbcInstaller() != nullptr; }

bool ODBCConfigDSN(void* window, unsigned short request, const char* driver, const char* attributes) {
  const OdbcInstallerFunctions* installer = OdbcInstaller();
  return installer && installer->SQLConfigDataSource(window, request, driver, attributes) != 0;
}

short ODBCError(unsigned short errorIndex, unsigned int* errorCode, char* message, unsigned short messageSize,
                unsigned short* messageLength) {
  if (message && messageSize > 0)
    message[0] = 0;
  const OdbcInstallerFunctions* installer = OdbcInstaller();
  if (!installer)
    return -1;
  return installer->SQLInstallerError(errorIndex, errorCode, message, messageSize, messageLength);
}

bool IsODBCDriver(const char* driver) {
  const OdbcInstallerFunctions* installer = OdbcInstaller();
  if (!installer || !installer->SQLGetInstalledDrivers || !driver)
    return false;
  // The list: names ended by a zero each, the whole ended by another zero.
  QByteArray buffer(64 * 1024, '\0');
  unsigned short length = 0;
  // The size passed is 65536 - 1 = 65535, the largest an unsigned short holds; 65536 would turn
  // into 0.
  if (!installer->SQLGetInstalledDrivers(buffer.data(), static_cast<unsigned short>(buffer.size() - 1), &length))
    return false;
  // Splitting at the zeros also yields empty pieces, which are skipped.
  for (const QByteArray& name : buffer.split('\0'))
    if (!name.isEmpty() && name.compare(driver, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}
