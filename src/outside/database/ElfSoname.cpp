#include "outside/database/ElfSoname.h"

#include <QtEndian>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr quint32 kElfLoadSegment = 1;       // PT_LOAD
constexpr quint32 kElfDynamicSegment = 2;    // PT_DYNAMIC
constexpr quint64 kElfDynamicEnd = 0;        // DT_NULL
constexpr quint64 kElfStringTable = 5;       // DT_STRTAB
constexpr quint64 kElfStringTableSize = 10;  // DT_STRSZ
constexpr quint64 kElfSoname = 14;           // DT_SONAME
constexpr int kMaxElfProgramHeaders = 512;
constexpr qint64 kMaxElfDynamicBytes = 64 * 1024;
constexpr qint64 kMaxElfNameBytes = 4096;

struct ElfSegment {
  quint64 offset = 0, address = 0, size = 0;
};

// Reads the ELF file's numbers in its own width and byte order, never more than kMaxElfBytes.
class ElfReader {
public:
  explicit ElfReader(QIODevice& file) : file_(file) {}

  bool ReadHeader() {
    const QByteArray ident = Read(0, 16);
    if (ident.size() < 16 || !ident.startsWith("\x7f" "ELF") || (ident[4] != 1 && ident[4] != 2) ||
        (ident[5] != 1 && ident[5] != 2))
      return false;
    wide_ = ident[4] == 2;
    bigEndian_ = ident[5] == 2;
    header_ = Read(0, wide_ ? 64 : 52);
    return header_.size() == (wide_ ? 64 : 52);
  }

  std::vector<ElfSegment> Segments(quint32 type) {
    const quint64 table = Number(header_, wide_ ? 0x20 : 0x1C, wide_ ? 8 : 4);
    const quint64 entrySize = Number(header_, wide_ ? 0x36 : 0x2A, 2);
    const quint64 count = Number(header_, wide_ ? 0x38 : 0x2C, 2);
    std::vector<ElfSegment> segments;
    if (entrySize < quint64(wide_ ? 56 : 32) || count > kMaxElfProgramHeaders)
      return segments;
    for (quint64 i = 0; i < count; ++i) {
      const QByteArray entry = Read(table + i * entrySize, qint64(wide_ ? 56 : 32));
      if (entry.size() < (wide_ ? 56 : 32))
        break;
      if (Number(entry, 0, 4) != type)
        continue;
      if (wide_)
        segments.push_back({Number(entry, 8, 8), Number(entry, 16, 8), Number(entry, 32, 8)});
      else
        segments.push_back({Number(entry, 4, 4), Number(entry, 8, 4), Number(entry, 16, 4)});
    }
    return segments;
  }

  // The dynamic section's entries as tag and value, up to its end mark.
  std::vector<std::pair<quint64, quint64>> DynamicEntries(const ElfSegment& dynamic) {
    const qint64 entrySize = wide_ ? 16 : 8;
    const QByteArray bytes = Read(dynamic.offset, qint64(std::min<quint64>(dynamic.size, kMaxElfDynamicBytes)));
    std::vector<std::pair<quint64, quint64>> entries;
    for (qint64 at = 0; at + entrySize <= bytes.size(); at += entrySize) {
      const quint64 tag = Number(bytes, at, entrySize / 2);
      if (tag == kElfDynamicEnd)
        break;
      entries.emplace_back(tag, Number(bytes, at + entrySize / 2, entrySize / 2));
    }
    return entries;
  }

  // The text at the file offset up to its NUL; nothing when none ends within kMaxElfNameBytes.
  std::optional<QByteArray> Text(quint64 offset, quint64 limit) {
    const QByteArray bytes = Read(offset, qint64(std::min<quint64>(limit, kMaxElfNameBytes)));
    const qsizetype end = bytes.indexOf('\0');
    return end < 0 ? std::nullopt : std::optional<QByteArray>(bytes.left(end));
  }

private:
  // Up to size bytes at the offset; fewer at the end of the file or past the reading budget.
  QByteArray Read(quint64 offset, qint64 size) {
    if (offset >= quint64(file_.size()) || size <= 0 || !file_.seek(qint64(offset)))
      return QByteArray();
    size = std::min(size, kMaxElfBytes - read_);
    if (size <= 0)
      return QByteArray();
    QByteArray bytes = file_.read(size);
    read_ += bytes.size();
    return bytes;
  }

  quint64 Number(const QByteArray& bytes, qint64 at, qint64 width) const {
    if (at < 0 || at + width > bytes.size())
      return 0;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    switch (width) {
    case 2: return bigEndian_ ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    case 4: return bigEndian_ ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    default: return bigEndian_ ? qFromBigEndian<quint64>(p) : qFromLittleEndian<quint64>(p);
    }
  }

  QIODevice& file_;
  QByteArray header_;
  bool wide_ = true;
  bool bigEndian_ = false;
  qint64 read_ = 0;
};

// The file offset of a loaded address, through the segment that holds it.
std::optional<quint64> ElfFileOffset(const std::vector<ElfSegment>& loaded, quint64 address) {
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
  if (!table || !name || (tableSize && *name >= *tableSize))
    return QString();
  const std::optional<quint64> start = ElfFileOffset(elf.Segments(kElfLoadSegment), *table);
  if (!start || *name > std::numeric_limits<quint64>::max() - *start)
    return QString();
  const std::optional<QByteArray> text = elf.Text(*start + *name, tableSize ? *tableSize - *name : kMaxElfNameBytes);
  return text ? QString::fromUtf8(*text) : QString();
}
