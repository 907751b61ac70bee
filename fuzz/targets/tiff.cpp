// TIFF pictures, read from a file through libtiff as clip art is.
#include "harness/RasterFileTarget.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReadRasterFile(QByteArrayView(data, qsizetype(size)), {QByteArrayView("II*\0", 4), QByteArrayView("MM\0*", 4)},
                       QStringLiteral("input.tif"));
  return 0;
}
