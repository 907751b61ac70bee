// An ODBC driver that quotes no names, as some servers' drivers do: the SQLite ODBC driver, which this
// library links so that unixODBC finds the driver's calls through it, with SQLGetInfo answering a
// blank for the quote of names (ODBC's "names cannot be quoted"). A test registers it under a name of
// its own to print labels through a source that takes bare names.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <dlfcn.h>

namespace {

template <typename Function>
Function Driver(const char* name) {
  static void* const driver = dlopen(TANDREL_SQLITE_ODBC_DRIVER, RTLD_NOW);
  return driver ? reinterpret_cast<Function>(dlsym(driver, name)) : nullptr;
}

// The driver's answer to the call (SQLGetInfo or SQLGetInfoW), but a blank of the character type, with its
// terminator, for the quote of names.
template <typename Character, typename Function>
SQLRETURN Info(const char* name, SQLHDBC connection, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT size,
               SQLSMALLINT* length) {
  if (type != SQL_IDENTIFIER_QUOTE_CHAR) {
    const auto info = Driver<Function>(name);
    return info ? info(connection, type, value, size, length) : SQL_ERROR;
  }
  if (value && size >= SQLSMALLINT(2 * sizeof(Character))) {
    static_cast<Character*>(value)[0] = Character(' ');
    static_cast<Character*>(value)[1] = Character(0);
  }
  if (length)
    *length = SQLSMALLINT(sizeof(Character));
  return SQL_SUCCESS;
}

}  // namespace

extern "C" SQLRETURN SQL_API SQLGetInfoW(SQLHDBC connection, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT size,
                                         SQLSMALLINT* length) {
  return Info<SQLWCHAR, decltype(&SQLGetInfoW)>("SQLGetInfoW", connection, type, value, size, length);
}

extern "C" SQLRETURN SQL_API SQLGetInfo(SQLHDBC connection, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT size,
                                        SQLSMALLINT* length) {
  return Info<SQLCHAR, decltype(&SQLGetInfo)>("SQLGetInfo", connection, type, value, size, length);
}
