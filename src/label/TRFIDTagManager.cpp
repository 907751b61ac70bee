/*
 * Fills a TRFIDTag from a label file in two passes that must run in order. The record pass reads
 * typed values for a single data field and then the tag information, and makes sure that a TagInfo
 * object exists. The string pass parses key=value texts over that state and can hold several data
 * fields. Both passes select the tag type through SetID, which may discard the data fields,
 * TagInfo and plug-in data, so whatever depends on these is read or applied after it. Variable
 * links are looked up in the label's variables during the load.
 */
#include "label/TRFIDTagManager.h"

#include "core/TVoraProfile.h"
#include "functions/RecordValues.h"
#include "label/TLabel.h"
#include "label/TRFIDTag.h"
#include "outside/common/TProfileIO.h"
#include "variables/TVars.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

namespace {

enum SubStream {
  kElementStream = 10,
  kRetriesStream = 20,
  kEpcStream = 22,
  kTagsToStopStream = 23,
  // Asked for twice in the record pass: for the encoding values in LoadOldRFID, then for the tag
  // information in the RFIDTAGINFO section.
  kEncodingStream = 28,
  kStringStream = 30,
  kPluginStream = 42,
};

int16_t ReadShort(TIO& io) {
  short value = 0;
  io.Read(value);
  return value;
}

// A count of the file, refused beyond what the element can hold.
int ReadBoundedCount(TIO& io, int most) {
  const int count = ReadInt(io);
  // Only the upper limit is checked. A negative count is returned as it is, and LoadOldRFID turns
  // it into an empty block list.
  if (count > most)
    throw TIOError("an RFID count beyond what a tag holds");
  return count;
}

// One value of the tag information: its key in the string part (none for the ID, which the string
// part gives as TagID and applies first) and its member, a short, a long or a text of up to 31
// characters. The table holds the record part's values in their order (the record part has no
// picture ID, supported data fields or read-store flags; the lock table follows them).
using TagInfoMember = std::variant<int16_t TRFIDTagInfo::*, int32_t TRFIDTagInfo::*, QByteArray TRFIDTagInfo::*>;
struct TagInfoValue {
  const char* key;
  TagInfoMember member;
  bool inRecordPart = true;
};
// The order is the stored order of the record part, which has no keys to find values by: moving an
// entry, or adding one without inRecordPart false, shifts every value read after it.
const TagInfoValue kTagInfoValues[] = {
    {"TagSize", &TRFIDTagInfo::Size},
    {"EnumNumber", &TRFIDTagInfo::EnumNum},
    {nullptr, &TRFIDTagInfo::ID},
    {"Flags", &TRFIDTagInfo::Flags},
    {"BlockFlags", &TRFIDTagInfo::BlockFlags},
    {"NumberOfBlocks", &TRFIDTagInfo::NumberOfBlocks},
    {"NumberOfReservedBlocks", &TRFIDTagInfo::NumberOfReservedBlocks},
    {"BlockSize", &TRFIDTagInfo::BlockSize},
    {"IsAntennaAvailable", &TRFIDTagInfo::Antenna},
    {"TagName", &TRFIDTagInfo::TagName},
    {"ReservedBlocksStartingPosition", &TRFIDTagInfo::ReservedBlocksStartingPosition},
    {"MaxRetryNumber", &TRFIDTagInfo::MaxRetryNumber},
    {"SetupFlags", &TRFIDTagInfo::SetupFlags},
    {"SetupFlagsDefValues", &TRFIDTagInfo::SetupFlagsDefValues},
    {"MaxTagsToStop", &TRFIDTagInfo::MaxTagsToStop},
    {"Version", &TRFIDTagInfo::Version},
    {"DefTagsToStop", &TRFIDTagInfo::DefTagsToStop},
    {"DefRetryNumber", &TRFIDTagInfo::DefRetryNumber},
    {"RFIDElementFormatFlags", &TRFIDTagInfo::RFIDElementFormatFlags},
    {"DefRFIDElementFormatFlag", &TRFIDTagInfo::DefRFIDElementFormatFlag},
    {"DefBlockFlags", &TRFIDTagInfo::DefBlockFlags},
    {"CustomEpcTypeTable1", &TRFIDTagInfo::CustomEpcTypeTable1},
    {"CustomEpcTypeTable2", &TRFIDTagInfo::CustomEpcTypeTable2},
    {"UniqueIDValue", &TRFIDTagInfo::UniqueIDValue},
    {"TagPictureID", &TRFIDTagInfo::TagPictureID, false},
    {"SupportedDataFields", &TRFIDTagInfo::SupportedDataFields, false},
    {"ReadStoreFlags", &TRFIDTagInfo::ReadStoreFlags, false},
};

// A text of the tag information keeps 31 characters and its terminator.
QByteArray TagInfoText(const QByteArray& text) { return text.left(TRFIDTagInfo::kTextSize - 1); }

// Applies the member pointer to an imagined TRFIDTagInfo and strips the reference, giving int16_t,
// int32_t or QByteArray, by which the visitors below choose how to read.
template <class Field>
using TagInfoValueOf = std::remove_reference_t<decltype(std::declval<TRFIDTagInfo&>().*std::declval<Field>())>;

void ReadTagInfoRecord(TIO& io, TRFIDTagInfo& info, const TagInfoMember& member) {
  std::visit(
      [&](auto field) {
        using Value = TagInfoValueOf<decltype(field)>;
        // The choice must be made at compile time, since each instance of the lambda has one
        // member type and the other branches need not suit it.
        if constexpr (std::is_same_v<Value, QByteArray>)
          info.*field = TagInfoText(records::ReadCText(io, TRFIDTagInfo::kTextSize));
        else if constexpr (std::is_same_v<Value, int16_t>)
          info.*field = ReadShort(io);
        else
          info.*field = ReadLong(io);
      },
      member);
}

// A missing key gives 0, or an empty text.
void ReadTagInfoKey(TVoraProfile& profile, const char* key, TRFIDTagInfo& info, const TagInfoMember& member) {
  std::visit(
      [&](auto field) {
        using Value = TagInfoValueOf<decltype(field)>;
        if constexpr (std::is_same_v<Value, QByteArray>)
          info.*field = TagInfoText(profile.GetString(key, ""));
        else
          info.*field = static_cast<Value>(profile.GetInt(key, 0));
      },
      member);
}

// Keys begin with the field's index, then the block's if there is one: field 1 gives "1IsEPC", and
// its block 3 gives "1Block3VarID".
QByteArray FieldKey(int field, const char* name) { return QByteArray::number(field) + name; }
QByteArray FieldKey(int field, int block, const char* name) {
  return QByteArray::number(field) + "Block" + QByteArray::number(block) + name;
}

}  // namespace

