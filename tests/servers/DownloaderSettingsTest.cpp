// The downloader's registry settings: written under the designer's downloader key, read back, and
// reset together when one of the port values is missing, of the wrong type or out of its list.

#include "servers/downloader/DownloaderSettings.h"
#include "support/DownloaderExport.h"
#include "support/RegistrySandbox.h"

namespace {

// Checks that the downloader's nine settings survive a round trip through the registry, and that
// one bad port value brings back the defaults of the whole group instead of a mix. Tests save the
// set from Changed(), spoil an entry where needed, load into a fresh structure and compare.
// ValFileLimit follows rules of its own, so it is compared apart from the others.
const QString kKey = DownloaderExport::kSettingsKey;
constexpr int kDesignerRow = 10;

class DownloaderSettingsTest : public RegistrySandbox {
protected:
  DownloaderSettings Changed() const {
    DownloaderSettings settings;
    settings.DeleteFiles = false;
    settings.PortNumber = 10;
    settings.BitRate = 12;
    settings.Parity = 2;
    settings.DataBits = 1;
    settings.HwHandShaking = 1;
    settings.SwHandShaking = 1;
    settings.IncludeComments = true;
    settings.ValFileLimit = 9;
    return settings;
  }
  // Leaves out ValFileLimit, whose expected value differs from test to test. The rate is compared
  // in bits per second, so the expectation does not hang on a list position.
  void ExpectDefaultPortValues(const DownloaderSettings& settings) {
    const DownloaderSettings defaults;
    EXPECT_EQ(settings.DeleteFiles, defaults.DeleteFiles);
    EXPECT_EQ(settings.PortNumber, 0);
    EXPECT_EQ(DownloaderSettings::BitsPerSecond(settings.BitRate), 9600);
    EXPECT_EQ(settings.Parity, 0);
    EXPECT_EQ(settings.DataBits, 3);
    EXPECT_EQ(settings.HwHandShaking, 0);
    EXPECT_EQ(settings.SwHandShaking, 0);
    EXPECT_FALSE(settings.IncludeComments);
  }
};

TEST_F(DownloaderSettingsTest, FirstLoadGivesDefaultsAndSaveWritesAllNine) {
  // Starts from changed values, so the load has to overwrite the port values actively. The limit
  // stays at the caller's 9 when the key is empty.
  DownloaderSettings settings = Changed();
  ASSERT_TRUE(LoadDownloaderSettings(kDesignerRow, settings));
  ExpectDefaultPortValues(settings);
  EXPECT_EQ(settings.ValFileLimit, 9);

  ASSERT_TRUE(SaveDownloaderSettings(kDesignerRow, Changed()));
  const RegistryKey stored = key(RegistryRoot::CurrentUser, kKey);
  EXPECT_EQ(stored.valueNames().size(), 9);
  EXPECT_EQ(stored.value("PortNumber"), RegistryValue::fromDWord(10));
  EXPECT_EQ(stored.value("DeleteFiles"), RegistryValue::fromDWord(0));

  DownloaderSettings read;
  ASSERT_TRUE(LoadDownloaderSettings(kDesignerRow, read));
  EXPECT_FALSE(read.DeleteFiles);
  EXPECT_EQ(read.PortNumber, 10);
  EXPECT_EQ(read.BitRate, 12);
  EXPECT_EQ(read.Parity, 2);
  EXPECT_EQ(read.DataBits, 1);
  EXPECT_EQ(read.HwHandShaking, 1);
  EXPECT_EQ(read.SwHandShaking, 1);
  EXPECT_TRUE(read.IncludeComments);
  EXPECT_EQ(read.ValFileLimit, 9);
}

struct BadValue {
  const char* name;
  const char* value;
  RegistryValue stored;
};

class BadPortValueTest : public DownloaderSettingsTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(BadPortValueTest, ResetsThePortValuesAndKeepsTheValueFileLimit) {
  ASSERT_TRUE(SaveDownloaderSettings(kDesignerRow, Changed()));
  RegistryKey stored = key(RegistryRoot::CurrentUser, kKey);
  // Only this one entry is spoiled; the others stay valid, yet they must fall back to their
  // defaults too.
  ASSERT_TRUE(stored.setValue(QString::fromLatin1(GetParam().value), GetParam().stored));
  ASSERT_TRUE(stored.setValue("ValFileLimit", RegistryValue::fromDWord(12)));

  DownloaderSettings settings;
  // Three limits are in play: 9 was saved, 12 now stands in the registry and 7 in the structure.
  // Ending with 7 shows that the reset happens without the stored limit being taken.
  settings.ValFileLimit = 7;
  ASSERT_TRUE(LoadDownloaderSettings(kDesignerRow, settings));
  ExpectDefaultPortValues(settings);
  EXPECT_EQ(settings.ValFileLimit, 7);
}

// Port numbers count from 0, so 31 is COM32 and 32 is the first value outside the list. The text
// "6" fails by its type, although its digits would be a valid rate.
INSTANTIATE_TEST_SUITE_P(DownloaderSettings, BadPortValueTest,
                         ::testing::Values(BadValue{"BitRateAsText", "BitRate", RegistryValue::fromString("6")},
                                           BadValue{"PortBeyondCom32", "PortNumber", RegistryValue::fromDWord(32)},
                                           BadValue{"ParityOutOfList", "Parity", RegistryValue::fromDWord(5)},
                                           BadValue{"DeleteFilesAsBinary", "DeleteFiles", RegistryValue::fromBinary("\1")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloaderSettingsTest, BadValueFileLimitReadsAsFive) {
  ASSERT_TRUE(SaveDownloaderSettings(kDesignerRow, Changed()));
  key(RegistryRoot::CurrentUser, kKey).setValue("ValFileLimit", RegistryValue::fromString("9"));
  DownloaderSettings settings;
  settings.ValFileLimit = 7;
  ASSERT_TRUE(LoadDownloaderSettings(kDesignerRow, settings));
  // A limit of the wrong type becomes 5, neither the text's 9 nor the caller's 7, and it does not
  // reset the port values: PortNumber is still 10.
  EXPECT_EQ(settings.ValFileLimit, 5);
  EXPECT_EQ(settings.PortNumber, 10);
}

}  // namespace
