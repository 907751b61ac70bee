// Enhanced metafiles (.emf) read for display through libemf2svg.
#include "platform/TEnhMetaFilePict.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)TEnhMetaFilePict::FromEmf(QByteArrayView(data, qsizetype(size)));
  return 0;
}
