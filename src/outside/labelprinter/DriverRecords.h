#pragma once
// Layouts the virtual label-printer driver writes: the signed tail and the variable area at the
// end of its DEVMODE private part, and the capability records it answers with.

#include "platform/ByteRecord.h"
#include "platform/DevMode.h"

#include <QByteArray>
#include <QList>

namespace DriverTail {
constexpr int kTailSize = 15;          // mode word, version word, second word, 9-byte signature
constexpr int kModeWord = 15;          // positions counted back from the end of the private part
constexpr int kVersionWord = 13;
constexpr int kSecondWord = 11;
constexpr int kSignature = 9;
constexpr int kAreaCounts = 61;        // c1..c4 of the variable area (version 7 and later)
// Counts of the variable area the virtual printers use: c2 x c3 + 4 x c1 + c4 bytes.
constexpr int kAreaC1 = 1, kAreaC2 = 2, kAreaC3 = 4, kAreaC4 = 4;
constexpr int kAreaRecordVersion = 4;

inline QByteArray signature(bool family64) { return family64 ? QByteArrayLiteral("VORALbl64") : QByteArrayLiteral("VORALabel"); }

// Writes mode word 0, the version word, the second word and the signature.
inline void write(DevMode& mode, int versionWord, bool family64) {
  const int end = mode.end();
  mode.setI16(end - kModeWord, 0);
  mode.setI16(end - kVersionWord, versionWord);
  mode.setI16(end - kSecondWord, 1);
  ByteRecord(mode.data(), mode.size()).setText(end - kSignature, kSignature, signature(family64));
}

inline QByteArray signatureOf(const DevMode& mode) {
  if (mode.dmDriverExtra() < kTailSize) return {};
  return ByteRecord(const_cast<char*>(mode.data()), mode.size()).text(mode.end() - kSignature, kSignature);
}

inline int areaStart(const DevMode& mode) {
  return mode.end() - kAreaCounts - (kAreaC2 * kAreaC3 + 4 * kAreaC1 + kAreaC4);
}

inline void writeVariableArea(DevMode& mode) {
  const int end = mode.end();
  mode.setI16(end - kAreaCounts, kAreaC1);
  mode.setI16(end - kAreaCounts + 2, kAreaC2);
  mode.setI16(end - kAreaCounts + 4, kAreaC3);
  mode.setI16(end - kAreaCounts + 6, kAreaC4);
  mode.setI16(areaStart(mode) + 2, kAreaRecordVersion);
}
}  // namespace DriverTail

namespace DriverRecords {
// One field of a capability record: its offset and width (2 or 4 bytes).
struct Field {
  int offset;
  int width;
};
// The records' fields from offset 2 on, in the order a profile lists their values.
inline const QList<Field> kHardwareIncrement = {{2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}};
inline const QList<Field> kBatch = {{2, 2}, {4, 2}, {6, 2}};
inline const QList<Field> kDrawMode = {{2, 2}, {4, 2}};
inline const QList<Field> kBarcodes = {{2, 2}, {4, 2}, {6, 2}};
inline const QList<Field> kBox = {{2, 2},  {4, 2},  {6, 2},  {8, 2},  {10, 2}, {12, 2}, {14, 2},
                                  {16, 4}, {20, 2}, {22, 2}, {24, 2}, {26, 2}, {28, 4}};
inline const QList<Field> kLine = {{2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 4}, {18, 2}};
inline const QList<Field> kEllipse = {{2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 4}, {18, 2}, {20, 4}};
inline const QList<Field> kInverse = {{2, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 2}};
inline const QList<Field> kGraphics = {{2, 2}, {4, 2}};

// Writes the values into the fields, as many as both lists have.
inline void fill(const ByteRecord& record, const QList<Field>& fields, const QList<int>& values) {
  for (int i = 0; i < fields.size() && i < values.size(); ++i) {
    if (fields[i].width == 4) record.setI32(fields[i].offset, values[i]);
    else record.setI16(fields[i].offset, values[i]);
  }
}
}  // namespace DriverRecords