int TRFIDTagManager::Load(int method) { return method == kRecordPart ? LoadOldRFID() : LoadRFIDFromLabel(); }

// The record part describes one data field only. A tag type for which SetID created none gets one
// here, so the values read have somewhere to go.
TRFIDTagData& TRFIDTagManager::FirstDataField() {
  std::vector<TRFIDTagData>& fields = Tag->GetDataFields();
  if (fields.empty())
    fields.emplace_back();
  return fields.front();
}

void TRFIDTagManager::ResolveVariable(TRFIDBlockData& block) const {
  // A VarID of -1 means that no variable fills the block. Other numbers are looked up at once, so
  // the label's variables must be in place before the tag is loaded.
  block.Var = block.VarID == -1 ? nullptr : FindVar(Label->GetVariables(), block.VarID);
}

int TRFIDTagManager::LoadOldRFID() {
  TextSection part(IO, "RFIDDATA", "rfiddata");
  TIO& io = part.io();
  TRFIDTagSettings& settings = Tag->GetSettings();
  int blocks = 0;
  ReadSubStream(io, kElementStream, [&] {
    // SetID goes first because it may reset the settings and rebuild the data fields; anything
    // read before it could be lost.
    Tag->SetID(ReadInt(io), false);
    TRFIDTagData& field = FirstDataField();
    settings.AntennaOffset = ReadInt(io);
    blocks = ReadBoundedCount(io, kMaxBlocks);
    // A negative count gives no blocks but stays in NumberOfBlocks, which is why users of the
    // field test for a count below 1.
    field.Blocks.assign(std::max(blocks, 0), TRFIDBlockData());
    field.NumberOfBlocks = blocks;
    // The last argument equals the number of values read for each block in the loop, here and in
    // the lists below; change both together.
    records::ListForm list(io, "block", 4);
    for (TRFIDBlockData& block : field.Blocks) {
      block.nNum = ReadInt(io);
      block.nType = ReadInt(io);
      block.Data = records::ReadString(io);
      block.VarID = ReadInt(io);
      ResolveVariable(block);
    }
  });
  // Fetched again outside the lambda, so that the later sub-streams have a field even if the first
  // one set none up.
  TRFIDTagData& field = FirstDataField();
  ReadSubStream(io, kRetriesStream, [&] {
    settings.NumberOfRetries = ReadInt(io);
    records::ListForm list(io, "block", 1);
    // The later sub-streams store no block count and rely on the list sized above. Three blocks
    // mean 12 values in sub-stream 10, 3 here and 6 in sub-stream 28.
    for (TRFIDBlockData& block : field.Blocks)
      block.bBlockLocked = ReadInt(io);
  });
  ReadSubStream(io, kEpcStream, [&] {
    field.IsEPC = ReadBool(io);
    field.EPCHeader = ReadInt(io);
    settings.RfidFlags = static_cast<uint32_t>(ReadInt(io));
  });
  ReadSubStream(io, kTagsToStopStream, [&] { settings.MaxTagsToStop = ReadInt(io); });
  ReadSubStream(io, kEncodingStream, [&] {
    field.EPCEncodingID = ReadInt(io);
    records::ListForm list(io, "block", 2);
    for (TRFIDBlockData& block : field.Blocks) {
      block.nFieldNameID = ReadInt(io);
      block.nFieldLength = ReadInt(io);
    }
  });
  if (field.EPCEncodingID == 0 && field.IsEPC)
    field.EPCEncodingID = field.GetEPCEncodingIDFromHeader();
  // SetID(-1, false) does nothing on a tag whose ID is already -1, so a label without a tag has no
  // TagInfo yet. Forcing it creates one, which both tag information readers need. It also rebuilds
  // the data fields, so the field reference must not be used after this.
  if (!Tag->GetTagInfo())
    Tag->SetID(-1, true);
  LoadOldRFIDTagInfo();
  return 1;
}

