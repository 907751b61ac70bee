/*
 * Carries a provider's private bytes between a temporary file and the label's stream. The
 * constructor makes the file, the provider works on it by name, Save copies it into the stream and
 * Load fills it again. An empty StoragePath marks a storage without a file, and each method tests
 * for it first.
 */
#include "functions/TExternalOpProviderStorage.h"

#include "outside/common/TIO.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>

#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr int kChunk = 64 * 1024;

}  // namespace

TExternalOpProviderStorage::TExternalOpProviderStorage() {
  // mkstemp overwrites the six X in place, so the pattern must be a writable buffer in the file
  // system's encoding.
  QByteArray pattern = QFile::encodeName(QDir::temp().filePath(QStringLiteral("cpstgXXXXXX")));
  // mkstemp makes the file for this user alone (mode 0600) under a name nobody could have chosen.
  const int fd = mkstemp(pattern.data());
  if (fd < 0)
    return;
  // Only the name is passed on; Save and Load open the file anew each time.
  close(fd);
  StoragePath = QFile::decodeName(pattern);
}

TExternalOpProviderStorage::~TExternalOpProviderStorage() {
  if (!StoragePath.isEmpty())
    QFile::remove(StoragePath);
}

bool TExternalOpProviderStorage::Save(TIO& io) {
  if (StoragePath.isEmpty())
    return false;
  QFile file(StoragePath);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = file.readAll();
  // Size is taken afresh from the file, whose length may have changed since Load. Both failure
  // exits come before the first write, so a failed Save adds nothing to the stream.
  Size = static_cast<std::int32_t>(bytes.size());
  io.Write(Size, nullptr);
  if (Size > 0)
    io.Write(static_cast<const void*>(bytes.constData()), Size, nullptr);
  return true;
}

bool TExternalOpProviderStorage::Load(TIO& io) {
  if (StoragePath.isEmpty())
    return false;
  Size = 0;
  try {
    io.Read(Size);
  } catch (const TIOError&) {
    // A stream that ends before the size counts as holding an empty storage.
    Size = 0;
  }
  if (Size == 0)
    return true;
  if (Size < 0)
    return false;
  QFile file(StoragePath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  // In chunks: a size beyond what the stream holds fails at the missing bytes, not before.
  std::array<char, kChunk> chunk{};
  // A size of 150000 is copied as 65536, 65536 and 18928 bytes.
  for (std::int32_t left = Size; left > 0;) {
    const int part = std::min(left, kChunk);
    io.Read(static_cast<void*>(chunk.data()), part);
    if (file.write(chunk.data(), part) != part)
      return false;
    left -= part;
  }
  return true;
}
