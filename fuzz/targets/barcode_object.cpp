// A barcode object's record as a label file holds it, read and laid out as opening a label does. The
// first byte picks the label's file version (the old layout of 6, the old engine record of 9, or the
// current one), the second the form (binary, text or XML).
#include "core/Globals.h"
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "outside/barcode/TBarServerBase.h"

#include <memory>

namespace {

constexpr int kVersions[] = {6, 9, TLabel::kCurrentVersion};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  if (!BarServerBase)
    BarServerBase = std::make_unique<TBarServerBase>(1, QString(), true, nullptr, false, 12);
  fuzz::Input input(data, size);
  const int version = kVersions[input.Byte() % 3];
  const uint8_t form = input.Byte();
  TLabel label;
  label.SetVersion(version);
  TBarcode barcode(&label, 1);
  fuzz::LoadSection(form, input.Rest(), [&](TIO& io) { barcode.ReadRecord(io, false, true); });
  label.SetVersion(TLabel::kCurrentVersion);
  barcode.Update();
  fuzz::ForgetErrors();
  return 0;
}
