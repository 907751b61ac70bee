#pragma once
// The RFID element of a label: the tag type its RFID objects are written to (-1: the label has no
// tag), the copy of the tag type's record, the write settings, the data fields and the plug-in
// data. The tag types and their field types are those the driver of the label's printer reports
// (TSVisor); a tag type it does not report has an all-zero record and gives no data fields.

#include "label/RFIDTagParts.h"

#include <memory>
#include <vector>

class TIO;
class TLabel;
class TObject;
class TVar;

class TRFIDTag {
public:
  // Message: RFID objects that the tag type cannot serve became ordinary objects.
  static constexpr int kObjectsMadeOrdinary = 5509;
  // Problems of a tag on a new printer: the printer encodes no RFID tags; it does not offer the
  // tag type; its data fields for the tag type are not the tag's; the tag's data is to be read
  // back and stored, and the printer cannot read the tag type.
  static constexpr int kNoRFIDPrinter = 5511;
  static constexpr int kTagTypeNotOffered = 5512;
  static constexpr int kDataFieldsDiffer = 5513;
  static constexpr int kCannotReadBack = 1367;

  explicit TRFIDTag(TLabel* owner) : Owner(owner) {}

  int GetID() const { return ID; }
  // Selects a tag type: a new record copy, data fields and settings for it, and no plug-in data.
  // Nothing happens when id is the current one and force is false.
  void SetID(int id, bool force);
  // The data fields the driver gives the tag type, at their defaults.
  void CreateDataFields(int id);
  // Reads the element as label files store it: the records of sub-streams 10 to 28, then the
  // strings of sub-streams 30 and 42 (TRFIDTagManager). A part that cannot be read keeps its
  // defaults; always true.
  bool Load(TIO& io);

  TRFIDTagInfo* GetTagInfo() const { return TagInfo.get(); }
  TRFIDTagSettings& GetSettings() { return Settings; }
  std::vector<TRFIDTagData>& GetDataFields() { return DataFields; }
  TRFIDPluginData& GetPluginData() { return PluginData; }
  TLabel* GetOwner() const { return Owner; }

  // Whether any data field of the tag asks to be read and stored; a label without tag has none.
  bool IsReadAndStoreRequired() const;
  // Some block of a data field (of at least one block) is filled by the variable of var's ID.
  bool IsVariableUsed(const TVar& var) const;
  // The label has a tag with data fields.
  bool HasData() const { return ID != -1 && !DataFields.empty(); }
  // Whether the data fields can take the variable in place of the one of that ID: every block the ID
  // fills holds as many characters as the variable gives (a field length of 0 holds any).
  bool IsCompatibleWith(const TVar& var, int id) const;
  // Checks the tag against the label's newly bound printer and notes each problem in the label's
  // printer-change error list. The tag is kept as it is, so that a later printer can take it.
  void AdaptToPrinter();
  // Turns the RFID objects that the tag type cannot serve into ordinary objects (all of them when
  // the printer does not report the tag type) and reports it once; with a reported tag type the
  // label's RFID-read flag and unique-ID text follow what remains.
  void RecheckRFIDObjects();
  // Whether the object cannot show the tag data it asks for: its field cannot be read, or its byte
  // range reaches past the field; a missing tag type or object is invalid.
  bool IsRFIDObjectInvalid(const QByteArray* tagType, const TObject* object) const;

private:
  int ID = -1;
  TLabel* Owner;
  std::unique_ptr<TRFIDTagInfo> TagInfo;
  TRFIDTagSettings Settings;
  std::vector<TRFIDTagData> DataFields;
  TRFIDPluginData PluginData;
};
