// PCX pictures read by our own reader.
#include "outside/image/PcxCodec.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)PcxCodec::Read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  return 0;
}
