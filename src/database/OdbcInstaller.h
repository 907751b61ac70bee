#pragma once
// The ODBC installer library (unixODBC's libodbcinst), loaded at run time so that the program
// runs without it: StartODBC loads it and binds its configuration functions, StopODBC frees it.

// The configuration functions of the installer library, with the ODBC installer's signatures.
struct OdbcInstallerFunctions {
  using ConfigDataSource = int (*)(void* parentWindow, unsigned short request, const char* driver,
                                   const char* attributes);
  using InstallerError = short (*)(unsigned short record, unsigned int* errorCode, char* message,
                                   unsigned short messageMax, unsigned short* messageLength);
  ConfigDataSource SQLConfigDataSource = nullptr;
  InstallerError SQLInstallerError = nullptr;
};

inline constexpr const char* kOdbcInstallerLibrary = "libodbcinst.so.2";

// False when the library or one of its functions is missing. A second start keeps the first.
bool StartODBC(const char* library = kOdbcInstallerLibrary);
void StopODBC();
// The bound functions while the library is loaded, else null.
const OdbcInstallerFunctions* OdbcInstaller();
