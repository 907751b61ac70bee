#include "outside/barcode/TBarcodeData.h"

void TBarcodeData::FreeInternalStructure() {
  hOldData.clear();
  hPrinterData.clear();
}
