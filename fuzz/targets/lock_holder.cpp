// A lock file beside a label's counter file, as another program (or account) left it: the input is
// written as the lock and read as a print reads the lock it cannot take, its holder named and
// weighed as stale or live.
#include "harness/FuzzInput.h"
#include "platform/LockFile.h"

#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::WriteScratchFile(QByteArrayView(data, qsizetype(size)), QStringLiteral("serial.dvv.lock"));
  std::optional<LockFile::Holder> holder;
  QString error;
  if (LockFile::readHolder(path, holder, &error) && holder)
    LockFile::hasEnded(*holder);
  return 0;
}
