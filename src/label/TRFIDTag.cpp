/*
 * Keeps a label's RFID tag in step with what the printer driver reports about tag types. SetID
 * copies the driver's record into TagInfo, rebuilds the data fields, takes default settings when
 * the driver knows the type, and clears the plug-in data. The later checks ask the supervisor
 * afresh: AdaptToPrinter only notes mismatches on the label, while RecheckRFIDObjects changes the
 * label's objects. Load hands the tag to a TRFIDTagManager, which fills these same members in two
 * passes.
 */
#include "label/TRFIDTag.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "label/TRFIDTagManager.h"
#include "objects/TObject.h"
#include "platform/ByteRecord.h"
#include "printer/TSVisor.h"
#include "variables/TVar.h"

#include <QFile>

#include <algorithm>

namespace {
// Fields of the driver's tag-type record.
constexpr int kRecordBlocks = 10;
constexpr int kRecordBlockSize = 14;
constexpr int kRecordSupportedFields = 86;
// The fields an RFID object of a tag type without a data-field list shows.
constexpr int kUniqueIDObject = 1;
constexpr int kDataObject = 2;
// A read of this kind covers a byte range that must lie inside the field.
constexpr int kRangedRead = 0x02;
constexpr int kAnyRead = 0x01 | 0x02;
// Setup options that a reset takes from the tag type's record.
constexpr uint32_t kResetOptions[] = {2, 1, 16, 32, 64};

// The cast is there because ByteRecord takes a non-const pointer. The bytes are the supervisor's
// own record, so callers must only read through the result.
ByteRecord readingRFID(const QByteArray& record) {
  return ByteRecord(const_cast<char*>(record.constData()), static_cast<int>(record.size()));
}

// An RFID object becomes an ordinary one and is laid out again; a unique-ID object of a tag type
// without a data-field list keeps showing the label's unique-ID text.
void MakeOrdinary(TLabel& label, TObject& object, bool keepsUniqueID) {
  object.ContentsSource = TObject::kOrdinaryContents;
  // RFIDField has to be tested before it is zeroed below, or the unique-ID text would never be put
  // in.
  if (keepsUniqueID && object.RFIDField == kUniqueIDObject)
    object.SetCurrentValue(label.GetRFIDUniqueID(), -1, -1);
  object.RFIDField = 0;
  object.GetLimits();
  object.Update();
  label.InvalidateObject(&object);
}
}  // namespace

TRFIDTagInfo::TRFIDTagInfo(int16_t id, TLabel* owner) : Owner(owner) {
  if (const QByteArray* record = owner ? owner->GetSupervisor().GetRFIDinfo(id) : nullptr)
    TakeRecord(*record);
}

void TRFIDTagInfo::TakeRecord(const QByteArray& bytes) {
  const ByteRecord r = readingRFID(bytes);
  // Offsets are bytes into the driver's record and must match its layout; the constants 10, 14 and
  // 86 above name the same places as NumberOfBlocks, BlockSize and SupportedDataFields here.
  Size = r.i16(0), EnumNum = r.i16(2), ID = r.i16(4), Flags = r.i16(6), BlockFlags = r.i16(8);
  NumberOfBlocks = r.i16(10), NumberOfReservedBlocks = r.i16(12), BlockSize = r.i16(14), Antenna = r.i16(16);
  SetTagName(r.text(18, kTextSize));
  ReservedBlocksStartingPosition = r.i16(50), MaxRetryNumber = r.i16(52);
  SetupFlags = r.i32(54), SetupFlagsDefValues = r.i32(58);
  MaxTagsToStop = r.i16(62), Version = r.i16(64), DefTagsToStop = r.i16(66), DefRetryNumber = r.i16(68);
  RFIDElementFormatFlags = r.i16(70), DefRFIDElementFormatFlag = r.i16(72), DefBlockFlags = r.i16(74);
  CustomEpcTypeTable1 = r.i32(76), CustomEpcTypeTable2 = r.i32(80);
  TagPictureID = r.i16(84), SupportedDataFields = r.i32(86), ReadStoreFlags = r.i16(90);
  SetUniqueIDValue(r.text(118, kTextSize));
  // Lock entries are two bytes each from offset 150, so entry 3 is read at 156.
  for (int i = 0; i < kLockTableSize; ++i)
    BlockLockTable[static_cast<size_t>(i)] = r.i16(150 + 2 * i);
}

