// A label's object section in the binary or text form (the first byte picks it, as for the other
// sections), loaded into a label as opening a label file does, or into a list as a paste does: the
// second byte's bit 0 makes the label a stock, bit 1 reads in clipboard mode. The loaded objects are
// then written again.
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"
#include "objects/TObject.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  fuzz::Input input(data, size);
  const uint8_t form = input.Byte();
  const uint8_t choices = input.Byte();
  TLabel label((choices & 1) != 0);
  label.SetTextForm(form % fuzz::kSectionForms == 1);
  std::vector<std::unique_ptr<TObject>> pasted;
  const bool clipboard = (choices & 2) != 0;
  fuzz::LoadSection(form, input.Rest(), [&](TIO& io) { label.LoadObjects(io, clipboard ? &pasted : nullptr); });
  std::vector<TObject*> loaded = label.GetObjects();
  for (const auto& object : pasted)
    loaded.push_back(object.get());
  fuzz::SaveBinarySection([&](TIO& io) { label.SaveObjects(loaded, io, clipboard); });
  fuzz::ForgetErrors();
  return 0;
}
