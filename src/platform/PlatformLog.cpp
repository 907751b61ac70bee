#include "platform/PlatformLog.h"

namespace PlatformLog {

namespace {

// Made on first use, so that a writer set during static initialisation is kept.
Writer& CurrentWriter() {
  static Writer writer;
  return writer;
}

}  // namespace

void SetWriter(Writer writer) { CurrentWriter() = std::move(writer); }

void Write(const QByteArray& line) {
  if (const Writer& writer = CurrentWriter())
    writer(line);
}

}  // namespace PlatformLog
