// Binding a label's barcode server to the label's printer: the maker's virtual label printers name
// the symbologies they draw in their profile.

#include "outside/barcode/TLabelBarServer.h"

#include "outside/labelprinter/VirtualLabelDriver.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/Spooler.h"

namespace {

// Bit value 1 of the barcode record's word at offset 4: the driver counts barcodes itself.
constexpr int kCountsBarcodes = 1;

QString Folded(QString name) {
  name.remove(QLatin1Char(' '));
  name.remove(QLatin1Char('-'));
  return name.toLower();
}

}  // namespace

QList<int> TLabelBarServer::SymbologiesNamed(const QStringList& names) {
  QList<int> codes;
  for (const QString& name : names)
    for (const SymbologyInfo* s = Symbologies::begin(); s != Symbologies::end(); ++s)
      if (Folded(QString::fromLatin1(s->name)) == Folded(name) && !codes.contains(s->code))
        codes << s->code;
  return codes;
}

void TLabelBarServer::SetPrinterA(const TVoraBasePrinter* printer, bool useLabelDriver) {
  BarcodePrinter bound;
  const DevMode* devMode = printer ? printer->GetSetup().GetDevMode() : nullptr;
  if (devMode) {
    bound.name = printer->GetSetup().GetDeviceName();
    const std::unique_ptr<PrinterDriver> driver = Spooler::CreateDriver(bound.name, *devMode);
    if (const auto* label = dynamic_cast<const VirtualLabelDriver*>(driver.get())) {
      bound.printerSymbologies = SymbologiesNamed(label->profile().barcodeTypes);
      bound.incrementsBarcodes = (label->profile().barcodes.value(1) & kCountsBarcodes) != 0;
    }
  }
  SetPrinterA(bound, useLabelDriver);
}
