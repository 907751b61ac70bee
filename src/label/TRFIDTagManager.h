#pragma once
// TRFIDTagManager: reads a label's RFID element from the label file, for the time of one load.
// The element is stored twice: as typed records in sub-streams 10, 20, 22, 23 and 28 (the record
// part), and as key=value strings in sub-streams 30 and 42 (the string part), which replace what
// the record part set (docs/label-document.md gives the layout).

#include <QByteArray>

class TIO;
class TLabel;
class TRFIDTag;
struct TRFIDTagData;
struct TRFIDBlockData;
class TVoraProfile;

class TRFIDTagManager {
public:
  enum Method { kRecordPart = 0, kStringPart = 1 };
  // A stored count beyond these is taken for damage: a tag has at most one data field per field
  // type bit, and no tag type has more memory blocks.
  static constexpr int kMaxDataFields = 32;
  static constexpr int kMaxBlocks = 4096;

  TRFIDTagManager(TRFIDTag* tag, TLabel* label, TIO& io) : Tag(tag), Label(label), IO(io) {}

  int Load(int method);
  int LoadOldRFID();
  int LoadOldRFIDTagInfo();
  int LoadRFIDFromLabel();
  void SetRFIDTagSettings(const QByteArray& text);
  void SetRFIDTagInfo(const QByteArray& text);
  void SetRFIDTagData(const QByteArray& text);
  void SetRFIDPluginDataString(const QByteArray& text);

private:
  TRFIDTagData& FirstDataField();
  void ResolveVariable(TRFIDBlockData& block) const;
  void ReadDataField(TVoraProfile& profile, int index, TRFIDTagData& field) const;

  TRFIDTag* Tag;
  TLabel* Label;
  TIO& IO;
};
