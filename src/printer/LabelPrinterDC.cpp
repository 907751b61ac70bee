/*
 * Chooses the context once, in the constructor, and points dc_ at it. A context borrowed from the
 * label leaves ownPrintDC_ empty, so it is not deleted here.
 */
#include "printer/LabelPrinterDC.h"

#include "label/TLabel.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/TMemoryDC.h"
#include "platform/TPrintDC.h"
#include "printer/TSVisor.h"

LabelPrinterDC::LabelPrinterDC(TLabel& label) {
  const TVoraBasePrinter* printer = label.GetSupervisor().GetPrinter();
  if (printer)
    deviceName_ = printer->GetSetup().GetDeviceName();
  printDC_ = label.GetPrnDC();
  if (!printDC_ && printer) {
    ownPrintDC_ = TVoraBasePrinter::CreatePrintDC(printer->GetSetup());
    printDC_ = ownPrintDC_.get();
  }
  if (printDC_) {
    dc_ = printDC_;
    return;
  }
  memoryDC_ = std::make_unique<TMemoryDC>(TBitmap(1, 1, 1), label.GetResX(), label.GetResY());
  dc_ = memoryDC_.get();
}

// Defined here because the unique_ptr members need the complete context types, which the header
// only declares.
LabelPrinterDC::~LabelPrinterDC() = default;
