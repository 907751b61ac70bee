// One macro line as a job file or an automation client hands it over (UTF-8 bytes), parsed; the
// record's texts are then read. The text qualifier a TEXTQUALIFIER line sets is put back, so every
// input starts from the same state.
#include "core/MacroParser.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TParseResult result = Parse(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
  (void)(result.Text.size() + result.Text2.size() + result.Text3.size() + result.Value.size());
  DataDelimiter = '"';
  return 0;
}
