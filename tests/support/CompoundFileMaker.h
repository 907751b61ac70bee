#pragma once
// Compound files built byte by byte, as other writers lay them out, for readers' cases that the
// project's writer (libgsf) cannot make or makes slowly: a root storage holding one empty stream
// for each name given, its siblings linked in one chain to the right (the order of the names) or to
// the left. Sectors of 4096 bytes (version 4): the header's sector, the allocation table's sectors
// (listed in the header; up to 109 of them hold any directory a reader accepts) and the directory.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace compoundfiles {

enum class Siblings { ToTheRight, ToTheLeft };

namespace detail {

constexpr int kSectorSize = 4096;
constexpr int kEntrySize = 128;
constexpr quint32 kNone = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;

inline void Put32(QByteArray& bytes, qsizetype at, quint32 value) { qToLittleEndian<quint32>(value, bytes.data() + at); }
inline void Put16(QByteArray& bytes, qsizetype at, quint16 value) { qToLittleEndian<quint16>(value, bytes.data() + at); }

inline QByteArray Entry(const QString& name, quint8 type, quint32 left, quint32 right, quint32 child) {
  QByteArray entry(kEntrySize, '\0');
  for (qsizetype i = 0; i < name.size(); ++i)
    Put16(entry, 2 * i, name[i].unicode());
  Put16(entry, 64, quint16(name.isEmpty() ? 0 : 2 * (name.size() + 1)));
  entry[66] = char(type);
  entry[67] = 1;  // black
  Put32(entry, 68, left);
  Put32(entry, 72, right);
  Put32(entry, 76, child);
  Put32(entry, 116, kEndOfChain);
  return entry;
}

}  // namespace detail

inline QByteArray EmptyStreams(const QStringList& names, Siblings siblings) {
  using namespace detail;
  const quint32 count = quint32(names.size());
  const quint32 perSector = kSectorSize / kEntrySize;
  const quint32 directorySectors = (count + 1 + perSector - 1) / perSector;
  quint32 fatSectors = 1;
  while (fatSectors * (kSectorSize / 4) < fatSectors + directorySectors)
    ++fatSectors;
  // The root's child is the chain's first link; each stream links to the next one on the chain's side.
  const bool right = siblings == Siblings::ToTheRight;
  QByteArray directory = Entry(QStringLiteral("Root Entry"), 5, kNone, kNone, count == 0 ? kNone : 1);
  for (quint32 i = 1; i <= count; ++i) {
    const quint32 next = i == count ? kNone : i + 1;
    directory += Entry(names[int(i - 1)], 2, right ? kNone : next, right ? next : kNone, kNone);
  }
  while (directory.size() < qsizetype(directorySectors) * kSectorSize)
    directory += Entry(QString(), 0, kNone, kNone, kNone);

  QByteArray fat(qsizetype(fatSectors) * kSectorSize, '\xFF');
  for (quint32 i = 0; i < fatSectors; ++i)
    Put32(fat, 4 * i, kFatSector);
  for (quint32 i = 0; i < directorySectors; ++i)
    Put32(fat, 4 * (fatSectors + i), i + 1 == directorySectors ? kEndOfChain : fatSectors + i + 1);

  QByteArray header(kSectorSize, '\0');
  header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  Put16(header, 24, 0x3E);
  Put16(header, 26, 4);
  Put16(header, 28, 0xFFFE);
  Put16(header, 30, 12);  // sectors of 2^12 bytes
  Put16(header, 32, 6);   // small sectors of 2^6 bytes
  Put32(header, 40, directorySectors);
  Put32(header, 44, fatSectors);
  Put32(header, 48, fatSectors);  // the directory follows the table
  Put32(header, 56, kSectorSize);
  Put32(header, 60, kEndOfChain);
  Put32(header, 68, kEndOfChain);
  for (int i = 0; i < 109; ++i)
    Put32(header, 76 + 4 * i, quint32(i) < fatSectors ? quint32(i) : kNone);
  return header + fat + directory;
}

}  // namespace compoundfiles
