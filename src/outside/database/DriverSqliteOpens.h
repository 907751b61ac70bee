#pragma once
// SQLite databases that a database driver opens (the SQLite ODBC driver under a name the program does
// not recognise links the process's SQLite). While a DriverSqliteOpens lives on a thread, a database
// that SQLite opens on that thread through its default file system is opened read-only and never
// made, and one in WAL mode that nobody writes at the moment (no -wal beside it) is opened immutable,
// as the SQLite source opens its own: reading it leaves its folder as it was, with no -wal, -shm or
// empty file beside it. Other threads' and other times' opens are SQLite's own.

class DriverSqliteOpens {
public:
  DriverSqliteOpens();
  ~DriverSqliteOpens();
  DriverSqliteOpens(const DriverSqliteOpens&) = delete;
  DriverSqliteOpens& operator=(const DriverSqliteOpens&) = delete;
};
