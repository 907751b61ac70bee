// A library that leaves a file when it is loaded, at the path in TANDREL_MARKER_FILE, so that a test
// can tell whether a statement got a library loaded. It is a SQLite extension too, so that a driver
// that loads it finds its entry point.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMarker() {
  if (const char* path = std::getenv("TANDREL_MARKER_FILE"))
    if (FILE* file = std::fopen(path, "w"))
      std::fclose(file);
}

}  // namespace

extern "C" int sqlite3_extension_init(void*, char**, const void*) { return 0; }
