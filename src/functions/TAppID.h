#pragma once
// The GS1 application identifiers the program knows: one program-wide table read once at start-up
// from APPI.DEF and only read afterwards. The GS1-128 function and its wizard keep the IDs of its
// entries and look them up again here.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TAppID {
public:
  // Attributes bits.
  static constexpr std::uint8_t kFixedLength = 1;   // exactly MaxLen characters (MaxLen - 1 with a check digit)
  static constexpr std::uint8_t kNumeric = 2;       // every character belongs to the label's format 1
  static constexpr std::uint8_t kMinimumLength = 4; // between MinLen and MaxLen characters
  static constexpr std::uint8_t kSeparator = 8;     // a separator follows even a fixed-length element
  // Group head copies take the ID of the file entry plus this; file IDs stay below it.
  static constexpr int kGroupHeadOffset = 2000;

  explicit TAppID(int id) : ID(id) {}

  // Reads section "AI"n, or group followed by n when a group name is given (the entry then is a
  // member of that group). False at the end of the list: no ID, or an AppID whose value is negative.
  bool Load(const QByteArray& file, int n, const QByteArray& languageExtension, const QByteArray* group = nullptr);
  // The head copy of the group this entry names: the same fields under ID + kGroupHeadOffset.
  std::unique_ptr<TAppID> MakeGroupHead() const;

  int GetID() const { return ID; }
  const QByteArray& GetAppID() const { return AppID; }
  const QByteArray& GetAppIDDescription() const { return Description; }
  const QByteArray& GetAppIDFormat() const { return Format; }
  bool HasGroup() const { return !Group.isEmpty(); }

  bool operator==(const TAppID& other) const { return ID == other.ID; }

  std::int32_t ID;
  QByteArray AppID;  // at most 4 characters, no trailing blanks
  QByteArray Description;
  QByteArray Format;  // as shown to the user, e.g. an..20 or n18
  std::int32_t MaxLen = 0;
  std::int32_t MinLen = 0;
  std::uint8_t Attributes = 0;
  bool CheckDigit = false;
  QByteArray Group;
  std::vector<std::int32_t> Members;  // on a group head copy: its members' IDs in file order
  bool IsGroupMember = false;
  TAppID* Parent = nullptr;  // on a member: its group head copy
  bool UseMultiplier = false;  // a number (the function entry's multiplier) follows the code
  bool UseLength = false;      // that number states the data length; implies UseMultiplier
};

// The program-wide table in load order; it owns its entries.
extern std::vector<std::unique_ptr<TAppID>> AppIDList;

// Empties AppIDList and fills it from the file, descriptions taken in the language with that
// three-letter extension when the file has them. A section whose ID collides with the group head
// copies (2000 or more) or repeats an earlier ID is skipped with a run-log entry.
void InitAppIDList(const QString& file, const QByteArray& languageExtension);

TAppID* FindAppID(int id);
// The first entry whose description equals the text exactly.
TAppID* FindAppID(const QByteArray& description);
// The file entry with that code (case-sensitive): never a group member nor a group head copy.
TAppID* FindAppIDbyAppID(const QByteArray& code);
