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

// A blank of the character type, with its terminator, and its length in bytes.
template <typename Character>
SQLRETURN Blank(SQLPOINTER value, SQLSMALLINT size, SQLSMALLINT* length) {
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
  if (type == SQL_IDENTIFIER_QUOTE_CHAR)
    return Blank<SQLWCHAR>(value, size, length);
  const auto info = Driver<decltype(&SQLGetInfoW)>("SQLGetInfoW");
  return info ? info(connection, type, value, size, length) : SQL_ERROR;
}

extern "C" SQLRETURN SQL_API SQLGetInfo(SQLHDBC connection, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT size,
                                        SQLSMALLINT* length) {
  if (type == SQL_IDENTIFIER_QUOTE_CHAR)
    return Blank<SQLCHAR>(value, size, length);
  const auto info = Driver<decltype(&SQLGetInfo)>("SQLGetInfo");
  return info ? info(connection, type, value, size, length) : SQL_ERROR;
}
