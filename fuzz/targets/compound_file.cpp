// Compound files (.lbl labels): read from bytes, every stream of every storage read back, and the
// tree written again.
#include "platform/CompoundFile.h"

#include <cstdint>

namespace {

void ReadAll(const CompoundStorage& storage) {
  for (const CompoundStorage::Entry& entry : storage.children()) {
    if (entry.isStorage) {
      if (const CompoundStorage* child = storage.storage(entry.name))
        ReadAll(*child);
      continue;
    }
    if (storage.streamData(entry.name).size() != entry.size)
      __builtin_trap();
    if (auto in = storage.openStream(entry.name)) {
      char buffer[512];
      while (in->read(buffer, sizeof buffer) > 0) {
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto file = CompoundFile::fromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                        QStringLiteral("fuzz.lbl"));
    ReadAll(file->root());
    (void)file->toBytes();
  } catch (const CompoundFileError&) {
  }
  return 0;
}
