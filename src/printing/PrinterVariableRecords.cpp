/*
 * Fills a zeroed 363-byte block at fixed offsets: the constructor writes the fields common to the
 * record kinds, and the setters add the rest before the caller sends Bytes(). LongText builds the
 * separate packet for a text its field cannot hold, and IsRequired searches the driver's list of
 * requested items.
 */
#include "printing/PrinterVariableRecords.h"

#include "platform/ByteRecord.h"
#include "printer/vdmProdQuery.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <algorithm>

namespace {

constexpr int kRecordLongNameField = 128;
constexpr int kRecordHighestFormat = 7;
constexpr int kRecordFixedLength = 0x80;

// Codes 1 and 3 become 1 and 2; anything else, 2 included, is sent as 0.
int RecordJustification(int justification) {
  if (justification == 1)
    return 1;
  return justification == 3 ? 2 : 0;
}

} // namespace

PrinterVariableRecord::PrinterVariableRecord(const TVar& var, int kind) : bytes_(kSize, '\0') {
  const ByteRecord record(bytes_);
  record.setI16(0, kSize);
  record.setI16(2, var.Length);
  record.setI16(4, kind);
  record.setI16(6, RecordJustification(var.Justification));
  record.setU8(8, static_cast<unsigned char>(var.PadCharacter));
  record.setI16(9, var.ID);
  record.setText(11, kTextField, var.LongName);
  if (kind != kPrinterClock)
    record.setText(177, kRecordLongNameField, var.LongName);
  record.setI16(319, 3);
}

void PrinterVariableRecord::SetText(int offset, const QByteArray& text) { ByteRecord(bytes_).setText(offset, kTextField, text); }

void PrinterVariableRecord::SetWord(int offset, int value) { ByteRecord(bytes_).setI16(offset, value); }

// The ID of an attached Format wins over FormatID. Flags 0x40 on a fixed-length variable go out as
// 0xC0.
void PrinterVariableRecord::SetFormatAndFlags(const TVar& var, int flags) {
  const int format = var.Format ? var.Format->ID : var.FormatID;
  SetWord(313, format > kRecordHighestFormat ? kRecordHighestFormat + 1 : format);
  SetWord(305, flags | (var.FixedLength ? kRecordFixedLength : 0));
}

bool PrinterVariableRecord::IsRequired(const vdmProdQuery* items, int count, int key) {
  return std::any_of(items, items + count, [key](const vdmProdQuery& item) { return item.Kind == key; });
}

QByteArray PrinterVariableRecord::LongText(int varID, int part, const QByteArray& text) {
  const int length = static_cast<int>(text.size());
  // Twelve bytes of head, the text, its closing zero and one more zero: "AB" gives 16 bytes, with
  // 3 (text and closing zero) in the length word.
  QByteArray bytes(length + 14, '\0');
  const ByteRecord packet(bytes);
  packet.setI16(0, 13);
  packet.setI16(6, varID);
  packet.setI16(8, part);
  packet.setI16(10, length + 1);
  std::copy_n(text.constData(), length, bytes.data() + 12);
  return bytes;
}
