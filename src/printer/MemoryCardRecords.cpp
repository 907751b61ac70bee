/*
 * Fits driver bytes to the fixed record size and converts the zero-padded name field to and from
 * plain bytes.
 */
#include "printer/MemoryCardRecords.h"

TMCGraphicInfo TMCGraphicInfo::FromBytes(const QByteArray& bytes) {
  TMCGraphicInfo info;
  info.bytes_ = bytes.left(kSize);
  info.bytes_.resize(kSize, '\0');
  return info;
}

QByteArray TMCGraphicInfo::Name() const {
  const QByteArray field = bytes_.mid(4, kNameSize);
  const qsizetype end = field.indexOf('\0');
  return end < 0 ? field : field.left(end);
}

void TMCGraphicInfo::SetName(const QByteArray& name) {
  // Cutting at 255 bytes leaves room for the closing zero.
  QByteArray field = name.left(kNameSize - 1);
  field.resize(kNameSize, '\0');
  bytes_.replace(4, kNameSize, field);
}
