/*
 * Checks how a profile section is read from and written to the registry, with the same keys also
 * opened directly through RegistryKey. Values planted with machine() and user() are read back
 * through TRegProfile, and values written through the profile are compared in their stored form. A
 * user section can take missing values from the machine section of the same name. Writing to the
 * machine depends on the globals bWriteToHKLM and crOk, which the fixture puts back after each
 * test.
 */
#include "core/TRegProfile.h"

#include "support/RegistrySandbox.h"

#include <QFile>

namespace {

const QString kDesktop = QString(TRegProfile::kRootKey) + "\\DESKTOP";

class TRegProfileTest : public RegistrySandbox {
protected:
  void TearDown() override {
    bWriteToHKLM = false;
    crOk = 1;
    RegistrySandbox::TearDown();
  }
  static RegistryKey machine(const QString& path = kDesktop) { return key(RegistryRoot::LocalMachine, path); }
  static RegistryKey user(const QString& path = kDesktop) { return key(RegistryRoot::CurrentUser, path); }
  static bool exists(RegistryRoot root, const QString& path) {
    return RegistryKey::open(root, path, RegistryKey::Access::Read, false).has_value();
  }
};

TEST_F(TRegProfileTest, AUserSectionFallsBackToTheMachineSection) {
  machine().setValue("Labels directory", RegistryValue::fromString("/srv/labels"));
  machine().setValue("Default Zoom", RegistryValue::fromDWord(2));
  machine().setValue("Both", RegistryValue::fromString("machine"));
  // Value names match without regard to case: this "both" hides the machine's "Both".
  user().setValue("both", RegistryValue::fromString("user"));

  TRegProfile withFallback("DESKTOP", true, true);
  EXPECT_EQ(withFallback.GetString("Labels directory", ""), "/srv/labels");
  EXPECT_EQ(withFallback.GetInt("Default Zoom", 1), 2);
  EXPECT_EQ(withFallback.GetString("Both", ""), "user");
  EXPECT_EQ(withFallback.GetString("Missing", "default"), "default");

  TRegProfile withoutFallback("DESKTOP", true, false);
  EXPECT_EQ(withoutFallback.GetString("Labels directory", "none"), "none");
  EXPECT_EQ(withoutFallback.GetInt("Default Zoom", 1), 1);
}

TEST_F(TRegProfileTest, NumbersAreReadFromEveryValueType) {
  TRegProfile profile("DESKTOP", true);
  ASSERT_TRUE(profile.IsOpen());
  profile.WriteInt("DWord", -5);
  profile.WriteString("Text", "123");
  // Leading blanks are skipped and reading stops at the first character after the digits, so the
  // length of the text does not matter.
  profile.WriteString("Long text", "  -77 and much more than twenty characters");
  // The lowest byte comes first: 01 02 gives 0x0201, which is 513.
  user().setValue("Short bytes", RegistryValue::fromBinary("\x01\x02"));
  user().setValue("Long bytes", RegistryValue::fromBinary("12345"));
  EXPECT_EQ(profile.GetInt("DWord", 0), -5);
  EXPECT_EQ(profile.GetInt("text", 0), 123);
  EXPECT_EQ(profile.GetInt("Long text", 0), -77);
  EXPECT_EQ(profile.GetInt("Short bytes", 0), 0x0201);
  EXPECT_EQ(profile.GetInt("Long bytes", 9), 9);  // too large for the number
  EXPECT_EQ(profile.GetInt("Missing", 9), 9);
  EXPECT_EQ(user().value("DWord"), RegistryValue::fromDWord(0xFFFFFFFB));
}

TEST_F(TRegProfileTest, TextsAreCutToTheBufferAndOverlongValuesAreMissing) {
  machine().setValue("Too long", RegistryValue::fromString("from the machine"));
  TRegProfile profile("DESKTOP", true, true);
  // 511 characters and the terminating zero make 512 bytes, the most that is read. With one
  // character more the value counts as missing, so the machine's value answers instead.
  profile.WriteString("Fits", QByteArray(511, 'a').constData());
  profile.WriteString("Too long", QByteArray(512, 'b').constData());
  profile.WriteData("Data", "bytes");
  EXPECT_EQ(profile.GetString("Fits", "").size(), 511);
  EXPECT_EQ(profile.GetString("Too long", ""), "from the machine");
  // WriteData stores the terminating zero with the text, hence 6 bytes.
  EXPECT_EQ(user().value("Data"), RegistryValue::fromBinary(QByteArray("bytes", 6)));
  EXPECT_EQ(profile.GetString("Data", ""), "bytes");

  // Room for three characters and the zero. A default is cut the same way as a stored value, and
  // the call still returns true.
  char dst[4];
  EXPECT_TRUE(profile.GetString("Fits", dst, sizeof dst, ""));
  EXPECT_STREQ(dst, "aaa");
  EXPECT_TRUE(profile.GetString("Missing", dst, sizeof dst, "a long default"));
  EXPECT_STREQ(dst, "a l");

  profile.WriteString("Ansi", "caf\xe9");
  EXPECT_EQ(user().value("Ansi"), RegistryValue::fromString("caf\u00e9"));
  profile.DeleteValue("Ansi");
  EXPECT_FALSE(user().hasValue("Ansi"));
}

TEST_F(TRegProfileTest, UserSectionsAreCreatedAndMachineSectionsOnlyWhenAllowed) {
  TRegProfile userSection("GRID", true);
  EXPECT_TRUE(exists(RegistryRoot::CurrentUser, QString(TRegProfile::kRootKey) + "\\GRID"));

  TRegProfile readOnly("Special");
  EXPECT_FALSE(readOnly.IsOpen());
  EXPECT_FALSE(exists(RegistryRoot::LocalMachine, QString(TRegProfile::kRootKey) + "\\Special"));

  crOk = 0;
  bWriteToHKLM = true;
  TRegProfile created("Special");
  EXPECT_TRUE(created.IsOpen());
  created.WriteInt("SingleUse", 1);  // opened read-only: not written
  EXPECT_EQ(created.GetInt("SingleUse", 0), 0);

  TRegProfile writable("Special", false, false, true);
  writable.WriteInt("SingleUse", 1);
  EXPECT_EQ(writable.GetInt("SingleUse", 0), 1);

  // The last argument keeps the section from being written although bWriteToHKLM is still true.
  // The final read of 1 covers this write and the one through notAllowed.
  TRegProfile refused("Special", false, false, true, true);
  refused.WriteInt("SingleUse", 2);
  bWriteToHKLM = false;
  TRegProfile notAllowed("Special", false, false, true);
  notAllowed.WriteInt("SingleUse", 3);
  EXPECT_EQ(notAllowed.GetInt("SingleUse", 0), 1);
}

TEST_F(TRegProfileTest, TheRootKeyAndItsVersion) {
  // This has to come before Version is written. The empty name below opens the root key itself.
  EXPECT_FALSE(TRegProfile(nullptr).HasVersion());
  machine(TRegProfile::kRootKey).setValue("Version", RegistryValue::fromString("5.4"));
  TRegProfile root("");
  EXPECT_TRUE(root.HasVersion());
  EXPECT_EQ(root.GetString("Version", ""), "5.4");
}

}  // namespace
