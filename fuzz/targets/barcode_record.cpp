// The barcode records a label printer receives: decoded and drawn by the virtual driver's encoder.
#include "outside/barcode/PrinterBarcodeRecord.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto record = PrinterBarcodeRecord::Decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (record)
    (void)record->Render();
  return 0;
}
