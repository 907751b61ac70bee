// The binary form of the typed stream, read by a program of reads the fuzzer chooses. The first
// byte picks where the values come from: numbered streams (packed as harness/FuzzInput.h says), as
// in a label file, or one memory block, as a stock file or the clipboard gives them.
#include "harness/FuzzInput.h"
#include "harness/TypedStreamReads.h"
#include "outside/common/TIO.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const bool memoryBlock = input.Byte() & 1;
  const auto program = fuzz::StreamProgram::Parse(input.Rest());
  const fuzz::Streams streams = fuzz::UnpackStreams(program.bytes);
  std::vector<std::unique_ptr<MemoryByteInput>> inputs;
  TIO io;
  if (memoryBlock) {
    io.AttachInHandle(MemoryBlock::fromBytes(streams[0]));
    io.Open();
  } else {
    for (int n = 0; n < fuzz::kStreamCount; ++n) {
      if (streams[n].isEmpty() && n != 0)
        continue;
      inputs.push_back(std::make_unique<MemoryByteInput>(streams[n]));
      io.AttachInStream(n, inputs.back().get());
    }
  }
  fuzz::RunReads(io, program.ops);
  return 0;
}
