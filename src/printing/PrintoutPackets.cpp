/*
 * Writes the two payloads at fixed byte offsets into zeroed buffers, each opening with its own
 * total size, so a field that is not set here reaches the driver as zero.
 */
#include "printing/PrintoutPackets.h"

#include "platform/ByteRecord.h"

namespace PrintoutPackets {

QByteArray PurePrintNotice() {
  QByteArray bytes(kJobStartSize, '\0');
  const ByteRecord record(bytes);
  record.setI16(0, kJobStartSize);
  record.setI16(266, 1);
  return bytes;
}

QByteArray PageHeader::ToBytes() const {
  QByteArray bytes(kPageHeaderSize, '\0');
  const ByteRecord record(bytes);
  record.setI16(0, kPageHeaderSize);
  record.setI32(2, nCopies);
  record.setI16(6, ParameterID);
  record.setI16(8, ParameterValue);
  record.setI16(10, bIncomplete ? 1 : 0);
  record.setI16(12, bRFIDRead ? 1 : 0);
  return bytes;
}

} // namespace PrintoutPackets
