// The registry's root files: the user's root read from the fuzz bytes, every key and value walked,
// one value written back.
#include "platform/Registry.h"
#include "harness/FuzzInput.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>

namespace {

// Bounds the walk (not the reader): enough keys to reach every kind of line.
constexpr int kMaxKeysWalked = 200;

void Walk(const RegistryKey& key, int& walked) {
  if (++walked > kMaxKeysWalked)
    return;
  for (const QString& name : key.valueNames())
    (void)key.value(name);
  for (const QString& name : key.subKeyNames()) {
    const QString path = key.path().isEmpty() ? name : key.path() + '\\' + name;
    if (const auto child = RegistryKey::open(key.root(), path, RegistryKey::Access::Read, false))
      Walk(*child, walked);
  }
}

// The registry reads a root again when its file's time or size changes: each input gets a time
// of its own.
void WriteRoot(QByteArrayView bytes) {
  static qint64 stamp = 0;
  const QString path = Registry::rootFile(RegistryRoot::CurrentUser);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size())
    abort();
  file.setFileTime(QDateTime::fromSecsSinceEpoch(++stamp), QFileDevice::FileModificationTime);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteRoot(QByteArrayView(data, qsizetype(size)));
  int walked = 0;
  if (const auto root = RegistryKey::open(RegistryRoot::CurrentUser, QString(), RegistryKey::Access::Read, false))
    Walk(*root, walked);
  if (auto key = RegistryKey::open(RegistryRoot::CurrentUser, QStringLiteral("SOFTWARE\\Fuzz"),
                                   RegistryKey::Access::ReadWrite, true))
    key->setValue(QStringLiteral("Value"), RegistryValue::fromDWord(1));
  return 0;
}
