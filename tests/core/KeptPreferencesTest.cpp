// The preferences other parts keep for themselves, read and written through the preferences' table at
// the places earlier runs kept them: the main window's placement in the user's "MainWindow", the
// recent labels in "MRU", the keyboard locale in the user's "Settings" (only read, never made), the
// crash report's size on the user's product key and the installation folder on the machine's.
#include "core/DeskTopSettings.h"
#include "core/TRegProfile.h"

#include "support/RegistrySandbox.h"

#include <string>
#include <variant>
#include <vector>

namespace {

using DeskTopSettings::Kept;

struct KeptPlace {
  const char* name;
  Kept kept;
  RegistryRoot root;
  const char* section;  // below the product key; empty for the key itself
  const char* value;
  RegistryValue stored;
  std::variant<int, QString> read;      // what the stored value reads as
  std::variant<int, QString> fallback;  // what a missing one reads as
};

const KeptPlace kPlaces[] = {
    {"WindowLeft", Kept::WindowLeft, RegistryRoot::CurrentUser, "MainWindow", "Left", RegistryValue::fromDWord(12), 12, 0},
    {"WindowTop", Kept::WindowTop, RegistryRoot::CurrentUser, "MainWindow", "Top", RegistryValue::fromDWord(34), 34, 0},
    {"WindowRight", Kept::WindowRight, RegistryRoot::CurrentUser, "MainWindow", "Right", RegistryValue::fromDWord(900), 900, 800},
    {"WindowBottom", Kept::WindowBottom, RegistryRoot::CurrentUser, "MainWindow", "Bottom", RegistryValue::fromDWord(700), 700, 600},
    {"WindowShow", Kept::WindowShow, RegistryRoot::CurrentUser, "MainWindow", "CmdShow", RegistryValue::fromDWord(3), 3, 5},
    {"RecentCount", Kept::RecentCount, RegistryRoot::CurrentUser, "MRU", "Count", RegistryValue::fromDWord(2), 2, 4},
    {"KeyboardLocale", Kept::KeyboardLocale, RegistryRoot::CurrentUser, "Settings", "KeyboardLocale",
     RegistryValue::fromString("el_GR"), QStringLiteral("el_GR"), QString()},
    {"CrashReportSize", Kept::CrashReportSize, RegistryRoot::CurrentUser, "", "CrashReportSize",
     RegistryValue::fromString("4096"), QStringLiteral("4096"), QString()},
    {"InstallFolder", Kept::InstallFolder, RegistryRoot::LocalMachine, "", "DESTINATION",
     RegistryValue::fromString(QStringLiteral("/opt/Corvane \u00e9\u4e2d")), QStringLiteral("/opt/Corvane \u00e9\u4e2d"), QString()},
};

class KeptPreferences : public RegistrySandbox {
protected:
  static QString pathOf(const KeptPlace& place) {
    return QString(TRegProfile::kRootKey) + (*place.section ? QStringLiteral("\\") + place.section : QString());
  }
  static std::variant<int, QString> readAsTheTableDoes(const KeptPlace& place) {
    if (std::holds_alternative<int>(place.read))
      return DeskTopSettings::ReadNumber(place.kept);
    return DeskTopSettings::ReadText(place.kept);
  }
  static RegistryKey user(const QString& section) {
    return key(RegistryRoot::CurrentUser, QString(TRegProfile::kRootKey) + "\\" + section);
  }
  static std::optional<RegistryValue> stored(RegistryRoot root, const QString& path, const QString& name) {
    const auto found = RegistryKey::open(root, path, RegistryKey::Access::Read, false);
    return found ? found->value(name) : std::nullopt;
  }
};

TEST_F(KeptPreferences, EachIsReadWhereEarlierRunsKeptIt) {
  for (const KeptPlace& place : kPlaces) {
    SCOPED_TRACE(place.name);
    EXPECT_FALSE(DeskTopSettings::IsStored(place.kept));
    EXPECT_EQ(readAsTheTableDoes(place), place.fallback);
    key(place.root, pathOf(place)).setValue(place.value, place.stored);
    EXPECT_TRUE(DeskTopSettings::IsStored(place.kept));
    EXPECT_EQ(readAsTheTableDoes(place), place.read);
  }
}

TEST_F(KeptPreferences, WritesLandWhereTheyAreReadAndTheOthersSectionsAreLeftAlone) {
  ASSERT_TRUE(DeskTopSettings::Write(Kept::WindowRight, 1024));
  EXPECT_EQ(stored(RegistryRoot::CurrentUser, QString(TRegProfile::kRootKey) + "\\MainWindow", "Right"),
            RegistryValue::fromDWord(1024));
  // The user's own product key, not the machine's.
  ASSERT_TRUE(DeskTopSettings::Write(Kept::CrashReportSize, QStringLiteral("5000000000")));
  EXPECT_EQ(stored(RegistryRoot::CurrentUser, TRegProfile::kRootKey, "CrashReportSize"),
            RegistryValue::fromString("5000000000"));
  EXPECT_EQ(stored(RegistryRoot::LocalMachine, TRegProfile::kRootKey, "CrashReportSize"), std::nullopt);
  EXPECT_EQ(DeskTopSettings::ReadText(Kept::CrashReportSize).toLongLong(), 5000000000LL);

  // The keyboard's locale and the installation folder are others' to write; reading the locale makes
  // no "Settings" key.
  EXPECT_FALSE(DeskTopSettings::Write(Kept::KeyboardLocale, QStringLiteral("tr_TR")));
  EXPECT_FALSE(DeskTopSettings::Write(Kept::InstallFolder, QStringLiteral("/elsewhere")));
  EXPECT_EQ(DeskTopSettings::ReadText(Kept::KeyboardLocale), QString());
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::CurrentUser, QString(TRegProfile::kRootKey) + "\\Settings",
                                 RegistryKey::Access::Read, false));
  EXPECT_EQ(stored(RegistryRoot::LocalMachine, TRegProfile::kRootKey, "DESTINATION"), std::nullopt);
}

