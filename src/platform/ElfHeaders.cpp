/*
 * Decodes ELF headers from small pieces of the file, each fetched by Read and charged to one
 * budget for the reader's lifetime. ReadHeader has to succeed first, since it sets the width and
 * byte order that Number and HeaderNumber apply to every later field. Extent joins the header
 * tables with the segments' ends, and ElfCutShort compares the result with the file's size.
 */
#include "platform/ElfHeaders.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

constexpr quint64 kElfDynamicEnd = 0;  // DT_NULL
constexpr qint64 kMaxElfDynamicBytes = 64 * 1024;

// a + b, or none past 64 bits.
std::optional<quint64> Sum(quint64 a, quint64 b) {
  if (a > std::numeric_limits<quint64>::max() - b)
    return std::nullopt;
  return a + b;
}

// The end of a table of count entries of size bytes at offset, or none past 64 bits.
std::optional<quint64> TableEnd(quint64 offset, quint64 count, quint64 size) {
  // Dividing first shows whether count * size would wrap; the test of size keeps the divisor from
  // being zero.
  if (size != 0 && count > std::numeric_limits<quint64>::max() / size)
    return std::nullopt;
  return Sum(offset, count * size);
}

}  // namespace

bool ElfReader::ReadHeader() {
  const QByteArray ident = Read(0, 16);
  // Byte 4 tells 32 bits (1) from 64 (2), byte 5 little-endian (1) from big-endian (2). The
  // literal is split because the E would otherwise count as a digit of the hex escape.
  if (ident.size() < 16 || !ident.startsWith("\x7f" "ELF") || (ident[4] != 1 && ident[4] != 2) ||
      (ident[5] != 1 && ident[5] != 2))
    return false;
  wide_ = ident[4] == 2;
  bigEndian_ = ident[5] == 2;
  header_ = Read(0, wide_ ? 64 : 52);
  return header_.size() == (wide_ ? 64 : 52);
}

std::vector<ElfSegment> ElfReader::Segments(std::optional<quint32> type) {
  const quint64 table = HeaderNumber(0x1C, 0x20, 4, 8);
  const quint64 entrySize = HeaderNumber(0x2A, 0x36, 2, 2);
  const quint64 count = HeaderNumber(0x2C, 0x38, 2, 2);
  std::vector<ElfSegment> segments;
  // Entries longer than the fields read here are accepted and stepped over by their stated size;
  // shorter ones would make neighbouring entries overlap.
  if (entrySize < quint64(wide_ ? 56 : 32) || count > kMaxElfProgramHeaders)
    return segments;
  for (quint64 i = 0; i < count; ++i) {
    const QByteArray entry = Read(table + i * entrySize, qint64(wide_ ? 56 : 32));
    if (entry.size() < (wide_ ? 56 : 32))
      break;
    if (type && Number(entry, 0, 4) != *type)
      continue;
    // The 64-bit entry has its flags ahead of the offset, so the fields do not simply double their
    // positions. The last one is the size in the file, not in memory.
    if (wide_)
      segments.push_back({Number(entry, 8, 8), Number(entry, 16, 8), Number(entry, 32, 8)});
    else
      segments.push_back({Number(entry, 4, 4), Number(entry, 8, 4), Number(entry, 16, 4)});
  }
  return segments;
}

std::vector<std::pair<quint64, quint64>> ElfReader::DynamicEntries(const ElfSegment& dynamic) {
  const qint64 entrySize = wide_ ? 16 : 8;
  const QByteArray bytes = Read(dynamic.offset, qint64(std::min<quint64>(dynamic.size, kMaxElfDynamicBytes)));
  std::vector<std::pair<quint64, quint64>> entries;
  // Tag and value each take half an entry, 8 + 8 or 4 + 4 bytes; an incomplete entry at the end is
  // ignored.
  for (qint64 at = 0; at + entrySize <= bytes.size(); at += entrySize) {
    const quint64 tag = Number(bytes, at, entrySize / 2);
    if (tag == kElfDynamicEnd)
      break;
    entries.emplace_back(tag, Number(bytes, at + entrySize / 2, entrySize / 2));
  }
  return entries;
}

std::optional<QByteArray> ElfReader::Text(quint64 offset, quint64 limit) {
  const QByteArray bytes = Read(offset, qint64(std::min<quint64>(limit, kMaxElfNameBytes)));
  const qsizetype end = bytes.indexOf('\0');
  // A name cut by the limit has no NUL and gives nothing, so it cannot pass for a whole one.
  return end < 0 ? std::nullopt : std::optional<QByteArray>(bytes.left(end));
}

std::optional<quint64> ElfReader::Extent() {
  const quint64 programHeaders = HeaderNumber(0x2C, 0x38, 2, 2);
  // Checked here because Segments would answer such a count with an empty list, and the extent
  // would come out too small.
  if (programHeaders > kMaxElfProgramHeaders)
    return std::nullopt;
  std::optional<quint64> extent = TableEnd(HeaderNumber(0x1C, 0x20, 4, 8), programHeaders, HeaderNumber(0x2A, 0x36, 2, 2));
  const std::optional<quint64> sections =
      TableEnd(HeaderNumber(0x20, 0x28, 4, 8), HeaderNumber(0x30, 0x3C, 2, 2), HeaderNumber(0x2E, 0x3A, 2, 2));
  if (!extent || !sections)
    return std::nullopt;
  extent = std::max(*extent, *sections);
  // With two 56-byte entries at offset 64 the table ends at 176; a segment of 1000 bytes at 4096
  // moves the extent to 5096.
  for (const ElfSegment& segment : Segments()) {
    const std::optional<quint64> end = Sum(segment.offset, segment.size);
    if (!end)
      return std::nullopt;
    extent = std::max(*extent, *end);
  }
  return extent;
}

QByteArray ElfReader::Read(quint64 offset, qint64 size) {
  if (offset >= quint64(file_.size()) || size <= 0 || !file_.seek(qint64(offset)))
    return QByteArray();
  // A request beyond the remaining budget is shortened, and once the budget is spent reads come
  // back empty, as at the file's end.
  size = std::min(size, kMaxElfBytes - read_);
  if (size <= 0)
    return QByteArray();
  QByteArray bytes = file_.read(size);
  read_ += bytes.size();
  return bytes;
}

quint64 ElfReader::Number(const QByteArray& bytes, qint64 at, qint64 width) const {
  // A field outside the bytes reads as 0, so callers that must tell the two apart check the length
  // beforehand.
  if (at < 0 || at + width > bytes.size())
    return 0;
  const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
  switch (width) {
  case 2: return bigEndian_ ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
  case 4: return bigEndian_ ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
  default: return bigEndian_ ? qFromBigEndian<quint64>(p) : qFromLittleEndian<quint64>(p);
  }
}

quint64 ElfReader::HeaderNumber(qint64 at32, qint64 at64, qint64 width32, qint64 width64) const {
  return wide_ ? Number(header_, at64, width64) : Number(header_, at32, width32);
}

QString ElfCutShort(QIODevice& file) {
  ElfReader elf(file);
  if (!elf.ReadHeader())
    return QString();
  const std::optional<quint64> extent = elf.Extent();
  const quint64 size = quint64(std::max<qint64>(file.size(), 0));
  if (!extent || *extent <= size)
    return QString();
  return QStringLiteral("the file ends at byte %1, where its headers place data up to byte %2: it was cut short")
      .arg(size)
      .arg(*extent);
}
