// A label's variable section in any of its three forms (the first byte picks binary, text or XML),
// loaded into a label as opening a label file does.
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::LoadLabelSection(data, size, "variables", [](TLabel& label, TIO& io) { label.LoadVars(io); });
  return 0;
}