TEST_F(KeptPreferences, RecentLabelsAreReadUpToTheirCountWithoutGapsAndKeptInOneList) {
  RegistryKey recent = user("MRU");
  for (int index = 0; index < 12; ++index)
    recent.setValue(QStringLiteral("MRU%1").arg(index), RegistryValue::fromString(QStringLiteral("/labels/%1.lbl").arg(index)));
  recent.setValue("MRU1", RegistryValue::fromString(""));
  // Without a count, four are read; a count is kept within the side bars' nine.
  EXPECT_EQ(DeskTopSettings::ReadRecentFiles(), (QStringList{"/labels/0.lbl", "/labels/2.lbl", "/labels/3.lbl"}));
  recent.setValue("Count", RegistryValue::fromDWord(100));
  EXPECT_EQ(DeskTopSettings::ReadRecentFiles().size(), 8);
  EXPECT_EQ(DeskTopSettings::ReadRecentFiles().back(), "/labels/8.lbl");
  recent.setValue("Count", RegistryValue::fromDWord(0xFFFFFFFF));
  EXPECT_EQ(DeskTopSettings::ReadRecentFiles(), QStringList());

  DeskTopSettings::WriteRecentFiles({QStringLiteral("/labels/new.lbl"), QStringLiteral("/labels/0.lbl")});
  EXPECT_EQ(recent.value("Count"), RegistryValue::fromDWord(2));
  EXPECT_EQ(recent.value("MRU0"), RegistryValue::fromString("/labels/new.lbl"));
  EXPECT_EQ(recent.value("MRU1"), RegistryValue::fromString("/labels/0.lbl"));
  EXPECT_FALSE(recent.hasValue("MRU2"));
  EXPECT_FALSE(recent.hasValue("MRU8"));
  EXPECT_EQ(DeskTopSettings::ReadRecentFiles(), (QStringList{"/labels/new.lbl", "/labels/0.lbl"}));
}

}  // namespace
