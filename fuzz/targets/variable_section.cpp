// A label's variable section in any of its three forms (the first byte picks binary, text or XML),
// loaded into a label as opening a label file does.
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  fuzz::Input input(data, size);
  const uint8_t form = input.Byte();
  TLabel label;
  fuzz::LoadSection(form, input.Rest(), [&](TIO& io) { label.LoadVars(io); });
  fuzz::ForgetErrors();
  return 0;
}
