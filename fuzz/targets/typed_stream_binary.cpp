// The binary form of the typed stream: numbered streams (packed as support/FuzzInput.h says) read
// by a program of reads the fuzzer chooses.
#include "outside/common/TIO.h"
#include "harness/FuzzInput.h"
#include "harness/TypedStreamReads.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto program = fuzz::StreamProgram::Parse(QByteArrayView(data, qsizetype(size)));
  const fuzz::Streams streams = fuzz::UnpackStreams(program.bytes);
  std::vector<std::unique_ptr<MemoryByteInput>> inputs;
  TIO io;
  for (int n = 0; n < fuzz::kStreamCount; ++n) {
    if (streams[n].isEmpty() && n != 0)
      continue;
    inputs.push_back(std::make_unique<MemoryByteInput>(streams[n]));
    io.AttachInStream(n, inputs.back().get());
  }
  fuzz::RunReads(io, program.ops);
  return 0;
}
