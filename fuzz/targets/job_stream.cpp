// Job streams of the virtual label printer read back, each page raster looked at.
#include "outside/labelprinter/JobStream.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto records = JobStream::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), nullptr);
  if (!records)
    return 0;
  int dark = 0;
  for (const JobStream::Record& record : *records)
    if (!record.page.isNull())
      dark += record.page.pixelIndex(record.page.width() - 1, record.page.height() - 1);
  return dark < 0 ? 1 : 0;
}
