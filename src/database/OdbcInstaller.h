#pragma once
// The ODBC installer library (unixODBC's libodbcinst), loaded at run time so that the program
// runs without it: StartODBC loads it and binds its configuration functions, StopODBC frees it.
// While it is not loaded, data sources cannot be configured and no driver counts as installed.

// The configuration functions of the installer library, with the ODBC installer's signatures.
struct OdbcInstallerFunctions {
  using ConfigDataSource = int (*)(void* parentWindow, unsigned short request, const char* driver,
                                   const char* attributes);
  using InstallerError = short (*)(unsigned short record, unsigned int* errorCode, char* message,
                                   unsigned short messageMax, unsigned short* messageLength);
  using InstalledDrivers = int (*)(char* buffer, unsigned short bufferMax, unsigned short* bufferLength);
  ConfigDataSource SQLConfigDataSource = nullptr;
  InstallerError SQLInstallerError = nullptr;
  // Optional: the list of installed drivers, when the library has it.
  InstalledDrivers SQLGetInstalledDrivers = nullptr;
};

inline constexpr const char* kOdbcInstallerLibrary = "libodbcinst.so.2";

// False when the library or one of its functions is missing. A second start keeps the first.
bool StartODBC(const char* library = kOdbcInstallerLibrary);
// Starts the library at its first use (OdbcInstaller() and the calls below) rather than now, so that a
// run that configures no data source neither loads it nor the libraries it brings along.
void StartODBCOnFirstUse(const char* library = kOdbcInstallerLibrary);
void StopODBC();
// The bound functions while the library is loaded (after a start on first use: loaded now), else null.
const OdbcInstallerFunctions* OdbcInstaller();

bool IsODBCActive();
// SQLConfigDataSource; false when the installer is not loaded or refused.
bool ODBCConfigDSN(void* window, unsigned short request, const char* driver, const char* attributes);
// SQLInstallerError after clearing the message's first character; -1 (SQL_ERROR) without the installer.
short ODBCError(unsigned short errorIndex, unsigned int* errorCode, char* message, unsigned short messageSize,
                unsigned short* messageLength);
// Whether a driver of that name (compared without regard to case) is in the installer's driver list.
// Reading the list changes no configuration.
bool IsODBCDriver(const char* driver);
