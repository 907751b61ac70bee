// The XML form of the typed stream (exports): the file read by a program of reads the fuzzer
// chooses, entering and leaving elements named "Record".
#include "outside/common/TXmlIO.h"
#include "harness/FuzzInput.h"
#include "harness/TypedStreamReads.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto program = fuzz::StreamProgram::Parse(QByteArrayView(data, qsizetype(size)));
  const QString path = fuzz::WriteScratchFile(program.bytes, QStringLiteral("record.xml"));
  try {
    TXmlIO io(path, true);
    fuzz::RunReads(io, program.ops);
  } catch (const TIOError&) {
  }
  return 0;
}
