// A label's variable section in any of its three forms (the first byte picks binary, text or XML),
// loaded into a label as opening a label file does.
#include "core/TExtVoraError.h"
#include "label/TLabel.h"
#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"

#include <memory>
#include <vector>

namespace {

void LoadBinary(TLabel& label, const QByteArray& packed) {
  const fuzz::Streams streams = fuzz::UnpackStreams(packed);
  std::vector<std::unique_ptr<MemoryByteInput>> inputs;
  TIO io;
  for (int n = 0; n < fuzz::kStreamCount; ++n) {
    inputs.push_back(std::make_unique<MemoryByteInput>(streams[n]));
    io.AttachInStream(n, inputs.back().get());
  }
  label.LoadVars(io);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  fuzz::Input input(data, size);
  const uint8_t form = input.Byte() % 3;
  const QByteArray bytes = input.Rest();
  TLabel label;
  try {
    if (form == 0) {
      LoadBinary(label, bytes);
    } else if (form == 1) {
      TProfileIO io(fuzz::WriteScratchFile(bytes, QStringLiteral("variables.lbt")));
      label.LoadVars(io);
    } else {
      TXmlIO io(fuzz::WriteScratchFile(bytes, QStringLiteral("variables.xml")), true);
      label.LoadVars(io);
    }
  } catch (const TIOError&) {
  }
  fuzz::ForgetErrors();
  return 0;
}
