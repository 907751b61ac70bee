// A label's dynamic-value file ("NAME.dvv" beside it) as the label takes it: read at a load; read
// again under the hold a print takes, where a counter renamed since the load finds its line under
// the name it had and a file whose lines cannot be told apart is refused; written ahead and put back
// as a run that prints nothing does; and merged with the label's own values by a save.
#include "harness/CounterLabel.h"
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"
#include "variables/TVar.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  voraDocument document;
  TVar* serial = fuzz::MakeCounterLabel(document);
  TLabel& label = *document.GetLabel();
  fuzz::WriteScratchFile(QByteArrayView(data, qsizetype(size)), QStringLiteral("counters.dvv"));
  label.LoadDynamicValues();
  serial->LongName = "Barcode1";
  QString reason;
  if (label.HoldDynamicValues(0, &reason) == LabelDynamicValues::DynamicHold::Held) {
    if (label.ReserveDynamicValues({}, &reason))
      label.TakeBackDynamicValues();
    label.ReleaseDynamicValues();
  }
  label.SaveDynamicValues();
  fuzz::ForgetErrors();
  return 0;
}
