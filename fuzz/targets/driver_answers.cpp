// The program's readers of what a label printer's driver answers to the print-parameter members:
// a parameter record (escape 6127) read as a list in each mode, and an export query record
// (escape 6134) read for its download locations, both taken whole from the fuzz bytes.
#include "automation/LabelPrintParams.h"
#include "harness/FuzzInput.h"
#include "printer/TSVisor.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const QByteArray parameter = input.Take(input.Word());
  for (const int mode : {0, 1, 2})
    (void)labelprintparams::ParameterList(parameter, mode);
  (void)TSVisor::StoreVariantNames(input.Rest());
  return 0;
}
