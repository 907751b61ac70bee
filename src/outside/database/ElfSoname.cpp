/*
 * Looks the name up in two steps: the dynamic entries give the string table's loaded address and
 * the name's offset in it, then the load segments turn that address into a file position. Any
 * missing piece gives an empty result.
 */
#include "outside/database/ElfSoname.h"

#include "platform/ElfHeaders.h"

#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr quint64 kElfStringTable = 5;       // DT_STRTAB
constexpr quint64 kElfStringTableSize = 10;  // DT_STRSZ
constexpr quint64 kElfSoname = 14;           // DT_SONAME

// The file offset of a loaded address, through the segment that holds it.
std::optional<quint64> ElfFileOffset(const std::vector<ElfSegment>& loaded, quint64 address) {
  // With a segment at address 0x1000 and file offset 0x400, address 0x1010 lies at 0x410.
  // Comparing the difference with the size avoids an address + size that could overflow.
  for (const ElfSegment& segment : loaded)
    if (address >= segment.address && address - segment.address < segment.size)
      return segment.offset + (address - segment.address);
  return std::nullopt;
}

} // namespace

QString ElfSoname(QIODevice& file) {
  ElfReader elf(file);
  if (!elf.ReadHeader())
    return QString();
  const std::vector<ElfSegment> dynamic = elf.Segments(kElfDynamicSegment);
  if (dynamic.empty())
    return QString();
  std::optional<quint64> table, tableSize, name;
  for (const auto& [tag, value] : elf.DynamicEntries(dynamic.front())) {
    if (tag == kElfStringTable)
      table = value;
    else if (tag == kElfStringTableSize)
      tableSize = value;
    else if (tag == kElfSoname)
      name = value;
  }
  // The table's size may be missing; when it is there, this check also keeps the subtraction below
  // from wrapping.
  if (!table || !name || (tableSize && *name >= *tableSize))
    return QString();
  const std::optional<quint64> start = ElfFileOffset(elf.Segments(kElfLoadSegment), *table);
  if (!start || *name > std::numeric_limits<quint64>::max() - *start)
    return QString();
  const std::optional<QByteArray> text = elf.Text(*start + *name, tableSize ? *tableSize - *name : quint64(kMaxElfNameBytes));
  return text ? QString::fromUtf8(*text) : QString();
}
