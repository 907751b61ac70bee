// Binding the label to its printer, and fitting a barcode to its new size.

#include "label/TLabel.h"

#include "objects/TBarcode.h"
#include "outside/barcode/TLabelBarServer.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/DeviceCaps.h"
#include "platform/TPrintDC.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"

void TLabel::ChangePrinter(TVoraBasePrinter* printer, bool useLabelDriver) {
  Supervisor->PreparePrinter(printer, useLabelDriver);
  if (printer) {
    if (std::unique_ptr<TPrintDC> dc = TVoraBasePrinter::CreatePrintDC(printer->GetSetup())) {
      Supervisor->ReadPrnClock(*dc);
      Supervisor->ReadCapabilities(*dc);
      Supervisor->ReadBarcodes(*dc);
      SetRes(dc->GetDeviceCaps(DeviceCaps::LOGPIXELSX), dc->GetDeviceCaps(DeviceCaps::LOGPIXELSY));
    }
  }
  if (BarServer)
    BarServer->SetPrinterA(printer, useLabelDriver);
  for (TObject* object : Objects) {
    try {
      object->ChangePrinter();
    } catch (const TXOwl&) {
      // an object that cannot be laid out for the new printer keeps its last layout
    }
  }
}

void TLabel::ResizeBarcode(TObject& object) {
  if (object.Kind == TObject::KindBarcode && object.bNeedsUpdate)
    static_cast<TBarcode&>(object).FitToSize();
}
