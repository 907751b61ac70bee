/*
 * Loads and saves the downloader settings of one OEM row under the current user's registry key.
 * Loading treats the port values as one group: if one is missing or out of range, the group is
 * rejected and defaults are used. Saving writes the same names back as DWORD values. The bit rate
 * is stored as an index into a table, which BitsPerSecond turns into the actual rate.
 */
#include "servers/downloader/DownloaderSettings.h"

#include "platform/Registry.h"
#include "servers/common/OemRows.h"

#include <array>
#include <optional>

namespace {

// The saved setting is the position in this list, so changing the order or inserting a rate would
// change the meaning of stored values. Index 6 is 9600.
constexpr std::array<int, DownloaderSettings::kBitRateCount> kBitRates{110,   300,   600,   1200,  2400,  4800,  9600,
                                                                        14400, 19200, 38400, 56000, 57600, 115200};

std::optional<RegistryKey> OpenDownloaderKey(int oemRow) {
  return RegistryKey::open(RegistryRoot::CurrentUser, OemRows::Instance().DownloaderKey(oemRow),
                           RegistryKey::Access::ReadWrite, true);
}

// A REG_DWORD below the limit (any value when the limit is 0).
std::optional<int> ReadDWord(const RegistryKey& key, const char* name, quint32 limit = 0) {
  // A missing value, another type and a number out of range all give the same empty result. The
  // limit itself is excluded: with limit 2 only 0 and 1 pass. Numbers above INT_MAX would not fit
  // the returned int.
  const std::optional<RegistryValue> value = key.value(QString::fromLatin1(name));
  if (!value || value->type != RegistryType::DWord || (limit && value->number >= limit) || value->number > INT_MAX)
    return std::nullopt;
  return int(value->number);
}

// The seven values that are read or reset together.
bool ReadPortValues(const RegistryKey& key, DownloaderSettings& settings) {
  const std::optional<int> deleteFiles = ReadDWord(key, "DeleteFiles");
  const std::optional<int> port = ReadDWord(key, "PortNumber", DownloaderSettings::kPortCount);
  const std::optional<int> bitRate = ReadDWord(key, "BitRate", DownloaderSettings::kBitRateCount);
  const std::optional<int> parity = ReadDWord(key, "Parity", DownloaderSettings::kParityCount);
  const std::optional<int> dataBits = ReadDWord(key, "DataBits", DownloaderSettings::kDataBitsCount);
  const std::optional<int> hardware = ReadDWord(key, "HwHandShaking", 2);
  const std::optional<int> software = ReadDWord(key, "SwHandShaking", 2);
  // Nothing is assigned until all seven values are valid, so a failed read leaves settings
  // unchanged.
  if (!deleteFiles || !port || !bitRate || !parity || !dataBits || !hardware || !software)
    return false;
  settings.DeleteFiles = *deleteFiles != 0;
  settings.PortNumber = *port;
  settings.BitRate = *bitRate;
  settings.Parity = *parity;
  settings.DataBits = *dataBits;
  settings.HwHandShaking = *hardware;
  settings.SwHandShaking = *software;
  return true;
}

}  // namespace

int DownloaderSettings::BitsPerSecond(int index) {
  // An index outside the table takes the nearest end: -1 gives 110 and 99 gives 115200.
  return kBitRates[size_t(std::clamp(index, 0, kBitRateCount - 1))];
}

// Returns false only if the key cannot be opened, and settings then stay as they were. Unusable
// port values still count as loaded.
bool LoadDownloaderSettings(int oemRow, DownloaderSettings& settings) {
  const std::optional<RegistryKey> key = OpenDownloaderKey(oemRow);
  if (!key)
    return false;
  if (!ReadPortValues(*key, settings)) {
    // The reset to defaults keeps the limit the caller passed in, while IncludeComments goes back
    // to its default.
    const int valFileLimit = settings.ValFileLimit;
    settings = DownloaderSettings();
    settings.ValFileLimit = valFileLimit;
    return true;
  }
  // These two are read on their own, so a missing one falls back to its default without rejecting
  // the port values.
  settings.IncludeComments = ReadDWord(*key, "IncludeComments").value_or(0) != 0;
  settings.ValFileLimit = ReadDWord(*key, "ValFileLimit").value_or(DownloaderSettings::kDefaultValFileLimit);
  return true;
}

bool SaveDownloaderSettings(int oemRow, const DownloaderSettings& settings) {
  std::optional<RegistryKey> key = OpenDownloaderKey(oemRow);
  if (!key)
    return false;
  const std::pair<const char*, int> values[] = {
      {"PortNumber", settings.PortNumber},       {"BitRate", settings.BitRate},
      {"Parity", settings.Parity},               {"DataBits", settings.DataBits},
      {"HwHandShaking", settings.HwHandShaking}, {"SwHandShaking", settings.SwHandShaking},
      {"IncludeComments", settings.IncludeComments}, {"ValFileLimit", settings.ValFileLimit},
      {"DeleteFiles", settings.DeleteFiles}};
  bool written = true;
  // The call runs even after an earlier failure, so one value that cannot be written does not keep
  // the rest from being saved. A false result can therefore mean a partly updated key. A negative
  // number would become a DWORD above INT_MAX, which ReadDWord rejects.
  for (const auto& [name, value] : values)
    written &= key->setValue(QString::fromLatin1(name), RegistryValue::fromDWord(quint32(value)));
  return written;
}
