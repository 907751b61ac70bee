// The presentation pictures an OLE container caches in a part's storage ("\2OlePres000"): the stream
// read as a label file's part gives it, then the picture drawn into a small bitmap as the part draws
// itself on a label.
#include "platform/OlePresentation.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto picture = OlePresentation::Read(QByteArrayView(data, qsizetype(size)));
  if (!picture)
    return 0;
  TBitmap bitmap(64, 48, 32);
  TMemoryDC dc(bitmap, 96, 96);
  picture->Draw(dc, TRect(2, 2, 62, 46));
  return 0;
}