int TRFIDTagManager::LoadOldRFIDTagInfo() {
  TRFIDTagInfo* info = Tag->GetTagInfo();
  if (!info)
    return 0;
  TextSection part(IO, "RFIDTAGINFO", "rfidtaginfo");
  TIO& io = part.io();
  ReadSubStream(io, kEncodingStream, [&] {
    for (const TagInfoValue& value : kTagInfoValues)
      if (value.inRecordPart)
        ReadTagInfoRecord(io, *info, value.member);
    const int entries = ReadInt(io);
    // Cleared first, so entries the file does not list read as 0 and do not keep the driver's
    // values. A count above the table size reads only as many entries as fit.
    info->BlockLockTable.fill(0);
    records::ListForm list(io, "lock", 1);
    for (int i = 0; i < std::min(entries, TRFIDTagInfo::kLockTableSize); ++i)
      info->BlockLockTable[i] = ReadShort(io);
  });
  return 1;
}

int TRFIDTagManager::LoadRFIDFromLabel() {
  TextSection part(IO, "RFIDTAG", "rfidtag");
  TIO& io = part.io();
  QByteArray settings, info, data;
  const bool strings = ReadSubStream(io, kStringStream, [&] {
    // The file's order is settings, data, information, which differs from the order in which they
    // are applied below.
    settings = records::ReadString(io);
    data = records::ReadString(io);
    info = records::ReadString(io);
  });
  // Nothing has been applied yet, so the values of the record part stand when the strings cannot
  // be read.
  if (!strings)
    return 0;
  SetRFIDTagSettings(settings);
  // Must precede the data: a TagID other than the current one makes SetID rebuild the data fields,
  // which would wipe fields already read.
  SetRFIDTagInfo(info);
  SetRFIDTagData(data);
  QByteArray plugin;
  TVoraContents setup;
  const bool pluginRead = ReadSubStream(io, kPluginStream, [&] {
    plugin = records::ReadString(io);
    io.Read(setup);
  });
  if (!pluginRead)
    return 0;
  // Set only now because SetID, reached through SetRFIDTagInfo, may clear the plug-in data. If
  // this sub-stream fails, the strings applied above still remain.
  Tag->GetPluginData().PluginSetupData = setup;
  SetRFIDPluginDataString(plugin);
  return 1;
}

void TRFIDTagManager::SetRFIDTagSettings(const QByteArray& text) {
  TVoraProfile profile(text.constData());
  TRFIDTagSettings& settings = Tag->GetSettings();
  // A missing key does not keep the record part's value: it gives the default shown, -1 for the
  // retries and the tags to stop, 0 for the others.
  settings.AntennaOffset = profile.GetInt("AntennaOffset", 0);
  settings.NumberOfRetries = profile.GetInt("NumberOfRetries", -1);
  settings.RfidFlags = static_cast<uint32_t>(profile.GetInt("RfidFlags", 0));
  settings.MaxTagsToStop = profile.GetInt("MaxTagsToStop", -1);
}

