// A barcode object's record as a label file holds it (binary form), read and laid out as opening a
// label does. The first byte picks the label's file version: the old layout (6), the old engine
// record (9) or the current one.
#include "core/Globals.h"
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/common/TIO.h"
#include "platform/ByteStream.h"

#include <memory>
#include <vector>

namespace {

constexpr int kVersions[] = {6, 9, TLabel::kCurrentVersion};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  if (!BarServerBase)
    BarServerBase = std::make_unique<TBarServerBase>(1, QString(), true, nullptr, false, 12);
  fuzz::Input input(data, size);
  const int version = kVersions[input.Byte() % 3];
  const fuzz::Streams streams = fuzz::UnpackStreams(input.Rest());
  std::vector<std::unique_ptr<MemoryByteInput>> inputs;
  TIO io;
  for (int n = 0; n < fuzz::kStreamCount; ++n) {
    inputs.push_back(std::make_unique<MemoryByteInput>(streams[n]));
    io.AttachInStream(n, inputs.back().get());
  }
  TLabel label;
  label.SetVersion(version);
  TBarcode barcode(&label, 1);
  try {
    barcode.ReadRecord(io, false, true);
    label.SetVersion(TLabel::kCurrentVersion);
    barcode.Update();
  } catch (const TIOError&) {
  }
  fuzz::ForgetErrors();
  return 0;
}
