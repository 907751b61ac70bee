#include "outside/database/DriverSqliteOpens.h"

#include "outside/database/SqliteCalls.h"
#include "outside/database/SqliteDatabase.h"

#include <QFile>

#include <array>
#include <mutex>

namespace {

thread_local int guards = 0;

sqlite3_vfs* base = nullptr;  // the default file system the guarded one opens through
sqlite3_vfs guarded;

// A file's methods as the base file system gives them, and the same methods with a device that
// reports itself immutable, which SQLite reads as the "immutable" URI parameter.
struct ImmutableMethods {
  const sqlite3_io_methods* base = nullptr;
  sqlite3_io_methods immutable{};
};

std::mutex methodsMutex;
std::array<ImmutableMethods, 4> methods;  // one for each kind of file the base file system opens

int ImmutableDevice(sqlite3_file* file) {
  const sqlite3_io_methods* baseMethods = nullptr;
  {
    const std::lock_guard lock(methodsMutex);
    for (const ImmutableMethods& entry : methods)
      if (&entry.immutable == file->pMethods)
        baseMethods = entry.base;
  }
  return (baseMethods && baseMethods->xDeviceCharacteristics ? baseMethods->xDeviceCharacteristics(file) : 0) |
         SQLITE_IOCAP_IMMUTABLE;
}

// The immutable form of the base's methods; null when there is no room for another kind.
const sqlite3_io_methods* ImmutableOf(const sqlite3_io_methods* baseMethods) {
  const std::lock_guard lock(methodsMutex);
  for (ImmutableMethods& entry : methods) {
    if (!entry.base) {
      entry.base = baseMethods;
      entry.immutable = *baseMethods;
      entry.immutable.xDeviceCharacteristics = ImmutableDevice;
    }
    if (entry.base == baseMethods)
      return &entry.immutable;
  }
  return nullptr;
}

int GuardedOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  if (guards == 0 || !(flags & SQLITE_OPEN_MAIN_DB) || !name)
    return base->xOpen(base, name, file, flags, outFlags);
  flags = (flags & ~(SQLITE_OPEN_CREATE | SQLITE_OPEN_READWRITE)) | SQLITE_OPEN_READONLY;
  const int rc = base->xOpen(base, name, file, flags, outFlags);
  if (rc != SQLITE_OK || !file->pMethods || !IsQuietWalDatabase(QFile::decodeName(name)))
    return rc;
  if (const sqlite3_io_methods* immutable = ImmutableOf(file->pMethods)) {
    file->pMethods = immutable;
    return rc;
  }
  file->pMethods->xClose(file);
  file->pMethods = nullptr;
  return SQLITE_CANTOPEN;
}

// Makes the guarded file system SQLite's default, in front of the one that was.
bool RegisterGuardedFileSystem() {
  base = sqlite3_vfs_find(nullptr);
  if (!base)
    return false;
  guarded = *base;
  guarded.zName = "tandrel-driver-opens";
  guarded.pNext = nullptr;
  guarded.xOpen = GuardedOpen;
  return sqlite3_vfs_register(&guarded, 1) == SQLITE_OK;
}

} // namespace

DriverSqliteOpens::DriverSqliteOpens() {
  if (!SqliteLibrary().Open())
    return;
  static const bool registered = RegisterGuardedFileSystem();
  Q_UNUSED(registered);
  ++guards;
}

DriverSqliteOpens::~DriverSqliteOpens() {
  if (guards > 0)
    --guards;
}
