#include "core/TRegProfile.h"

#include "core/RunLog.h"
#include "platform/CodePages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

bool bWriteToHKLM = false;
int crOk = 1;

namespace {

using Access = RegistryKey::Access;

// A query buffer of 512 bytes holds a text of 511 bytes and its terminating zero.
constexpr qsizetype kMaxValueBytes = 512;

QString wide(const char* text) { return CodePages::toWide(text ? QByteArrayView(text) : QByteArrayView()); }

// The size a value takes in a query buffer.
qsizetype storedSize(const RegistryValue& value) {
  return value.narrowData().size() + (value.type == RegistryType::String ? 1 : 0);
}

// A value too large for the query buffer is not read.
bool fitsTextBuffer(const RegistryValue& value) { return storedSize(value) <= kMaxValueBytes; }
// A number is queried with a 4-byte buffer; a text's type is reported whatever its length.
bool fitsNumberBuffer(const RegistryValue& value) {
  return value.type == RegistryType::String || storedSize(value) <= 4;
}

std::optional<RegistryValue> queryKey(const std::optional<RegistryKey>& key, const QString& name,
                                      bool (*fits)(const RegistryValue&)) {
  auto value = key ? key->value(name) : std::nullopt;
  return value && fits(*value) ? value : std::nullopt;
}

}  // namespace

TRegProfile::TRegProfile(const char* section, bool bUser, bool bMachineFallback, bool bWritable, bool bReadOnly)
    : bUser(bUser), bMachineFallback(bMachineFallback) {
  const QString root = kRootKey;
  pMachineRoot = RegistryKey::open(RegistryRoot::LocalMachine, root, Access::Read, false);
  pUserRoot = RegistryKey::open(RegistryRoot::CurrentUser, root, Access::ReadWrite, true);
  bHasVersion = queryKey(pMachineRoot, "Version", fitsTextBuffer).has_value();

  const QString name = wide(section);
  if (name.isEmpty()) {
    pKey = bUser ? pUserRoot : pMachineRoot;
    return;
  }
  const QString path = root + '\\' + name;
  if (bUser) {
    if (!bReadOnly)
      pKey = RegistryKey::open(RegistryRoot::CurrentUser, path, Access::ReadWrite, true);
    // The user's settings cannot be written: what they hold is still read, with the machine-wide
    // values behind it; only saving is skipped.
    if (!bReadOnly && !pKey)
      WriteLog(".User settings %s cannot be written: values are read, saving is skipped\r\n", name.toUtf8().constData());
    if (!pKey)
      pKey = RegistryKey::open(RegistryRoot::CurrentUser, path, Access::Read, false);
    if (bMachineFallback)
      pMachineSectionKey = RegistryKey::open(RegistryRoot::LocalMachine, path, Access::Read, false);
    return;
  }
  const bool writable = bWritable && bWriteToHKLM && !bReadOnly;
  pKey = RegistryKey::open(RegistryRoot::LocalMachine, path, writable ? Access::ReadWrite : Access::Read, crOk == 0);
}

std::optional<RegistryValue> TRegProfile::Query(const QString& name, bool (*fits)(const RegistryValue&)) const {
  if (auto value = queryKey(pKey, name, fits))
    return value;
  if (bUser && bMachineFallback)
    return queryKey(pMachineSectionKey, name, fits);
  return std::nullopt;
}

int TRegProfile::GetInt(const char* name, int def) {
  const auto value = Query(wide(name), fitsNumberBuffer);
  if (!value)
    return def;
  if (value->type != RegistryType::String) {
    QByteArray bytes = value->narrowData();
    bytes.resize(4, '\0');
    quint32 number = 0;
    std::memcpy(&number, bytes.constData(), 4);  // little-endian, as the registry holds it
    return int(number);
  }
  // A text is read again with room for 20 characters.
  return int(std::atol(value->narrowData().left(20).constData()));
}

QString TRegProfile::GetText(const char* name, const QString& def) {
  const auto value = Query(wide(name), [](const RegistryValue& value) { return value.type == RegistryType::String; });
  return value ? value->text : def;
}

bool TRegProfile::HasValue(const char* name) const { return Query(wide(name), fitsNumberBuffer).has_value(); }

bool TRegProfile::GetString(const char* name, char* dst, unsigned len, const char* def) {
  if (!dst || len == 0)
    return true;
  const auto copy = [&](QByteArrayView text) {
    const qsizetype n = std::min<qsizetype>(qstrnlen(text.data(), text.size()), len - 1);
    if (n > 0)  // an empty text may have no data at all
      std::memcpy(dst, text.data(), size_t(n));
    dst[n] = '\0';
  };
  copy(def ? def : "");
  if (const auto value = Query(wide(name), fitsTextBuffer))
    copy(value->narrowData());
  return true;
}

QByteArray TRegProfile::GetString(const char* name, const char* def) {
  char text[kMaxValueBytes] = "";
  GetString(name, text, sizeof text, def);
  return text;
}

void TRegProfile::Write(const char* name, const RegistryValue& value) {
  if (pKey && pKey->isWritable())
    pKey->setValue(wide(name), value);
}

void TRegProfile::WriteInt(const char* name, int value) { Write(name, RegistryValue::fromDWord(quint32(value))); }

void TRegProfile::WriteString(const char* name, const char* text) { Write(name, RegistryValue::fromString(wide(text))); }

void TRegProfile::WriteText(const char* name, const QString& text) { Write(name, RegistryValue::fromString(text)); }

void TRegProfile::WriteData(const char* name, const char* text) {
  const QByteArray bytes(text ? text : "");
  Write(name, RegistryValue::fromBinary(bytes + '\0'));
}

void TRegProfile::DeleteValue(const char* name) {
  if (pKey && pKey->isWritable())
    pKey->deleteValue(wide(name));
}
