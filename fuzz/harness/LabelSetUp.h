#pragma once
// What a label needs around it while the fuzzer loads records into it: the outside servers, with
// the error server's message box answering OK without showing anything.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>

class TIO;
class TLabel;

namespace fuzz {
// Once per process; later calls do nothing.
void PrepareLabels();
// Drops the errors a load collected, so that they do not pile up from one input to the next.
void ForgetErrors();

// The sections of a label a target reads, or the seed maker writes, through one stream.
using LabelSection = std::function<void(TLabel&, TIO&)>;
// Loads the input into a new label with load: its first byte picks the binary form (numbered
// streams packed as fuzz::PackStreams packs them), the text form or the XML form. The reader's
// own error (TIOError) ends the load; queued errors are dropped.
void LoadLabelSection(const uint8_t* data, size_t size, const char* fileStem, const LabelSection& load);
// The label's sections written by save in the three forms, each prefixed by its choice byte.
struct LabelSectionSeeds {
  QByteArray binary, text, xml;
};
LabelSectionSeeds SaveLabelSection(TLabel& label, const char* fileStem, const LabelSection& save);
}  // namespace fuzz
