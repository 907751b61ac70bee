// A label's settings record in any of its three forms (the first byte picks binary, text or XML),
// loaded as opening a label file does; the second byte picks a label or a stock and the file
// version. The geometry services then work on what was read.
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  fuzz::Input input(data, size);
  const uint8_t form = input.Byte();
  const uint8_t choice = input.Byte();
  static const int kVersions[] = {7, 22, TLabel::kCurrentVersion};
  TLabel label((choice & 1) != 0);
  label.SetVersion(kVersions[(choice >> 1) % 3]);
  TLabelSettings& settings = label.GetSettings();
  fuzz::LoadSection(form, input.Rest(), [&](TIO& io) { settings.Load(io, &label); });
  settings.UpdateFromUnits();
  settings.SetUnits(&label);
  TSize start, end, step;
  settings.GetWEBSettings(start, end, step);
  settings.ResizeRevisionHistory();
  fuzz::ForgetErrors();
  return 0;
}
