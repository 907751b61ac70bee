/*
 * Fills AppIDList from the numbered sections of a definition file, starting at AI1 and ending at
 * the first that cannot be loaded. An entry that names a group is followed in the list by a head
 * copy of itself and then by the group's members, read from sections named after the group. The
 * list owns the entries, so pointers from the Find functions, and each member's Parent, last only
 * until it is cleared.
 */
#include "functions/TAppID.h"

#include "core/IniReader.h"
#include "core/RunLog.h"
#include "core/TVoraProfile.h"

#include <QFile>

#include <algorithm>
#include <array>

std::vector<std::unique_ptr<TAppID>> AppIDList;

namespace {

constexpr unsigned kTextSize = 256;  // texts of at most 255 characters
constexpr unsigned kCodeSize = 5;    // codes of at most 4 characters

QByteArray ReadProfileText(TVoraProfile& section, const char* key, unsigned size, const char* def) {
  std::array<char, kTextSize> buffer{};
  section.GetString(key, buffer.data(), std::min<unsigned>(size, kTextSize), def);
  return QByteArray(buffer.data());
}

// The notation shown when the file gives none: n or an, ".." unless the length is fixed, the length.
QByteArray BuiltFormat(std::uint8_t attributes, int maxLen) {
  // A numeric entry of fixed length 14 gives "n14"; one with neither attribute and a length of 20
  // gives "an..20".
  QByteArray format = (attributes & TAppID::kNumeric) ? "n" : "an";
  if (!(attributes & TAppID::kFixedLength))
    format += "..";
  return format + QByteArray::number(maxLen);
}

// Whether the entry may join the table: its ID neither collides with the group head copies nor
// repeats one already there.
bool IsUsableID(const TAppID& entry, const QByteArray& section) {
  if (entry.ID >= TAppID::kGroupHeadOffset) {
    WriteLog(".appi.def: section %s skipped, its ID %d is taken by the group head copies\r\n", section.constData(),
             entry.ID);
    return false;
  }
  if (FindAppID(entry.ID)) {
    WriteLog(".appi.def: section %s skipped, its ID %d is used already\r\n", section.constData(), entry.ID);
    return false;
  }
  return true;
}

// The third section is "AI3" at the top level and "X3" for a group named X.
QByteArray AppIdSection(int n, const QByteArray* group) { return (group ? *group : QByteArray("AI")) + QByteArray::number(n); }

void LoadGroup(const QByteArray& file, const QByteArray& languageExtension, TAppID& head) {
  for (int m = 1;; ++m) {
    auto member = std::make_unique<TAppID>(m);
    // A section that fails to load ends the group, while one that loads with an unusable ID is
    // only skipped and the numbering goes on.
    if (!member->Load(file, m, languageExtension, &head.Group))
      return;
    if (!IsUsableID(*member, AppIdSection(m, &head.Group)))
      continue;
    member->Group = head.Group;
    // The address stays good while the list grows, as the list holds pointers and the head itself
    // does not move.
    member->Parent = &head;
    head.Members.push_back(member->ID);
    AppIDList.push_back(std::move(member));
  }
}

}  // namespace

bool TAppID::Load(const QByteArray& file, int n, const QByteArray& languageExtension, const QByteArray* group) {
  IsGroupMember = group != nullptr;
  const QByteArray section = AppIdSection(n, group);
  TVoraProfile values(section.constData(), file.constData());
  const int id = values.GetInt("ID", -1);
  // A missing ID stands for a missing section and ends the caller's loop. After a false return the
  // entry may be partly filled, so callers drop it.
  if (id == -1)
    return false;
  ID = id;
  Description = ReadProfileText(values, ("Description" + languageExtension).constData(), kTextSize, "");
  // The description in the chosen language wins; the plain key is the fallback.
  if (Description.isEmpty())
    Description = ReadProfileText(values, "Description", kTextSize, "");
  AppID = ReadProfileText(values, "AppID", kCodeSize, "-1");
  // The default "-1" makes a section without a code fail here, which ends the list just as a
  // missing section does.
  if (MyAtoL(AppID.constData()) < 0)
    return false;
  while (AppID.endsWith(' '))
    AppID.chop(1);
  MaxLen = values.GetInt("MaxLen", 10);
  MinLen = values.GetInt("MinLen", 0);
  Attributes = std::uint8_t(values.GetInt("Attributes", 0));
  CheckDigit = values.GetInt("CheckDigit", 0) != 0;
  Group = ReadProfileText(values, "Group", kTextSize, "");
  UseMultiplier = values.GetInt("UseMultiplier", 0) != 0;
  if (!UseMultiplier) {
    // UseLength is read only when UseMultiplier is off, and it switches UseMultiplier on as well;
    // testing UseMultiplier alone therefore covers both cases.
    UseLength = values.GetInt("UseLength", 0) != 0;
    UseMultiplier = UseLength;
  }
  Format = ReadProfileText(values, "Format", kTextSize, "");
  if (Format.isEmpty())
    Format = BuiltFormat(Attributes, MaxLen);
  return true;
}

std::unique_ptr<TAppID> TAppID::MakeGroupHead() const {
  auto head = std::make_unique<TAppID>(*this);
  head->ID = ID + kGroupHeadOffset;
  return head;
}

void InitAppIDList(const QString& file, const QByteArray& languageExtension) {
  // Frees the entries of an earlier load, so pointers into the old list must not be used after
  // this.
  AppIDList.clear();
  const QByteArray path = QFile::encodeName(file);
  for (int n = 1;; ++n) {
    auto entry = std::make_unique<TAppID>(n);
    if (!entry->Load(path, n, languageExtension))
      return;
    if (!IsUsableID(*entry, AppIdSection(n, nullptr)))
      continue;
    // The reference is taken before the move and stays valid, because only the ownership passes to
    // the list.
    TAppID& owner = *entry;
    AppIDList.push_back(std::move(entry));
    if (!owner.HasGroup())
      continue;
    // The copy must come before the clearing: the head keeps the group name, from which LoadGroup
    // builds the section names, and the owner is left as a plain entry.
    auto head = owner.MakeGroupHead();
    owner.Group.clear();
    TAppID& groupHead = *head;
    AppIDList.push_back(std::move(head));
    LoadGroup(path, languageExtension, groupHead);
  }
}

TAppID* FindAppID(int id) {
  const auto found = std::find_if(AppIDList.begin(), AppIDList.end(), [id](const auto& entry) { return entry->ID == id; });
  return found == AppIDList.end() ? nullptr : found->get();
}

// A head copy shares its owner's description but stands after it in the list, so the search meets
// the owner first.
TAppID* FindAppID(const QByteArray& description) {
  const auto found = std::find_if(AppIDList.begin(), AppIDList.end(),
                                  [&](const auto& entry) { return entry->Description == description; });
  return found == AppIDList.end() ? nullptr : found->get();
}

TAppID* FindAppIDbyAppID(const QByteArray& code) {
  const auto found = std::find_if(AppIDList.begin(), AppIDList.end(), [&](const auto& entry) {
    // Group heads repeat the code of their owner, and members are reached through their group, so
    // both are passed over here.
    return entry->AppID == code && !entry->IsGroupMember && entry->ID < TAppID::kGroupHeadOffset;
  });
  return found == AppIDList.end() ? nullptr : found->get();
}
