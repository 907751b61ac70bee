// Escape logs of the virtual label printer read back as their lines.
#include "outside/labelprinter/DriverLog.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto lines = DriverLog::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), nullptr);
  if (!lines)
    return 0;
  qsizetype characters = 0;
  for (const QString& line : *lines)
    characters += line.size();
  return characters < 0 ? 1 : 0;
}
