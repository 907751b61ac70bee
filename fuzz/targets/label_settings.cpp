// A label's settings record in any of its three forms (the first byte picks binary, text or XML),
// loaded as opening a label file does; the second byte picks a label or a stock and the file
// version. The geometry services then work on what was read, and the page is painted, labels
// across and down in both walks, on a small bitmap.
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"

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
  TBitmap bitmap(64, 64, 32);
  TMemoryDC dc(bitmap, 96, 96);
  for (const int viewMode : {0, 1}) {
    label.SetViewMode(viewMode);
    label.PaintBackground(dc, label.GetLabelRect());
  }
  fuzz::ForgetErrors();
  return 0;
}
