// The text form of the typed stream (.lbt labels, variable files): the file read in the section
// "Record" by a program of reads the fuzzer chooses.
#include "outside/common/TProfileIO.h"
#include "harness/FuzzInput.h"
#include "harness/TypedStreamReads.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto program = fuzz::StreamProgram::Parse(QByteArrayView(data, qsizetype(size)));
  const QString path = fuzz::WriteScratchFile(program.bytes, QStringLiteral("record.lbt"));
  try {
    TProfileIO io(path);
    io.SetSection(fuzz::kRecordName, "value");
    fuzz::RunReads(io, program.ops);
  } catch (const TIOError&) {
  }
  return 0;
}