void TRFIDTagInfo::ClearData() {
  // With a null owner the constructor looks up no record, so every member starts at its default;
  // the three copied below are what survives the clearing.
  TRFIDTagInfo cleared(0, nullptr);
  cleared.Owner = Owner;
  cleared.TagPictureID = TagPictureID;
  cleared.SupportedDataFields = SupportedDataFields;
  *this = cleared;
}

int TRFIDTagData::GetEPCEncodingIDFromHeader() const {
  QByteArray encoding;
  GetEPCEncodingParameter(kEncodingOfHeader, TVoraContents(QByteArray::number(EPCHeader)), encoding);
  return encoding.trimmed().toInt();
}

void TRFIDTagData::GetEPCEncodingParameter(int kind, const TVoraContents& value, QByteArray& result) {
  (void)kind, (void)value;
  result.clear();
}

void TRFIDTagSettings::ResetSettings(const TRFIDTagInfo& reported) {
  AntennaOffset = 0;
  NumberOfRetries = reported.Version > 0 ? reported.DefRetryNumber : 1;
  MaxTagsToStop = reported.Version > 0 ? reported.DefTagsToStop : 0;
  // A bit is set only if the tag type both supports it and has it on by default. With SetupFlags
  // 19, SetupFlagsDefValues 18 and RfidFlags 5, bits 2 and 16 go on, bit 1 goes off and the
  // unlisted bit 4 stays: 22.
  for (uint32_t bit : kResetOptions) {
    const bool on = (reported.SetupFlags & bit) && (reported.SetupFlagsDefValues & bit);
    RfidFlags = on ? RfidFlags | bit : RfidFlags & ~bit;
  }
}

bool TRFIDTag::IsRFIDObjectInvalid(const QByteArray* tagType, const TObject* object) const {
  if (!tagType || !object)
    return true;
  const TSVisor& supervisor = Owner->GetSupervisor();
  const ByteRecord tag = readingRFID(*tagType);
  // Summed in 64 bits so that a large offset plus length cannot overflow and pass the range
  // checks.
  const int64_t end = int64_t{object->RFIDOffset} + object->RFIDLength;
  // Without a data-field list the object's field is one of two fixed kinds, and data is measured
  // against the whole tag: 8 blocks of 4 bytes hold 32, so offset 28 with length 4 fits and length
  // 5 does not. Other field numbers are accepted.
  if (tag.i32(kRecordSupportedFields) == 0) {
    if (object->RFIDField == kUniqueIDObject)
      return !supervisor.IsUniqueIDSupported(ID);
    if (object->RFIDField == kDataObject)
      return !supervisor.IsDataReadSupported(ID) || int64_t{tag.i16(kRecordBlocks)} * tag.i16(kRecordBlockSize) < end;
    return false;
  }
  const auto field = static_cast<uint32_t>(object->RFIDField);
  const int read = supervisor.GetReadSupportForField(ID, field);
  if (!(read & kAnyRead))
    return true;
  // The range is compared only when the ranged-read bit is set; a field with just the other read
  // bit is valid whatever the object's offset and length.
  return (read & kRangedRead) && supervisor.GetRFIDFieldTypeBytes(field) < end;
}

void TRFIDTag::RecheckRFIDObjects() {
  const TSVisor& supervisor = Owner->GetSupervisor();
  const QByteArray* tagType = supervisor.GetRFIDinfo(ID);
  bool changed = false;
  int valid = 0;
  for (TObject* object : Owner->GetObjects()) {
    if (object->ContentsSource != TObject::kRFIDContents) {
      object->RFIDField = 0;
      continue;
    }
    if (tagType && !IsRFIDObjectInvalid(tagType, object)) {
      ++valid;
      continue;
    }
    // Conversion comes before the label's unique-ID text is cleared further down, because
    // MakeOrdinary copies that text into the object.
    MakeOrdinary(*Owner, *object, tagType && readingRFID(*tagType).i32(kRecordSupportedFields) == 0);
    changed = true;
  }
  if (changed)
    ErrorHandler(kObjectsMadeOrdinary, Owner->GetParent());
  // With an unreported tag type the unique-ID text and the read flag stay as they were.
  if (!tagType)
    return;
  if (!supervisor.IsUniqueIDSupported(ID))
    Owner->SetRFIDUniqueID(TVoraContents());
  Owner->SetRFIDRead(supervisor.IsReadSupportAvailable(ID) && valid > 0);
}

