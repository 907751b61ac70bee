// JPEG 2000 pictures (JP2 files and bare code streams), read from a file through OpenJPEG.
#include "harness/RasterFileTarget.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReadRasterFile(QByteArrayView(data, qsizetype(size)),
                       {QByteArrayView("\0\0\0\x0CjP  ", 8), QByteArrayView("\xFF\x4F\xFF\x51", 4)},
                       QStringLiteral("input.jp2"));
  return 0;
}
