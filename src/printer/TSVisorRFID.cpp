// The RFID tag types and RFID field types the driver reports, and what they say about reading a
// tag back.

#include "printer/TSVisor.h"

#include "platform/ByteRecord.h"
#include "platform/TPrintDC.h"

namespace {
// A driver that never ends its list is not asked beyond this many records.
constexpr int kMaxRFIDRecords = 256;
// Tag-type record: index asked, ID (0 ends the list), flags, blocks, block size, supported data
// fields; the bytes that end its two texts.
constexpr int kTagIndex = 2;
constexpr int kTagID = 4;
constexpr int kTagFlags = 6;
constexpr int kTagSupportedFields = 86;
constexpr int kTagNameEnd = 49;
constexpr int kTagUniqueIDEnd = 149;
// Field-type record: index asked, field type bit (0 ends the list), read flags.
constexpr int kFieldIndex = 4;
constexpr int kFieldType = 10;
constexpr int kFieldBlocks = 6;
constexpr int kFieldBlockSize = 8;
constexpr int kFieldReadFlags = 54;
constexpr int kFieldReadable = 0x01 | 0x02;
// Tag-type flags of a tag type without a data-field list: read support of its unique ID (2) and
// of its data (2 and 1).
constexpr int kUniqueIDReadSupport = 0x0800;
constexpr int kDataReadSupport2 = 0x0080;
constexpr int kDataReadSupport1 = 0x0100;
constexpr uint32_t kUniqueIDField = 1;
constexpr uint32_t kDataField = 2;

ByteRecord reading(const QByteArray& record) {
  return ByteRecord(const_cast<char*>(record.constData()), static_cast<int>(record.size()));
}

int32_t supportedFields(const QByteArray& tag) { return reading(tag).i32(kTagSupportedFields); }

bool belongsTo(uint32_t bit, int32_t set) { return (bit & static_cast<uint32_t>(set)) == bit; }
}  // namespace

void TSVisor::ClearRFIDLists() {
  rfidTags_.clear();
  rfidFields_.clear();
}

void TSVisor::ReadRFIDLists(TPrintDC& dc) {
  ClearRFIDLists();
  // Records asked by index until the driver answers an empty one (or fails).
  const auto readList = [this, &dc](int command, int size, int indexAt, const auto& isEnd) {
    std::vector<QByteArray> list;
    for (int index = 0; index < kMaxRFIDRecords; ++index) {
      QByteArray answer(size, '\0');
      const ByteRecord record(answer);
      record.setI16(0, size);
      record.setI16(indexAt, index);
      int result = 0;
      if (SendEscape(dc, command, size, answer.data(), &result, false) < 0 || isEnd(record))
        break;
      list.push_back(answer);
    }
    return list;
  };
  rfidTags_ = readList(kRFIDTagCommand, kRFIDTagSize, kTagIndex, [](const ByteRecord& r) { return r.i16(kTagID) == 0; });
  for (QByteArray& tag : rfidTags_) {
    ByteRecord(tag).setU8(kTagNameEnd, 0);
    ByteRecord(tag).setU8(kTagUniqueIDEnd, 0);
  }
  rfidFields_ = readList(kRFIDFieldCommand, kRFIDFieldSize, kFieldIndex,
                         [](const ByteRecord& r) { return r.i32(kFieldType) == 0; });
}

const QByteArray* TSVisor::GetRFIDinfo(int id) const {
  for (const QByteArray& tag : rfidTags_)
    if (reading(tag).i16(kTagID) == id)
      return &tag;
  return nullptr;
}

std::vector<uint32_t> TSVisor::GetRFIDFieldTypesForTag(int id) const {
  std::vector<uint32_t> bits;
  const QByteArray* tag = GetRFIDinfo(id);
  if (!tag || supportedFields(*tag) == 0)
    return bits;
  for (const QByteArray& field : rfidFields_) {
    const auto bit = static_cast<uint32_t>(reading(field).i32(kFieldType));
    if (belongsTo(bit, supportedFields(*tag)))
      bits.push_back(bit);
  }
  return bits;
}

int TSVisor::GetNumOfRFIDFieldTypesForTag(int id) const {
  const QByteArray* tag = GetRFIDinfo(id);
  if (!tag)
    return 0;
  return supportedFields(*tag) == 0 ? 1 : static_cast<int>(GetRFIDFieldTypesForTag(id).size());
}

bool TSVisor::IsUniqueIDSupported(int id) const {
  const QByteArray* tag = GetRFIDinfo(id);
  return tag && supportedFields(*tag) == 0 && (reading(*tag).i16(kTagFlags) & kReadsUniqueID);
}

bool TSVisor::AnyFieldTypeReads(const QByteArray& tag) const {
  for (const QByteArray& field : rfidFields_) {
    const ByteRecord record = reading(field);
    if (belongsTo(static_cast<uint32_t>(record.i32(kFieldType)), supportedFields(tag)) &&
        (record.i16(kFieldReadFlags) & kFieldReadable))
      return true;
  }
  return false;
}

bool TSVisor::IsDataReadSupported(int id) const {
  const QByteArray* tag = GetRFIDinfo(id);
  if (!tag)
    return false;
  if (supportedFields(*tag) == 0)
    return reading(*tag).i16(kTagFlags) & kReadsData;
  return AnyFieldTypeReads(*tag);
}

bool TSVisor::IsReadSupportAvailable(int id) const {
  const QByteArray* tag = GetRFIDinfo(id);
  if (!tag)
    return false;
  if (supportedFields(*tag) == 0)
    return IsUniqueIDSupported(id) || IsDataReadSupported(id);
  return AnyFieldTypeReads(*tag);
}

const QByteArray* TSVisor::GetRFIDFieldType(uint32_t fieldType) const {
  for (const QByteArray& field : rfidFields_)
    if (static_cast<uint32_t>(reading(field).i32(kFieldType)) == fieldType)
      return &field;
  return nullptr;
}

int TSVisor::GetRFIDFieldTypeBytes(uint32_t fieldType) const {
  const QByteArray* field = GetRFIDFieldType(fieldType);
  return field ? reading(*field).i16(kFieldBlocks) * reading(*field).i16(kFieldBlockSize) : 0;
}

int TSVisor::GetReadSupportForField(int id, uint32_t field) const {
  const QByteArray* tag = GetRFIDinfo(id);
  if (!tag)
    return 0;
  if (supportedFields(*tag) == 0) {
    const int flags = reading(*tag).i16(kTagFlags);
    if (field == kUniqueIDField)
      return flags & kUniqueIDReadSupport ? 2 : 0;
    if (field == kDataField)
      return (flags & kDataReadSupport2 ? 2 : 0) + (flags & kDataReadSupport1 ? 1 : 0);
    return 0;
  }
  if (!belongsTo(field, supportedFields(*tag)))
    return 0;
  const QByteArray* type = GetRFIDFieldType(field);
  return type ? reading(*type).i16(kFieldReadFlags) : 0;
}