void TRFIDTag::AdaptToPrinter() {
  if (ID == -1)
    return;
  const TSVisor& supervisor = Owner->GetSupervisor();
  if (supervisor.GetRFIDTagTypeCount() == 0) {
    Owner->AddPrinterChangeError(kNoRFIDPrinter);
    return;
  }
  if (!supervisor.GetRFIDinfo(ID)) {
    Owner->AddPrinterChangeError(kTagTypeNotOffered);
    return;
  }
  // A tag type without a data-field list has one field of type 0.
  std::vector<uint32_t> offered = supervisor.GetRFIDFieldTypesForTag(ID);
  if (offered.empty())
    offered.push_back(0);
  std::vector<uint32_t> held;
  for (const TRFIDTagData& field : DataFields)
    held.push_back(static_cast<uint32_t>(field.FieldTypeID));
  // The comparison covers count and order as well as the types, so the same types in another order
  // are also noted.
  if (held != offered)
    Owner->AddPrinterChangeError(kDataFieldsDiffer);
  if (IsReadAndStoreRequired() && !supervisor.IsReadSupportAvailable(ID))
    Owner->AddPrinterChangeError(kCannotReadBack);
}

void TRFIDTag::SetID(int id, bool force) {
  if (id == ID && !force)
    return;
  ID = id;
  // Replaces the old record copy, so a pointer or reference taken from GetTagInfo before this call
  // is no longer valid; the same goes for references into DataFields after the next line.
  TagInfo = std::make_unique<TRFIDTagInfo>(static_cast<int16_t>(id), Owner);
  CreateDataFields(id);
  if (Owner->GetSupervisor().GetRFIDinfo(id))
    Settings.ResetSettings(*TagInfo);
  PluginData.Clear();
}

void TRFIDTag::CreateDataFields(int id) {
  const TSVisor& supervisor = Owner->GetSupervisor();
  DataFields.assign(static_cast<size_t>(supervisor.GetNumOfRFIDFieldTypesForTag(id)), TRFIDTagData());
  const std::vector<uint32_t> types = supervisor.GetRFIDFieldTypesForTag(id);
  // The count and the type list come from separate supervisor calls; the loop stops at the
  // shorter, and fields beyond the list keep their default type.
  for (size_t i = 0; i < types.size() && i < DataFields.size(); ++i)
    DataFields[i].FieldTypeID = static_cast<int32_t>(types[i]);
}

bool TRFIDTag::IsReadAndStoreRequired() const {
  return ID != -1 && std::any_of(DataFields.begin(), DataFields.end(),
                                 [](const TRFIDTagData& field) { return field.IsReadStoreRequired; });
}

bool TRFIDTag::IsVariableUsed(const TVar& var) const {
  return std::any_of(DataFields.begin(), DataFields.end(), [&var](const TRFIDTagData& field) {
    return field.NumberOfBlocks >= 1 && std::any_of(field.Blocks.begin(), field.Blocks.end(), [&var](const TRFIDBlockData& block) {
             return block.VarID == var.ID;
           });
  });
}

bool TRFIDTag::IsCompatibleWith(const TVar& var, int id) const {
  for (const TRFIDTagData& field : DataFields) {
    if (field.NumberOfBlocks < 1)
      continue;
    for (const TRFIDBlockData& block : field.Blocks)
      if (block.VarID == id && block.nFieldLength > 0 && var.Length > block.nFieldLength)
        return false;
  }
  return true;
}

bool TRFIDTag::Load(TIO& io) {
  // Both passes share one manager and stream, and their results are ignored, so a pass that
  // returns 0 does not make the load fail.
  TRFIDTagManager manager(this, Owner, io);
  manager.Load(TRFIDTagManager::kRecordPart);
  manager.Load(TRFIDTagManager::kStringPart);
  return true;
}

QString TRFIDTagInfo::GetRFIDTagPictureFilePath() const {
  for (const QString& name : {QStringLiteral("RFIDTagPicture%1.wmf").arg(TagPictureID), QStringLiteral("rfid-tag.wmf")}) {
    const QString path = DeskTop.SystemFile(name);
    // Opening the file is the test for a usable picture; picture 7 tries RFIDTagPicture7.wmf, then
    // the general one, and an empty path means neither opened.
    if (QFile(path).open(QIODevice::ReadOnly))
      return path;
  }
  return {};
}
