// Placeable metafile files (.wmf pictures) read from disk as picture objects load them.
#include "harness/FuzzInput.h"
#include "storage/TPlaceableWMF.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TPlaceableWMF wmf(fuzz::WriteScratchFile(QByteArrayView(data, qsizetype(size)), QStringLiteral("input.wmf")));
  if (!wmf.GetHandle().IsNull())
    (void)wmf.GetSize();
  return 0;
}
