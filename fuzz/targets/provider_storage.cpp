// A plug-in provider's per-label storage read from a label stream in any of the three forms (the
// first byte picks binary, text or XML) into its private file, then written again.
#include "functions/TExternalOpProviderStorage.h"
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  fuzz::Input input(data, size);
  const uint8_t form = input.Byte();
  TExternalOpProviderStorage storage;
  fuzz::LoadSection(form, input.Rest(), [&](TIO& io) { storage.Load(io); });
  (void)fuzz::SaveBinarySection([&](TIO& io) { storage.Save(io); });
  fuzz::ForgetErrors();
  return 0;
}
