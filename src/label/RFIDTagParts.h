#pragma once
// The parts of a label's RFID element: the copy of the driver's record of its tag type, the write
// settings, the data fields with their memory blocks, and the plug-in data. Each field keeps the
// width of the record or file value it comes from.

#include "outside/common/TVoraContents.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class TLabel;
class TVar;

// The element's copy of the driver's record of its tag type; all zero for a tag type the driver
// does not report.
class TRFIDTagInfo {
public:
  static constexpr int kTextSize = 32;  // the two texts hold 31 characters and a terminator
  static constexpr int kLockTableSize = 8;

  // A copy of the record the owner's printer driver reports for the tag type; all zero when it
  // reports none (or without owner).
  TRFIDTagInfo(int16_t id, TLabel* owner);
  // Every field from a driver's 166-byte tag-type record.
  void TakeRecord(const QByteArray& record);
  // Zeroes every field but the owner, the picture ID and the supported data fields; empties both
  // texts and the lock table.
  void ClearData();

  // Texts of any length from a file are cut to 31 characters.
  TRFIDTagInfo& SetTagName(const QByteArray& name) { TagName = name.left(kTextSize - 1); return *this; }
  TRFIDTagInfo& SetUniqueIDValue(const QByteArray& value) { UniqueIDValue = value.left(kTextSize - 1); return *this; }
  int32_t GetSupportedDataFields() const { return SupportedDataFields; }
  // The picture of the tag type in the system folder ("RFIDTagPicture<id>.wmf"), else the general
  // "rfid-tag.wmf" there; empty when neither can be read.
  QString GetRFIDTagPictureFilePath() const;

  TLabel* Owner;
  int16_t Size = 0, EnumNum = 0, ID = 0, Flags = 0, BlockFlags = 0, NumberOfBlocks = 0, NumberOfReservedBlocks = 0,
          BlockSize = 0, Antenna = 0;
  QByteArray TagName;
  int16_t ReservedBlocksStartingPosition = 0, MaxRetryNumber = 0;
  int32_t SetupFlags = 0, SetupFlagsDefValues = 0;
  int16_t MaxTagsToStop = 0, Version = 0, DefTagsToStop = 0, DefRetryNumber = 0, RFIDElementFormatFlags = 0,
          DefRFIDElementFormatFlag = 0, DefBlockFlags = 0;
  int32_t CustomEpcTypeTable1 = 0, CustomEpcTypeTable2 = 0;
  int16_t TagPictureID = 0;
  int32_t SupportedDataFields = 0;
  int16_t ReadStoreFlags = 0;
  QByteArray UniqueIDValue;
  std::array<int16_t, kLockTableSize> BlockLockTable{};
};

struct TRFIDTagSettings {
  // The defaults of the tag type's record: no antenna offset, its retry and tags-to-stop defaults
  // (1 and 0 for a record of version 0), and the setup options 2, 1, 16, 32 and 64 that it offers
  // and switches on by default; other options stay as they are.
  void ResetSettings(const TRFIDTagInfo& reported);

  int32_t AntennaOffset = 0;
  int32_t NumberOfRetries = -1;
  uint32_t RfidFlags = 0;
  int32_t MaxTagsToStop = -1;
};

// One memory block of a data field: fixed contents, or the variable that fills it.
struct TRFIDBlockData {
  int32_t nNum = 0;
  int32_t nType = 4;
  QByteArray Data;
  int32_t VarID = -1;
  TVar* Var = nullptr;  // the label's, resolved from VarID
  int32_t bBlockLocked = 0;
  int32_t nFieldNameID = 0;
  int32_t nFieldLength = 0;
};

struct TRFIDTagData {
  // The kind of parameter GetEPCEncodingParameter is asked for: the encoding of an EPC header.
  static constexpr int kEncodingOfHeader = 3;
  // The EPC encoding of the header, asked of GetEPCEncodingParameter with the header in decimal.
  int GetEPCEncodingIDFromHeader() const;
  // No EPC encoding table is known: the result is left empty for every kind and value (an empty
  // encoding reads as 0).
  static void GetEPCEncodingParameter(int kind, const TVoraContents& value, QByteArray& result);

  int32_t NumberOfBlocks = 0;
  std::vector<TRFIDBlockData> Blocks;
  bool IsEPC = false;
  int32_t EPCHeader = 0;
  int32_t EPCEncodingID = 0;
  int32_t FieldTypeID = 0;
  bool IsReadStoreRequired = false;
  int32_t ReadStoreDataFormat = 128;
  int32_t OldFieldTypeFlags = 0;
  int32_t OldReadStoreDataFormat1 = 128;
  int32_t OldReadStoreDataFormat2 = 128;
};

struct TRFIDPluginData {
  void Clear() { PluginClassName = PluginSetupData = TVoraContents(); }

  TVoraContents PluginClassName;
  TVoraContents PluginSetupData;
};
