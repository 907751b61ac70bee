/*
 * Builds a property set stream from the inside out: small writers turn numbers into little-endian
 * bytes, the typed writers put a type tag before a value, and these values go with their ids into
 * sections and then a set. Offsets are worked out from the sizes of the parts, so every value must
 * be complete before it is handed to a section.
 */
#pragma once
// Property set streams written byte by byte, as other programs store them: typed values, and a
// set of sections made of them.

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <QtEndian>

#include <cstdint>
#include <utility>
#include <vector>

namespace PropertySetMaker {

inline QByteArray U16(uint16_t v) {
  QByteArray b(2, '\0');
  qToLittleEndian(v, b.data());
  return b;
}
inline QByteArray U32(uint32_t v) {
  QByteArray b(4, '\0');
  qToLittleEndian(v, b.data());
  return b;
}
// The outer remainder keeps a length that is already a multiple of 4 unchanged: 11 bytes gain 1,
// 12 gain none.
inline QByteArray Padded(QByteArray b) { return b.append((4 - b.size() % 4) % 4, '\0'); }
inline QByteArray Typed(uint16_t vt, const QByteArray& value) { return Padded(U16(vt) + U16(0) + value); }

inline QByteArray I2(int16_t v) { return Typed(2, U16(static_cast<uint16_t>(v))); }
inline QByteArray I4(int32_t v) { return Typed(3, U32(static_cast<uint32_t>(v))); }
inline QByteArray Bool(int16_t v) { return Typed(11, U16(static_cast<uint16_t>(v))); }
inline QByteArray FileTime(uint32_t high, uint32_t low) { return Typed(64, U32(low) + U32(high)); }
// The count includes the closing zero but not the padding: "ab" stores 3, and its 11 bytes become
// 12.
inline QByteArray LpStr(const QByteArray& text) { return Typed(30, U32(text.size() + 1) + text + '\0'); }
inline QByteArray LpWStr(const QString& text) {
  return Typed(31, U32(text.size() + 1) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2) +
                       QByteArray(2, '\0'));
}

inline QByteArray Guid(const QUuid& id) {
  QByteArray b = U32(id.data1) + U16(id.data2) + U16(id.data3);
  return b.append(reinterpret_cast<const char*>(id.data4), 8);
}

using Properties = std::vector<std::pair<uint32_t, QByteArray>>;

inline QByteArray Section(const Properties& properties) {
  QByteArray table, values;
  // Offsets count from the section's own start, past 8 bytes of header and 8 per property: with
  // two, the first value is at 24.
  const uint32_t start = 8 + 8 * static_cast<uint32_t>(properties.size());
  for (const auto& [id, bytes] : properties) {
    table += U32(id) + U32(start + values.size());
    values += bytes;
  }
  return U32(start + values.size()) + U32(properties.size()) + table + values;
}

// A set of the sections given, code page 1252 unless the properties hold one.
inline QByteArray Set(const std::vector<std::pair<QUuid, Properties>>& sections) {
  QByteArray head = U16(0xFFFE) + U16(0) + U32(0x00020006) + QByteArray(16, '\0') + U32(sections.size());
  QByteArray bodies;
  // These offsets count from the start of the whole stream instead: with one section, 28 + 20 puts
  // it at 48.
  const uint32_t start = 28 + 20 * static_cast<uint32_t>(sections.size());
  for (const auto& [fmtid, properties] : sections) {
    head += Guid(fmtid) + U32(start + bodies.size());
    bodies += Section(properties);
  }
  return head + bodies;
}

}  // namespace PropertySetMaker