void TRFIDTagManager::SetRFIDTagInfo(const QByteArray& text) {
  TVoraProfile profile(text.constData());
  const int id = profile.GetInt("TagID", -1);
  Tag->SetID(id, false);
  // Bound after SetID, which may replace the object. When the ID is unchanged SetID returns early,
  // so the dereference relies on the TagInfo left by the record pass.
  TRFIDTagInfo& info = *Tag->GetTagInfo();
  info.ID = static_cast<int16_t>(id);
  for (const TagInfoValue& value : kTagInfoValues)
    if (value.key)
      ReadTagInfoKey(profile, value.key, info, value.member);
  // The table is not cleared here: entries at or beyond the stored size keep their earlier values,
  // and a missing size leaves the whole table alone.
  const int entries = std::min(profile.GetInt("BlockLockSize", 0), TRFIDTagInfo::kLockTableSize);
  for (int i = 0; i < entries; ++i)
    info.BlockLockTable[i] = static_cast<int16_t>(profile.GetInt(("BlockLockTableItem" + QByteArray::number(i)).constData(), 0));
}

void TRFIDTagManager::ReadDataField(TVoraProfile& profile, int index, TRFIDTagData& field) const {
  const int blocks = profile.GetInt(FieldKey(index, "NumberOfBlocks").constData(), 0);
  if (blocks > kMaxBlocks)
    return;  // taken for damage: the field keeps its defaults
  field.NumberOfBlocks = blocks;
  field.Blocks.assign(std::max(blocks, 0), TRFIDBlockData());
  // Runs over the list, not the stored count, so a negative count reads no blocks.
  for (int j = 0; j < static_cast<int>(field.Blocks.size()); ++j) {
    TRFIDBlockData& block = field.Blocks[j];
    const auto get = [&](const char* name, int def) { return profile.GetInt(FieldKey(index, j, name).constData(), def); };
    block.nNum = get("nNum", 0);
    // Some defaults for missing keys are not zero: type 4 and variable -1 here, and 128 for the
    // data formats below.
    block.nType = get("nType", 4);
    block.Data = profile.GetString(FieldKey(index, j, "Data").constData(), "");
    block.VarID = get("VarID", -1);
    ResolveVariable(block);
    block.bBlockLocked = get("bBlockLocked", 0);
    block.nFieldNameID = get("nFieldNameID", 0);
    block.nFieldLength = get("nFieldLength", 0);
  }
  const auto get = [&](const char* name, int def) { return profile.GetInt(FieldKey(index, name).constData(), def); };
  field.IsEPC = get("IsEPC", 0) != 0;
  field.EPCHeader = get("EPCHeader", 0);
  field.EPCEncodingID = get("EPCEncodingID", 0);
  field.FieldTypeID = get("FieldTypeID", 0);
  field.IsReadStoreRequired = get("IsReadStoreRequired", 0) != 0;
  field.ReadStoreDataFormat = get("ReadStoreDataFormat", 128);
  field.OldFieldTypeFlags = get("OldFieldTypeFlags", 0);
  field.OldReadStoreDataFormat1 = get("OldReadStoreDataFormat1", 128);
  field.OldReadStoreDataFormat2 = get("OldReadStoreDataFormat2", 128);
  if (field.EPCEncodingID == 0 && field.IsEPC)
    field.EPCEncodingID = field.GetEPCEncodingIDFromHeader();
}

void TRFIDTagManager::SetRFIDTagData(const QByteArray& text) {
  TVoraProfile profile(text.constData());
  const int count = profile.GetInt("NumOfDataFields", 0);
  std::vector<TRFIDTagData>& fields = Tag->GetDataFields();
  // No count in the strings leaves a single existing field as it is, with what the record part
  // gave it. A count of 32 is still accepted and 33 is ignored; otherwise the old fields are all
  // replaced, so 0 empties a tag with three fields.
  if ((count == 0 && fields.size() == 1) || count > kMaxDataFields)
    return;
  fields.assign(std::max(count, 0), TRFIDTagData());
  for (int i = 0; i < static_cast<int>(fields.size()); ++i)
    ReadDataField(profile, i, fields[i]);
}

void TRFIDTagManager::SetRFIDPluginDataString(const QByteArray& text) {
  TVoraProfile profile(text.constData());
  // Only the class name comes from this text; the setup data is read directly from the stream by
  // LoadRFIDFromLabel.
  Tag->GetPluginData().PluginClassName = TVoraContents(profile.GetString("PluginClassName", ""));
}
