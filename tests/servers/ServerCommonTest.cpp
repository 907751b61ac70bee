// The servers' common units: the language table, the OEM rows with their registry look-ups and
// branding file, and the translation dictionary.

#include "servers/common/OemRows.h"
#include "servers/common/ServerLanguages.h"
#include "servers/common/TDictionary.h"
#include "support/RegistrySandbox.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// The language's index and the dictionary's language number are two separate numberings: German is
// index 4 but dictionary language 3. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct LanguageCase {
  const char* name;
  int index;
  const char* suffix;
  int dictionaryId;
};

class LanguageTableTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTableTest, GivesSuffixAndDictionaryLanguage) {
  EXPECT_EQ(GetLanguageSuffix(GetParam().index), QString::fromLatin1(GetParam().suffix));
  EXPECT_EQ(GetLanguageDictionaryId(GetParam().index), GetParam().dictionaryId);
}

INSTANTIATE_TEST_SUITE_P(Rows, LanguageTableTest,
                         ::testing::Values(
                             // The ends of the table.
                             LanguageCase{"English", 1, "ENG", 25}, LanguageCase{"BrazilianPortuguese", 30, "PBR", 29},
                             LanguageCase{"German", 4, "GER", 3},
                             // Three rows share the dictionary's language 0.
                             LanguageCase{"Portuguese", 11, "POR", 0}, LanguageCase{"Greek", 16, "GRE", 0},
                             LanguageCase{"FinnishSecond", 28, "FST", 0},
                             // An index outside the table is English.
                             LanguageCase{"ZeroIsEnglish", 0, "ENG", 25}, LanguageCase{"PastTheEndIsEnglish", 31, "ENG", 25}),
                         [](const auto& info) { return std::string(info.param.name); });

class OemRowsTest : public RegistrySandbox {
protected:
  // The member rows is constructed before this runs, so it exists before the variable is set. That
  // works because the table looks for the branding file when it is first asked, not in its
  // constructor.
  void SetUp() override {
    RegistrySandbox::SetUp();
    setenv("TANDREL_PROGRAM_DIR", QFile::encodeName(program.path()).constData(), 1);
  }
  // The variable belongs to the whole process; left set, it would point later tests at a folder
  // that QTemporaryDir has deleted.
  void TearDown() override {
    unsetenv("TANDREL_PROGRAM_DIR");
    RegistrySandbox::TearDown();
  }
  // WriteOnly empties an existing file, so a second call replaces the branding instead of adding
  // to it. The bytes are on disk once the local QFile closes at the end.
  void WriteBranding(const QByteArray& application) {
    QFile file(QDir(program.path()).filePath("setup.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Application]\r\n" + application);
  }
  void SetDestination(const QString& folder) {
    key(RegistryRoot::LocalMachine, "SOFTWARE\\Quendal\\Corvane\\5.0")
        .setValue("DESTINATION", RegistryValue::fromString(folder));
  }

  QTemporaryDir program;
  OemRows rows;
};

TEST_F(OemRowsTest, TheDesignerRowKeepsItsSettingsBelowItsProductKey) {
  EXPECT_EQ(rows.GetOemSettingsKey(OemRows::kDesignerRow), "\\Software\\Quendal\\Corvane\\5.0\\DESKTOP");
  EXPECT_EQ(rows.HelpPrefix(OemRows::kDesignerRow), "QORVEL");
  // Valid rows run from 0 to 10, the designer's; the numbers just outside either end throw instead
  // of falling back to some row.
  EXPECT_THROW(rows.GetOemSettingsKey(11), std::out_of_range);
  EXPECT_THROW(rows.GetOemSettingsKey(-1), std::out_of_range);
}

TEST_F(OemRowsTest, TheBinFolderComesFromTheMachineWideDestination) {
  EXPECT_EQ(rows.GetInstallBinDir(10), "") << "no product key";
  SetDestination("");
  EXPECT_EQ(rows.GetInstallBinDir(10), "") << "an empty value names no folder";
  // With or without the closing slash the folder gives the same path, with no doubled slash before
  // bin.
  SetDestination("/opt/corvane/");
  EXPECT_EQ(rows.GetInstallBinDir(10), "/opt/corvane/bin");
  SetDestination("/opt/corvane");
  EXPECT_EQ(rows.GetInstallBinDir(10), "/opt/corvane/bin");
  // The user's root does not count.
  key(RegistryRoot::LocalMachine, "SOFTWARE\\Quendal\\Corvane\\5.0").deleteValue("DESTINATION");
  key(RegistryRoot::CurrentUser, "SOFTWARE\\Quendal\\Corvane\\5.0").setValue("DESTINATION", RegistryValue::fromString("/home"));
  EXPECT_EQ(rows.GetInstallBinDir(10), "");
}

TEST_F(OemRowsTest, ABrandingFileWithoutAVersionGivesOnePointZero) {
  WriteBranding("CompanyName=Acme\r\nProductName=Labeller\r\n");
  EXPECT_EQ(rows.GetOemSettingsKey(0), "\\SOFTWARE\\Acme\\Labeller\\1.0\\DESKTOP");
  // Read once: a later change of the file is not seen by the same table.
  WriteBranding("CompanyName=Other\r\nProductName=Thing\r\nVersionMajor=6\r\nVersionMinor=2\r\n");
  EXPECT_EQ(rows.ProductKey(0), "\\SOFTWARE\\Acme\\Labeller\\1.0");
  // A new table reads the file again and sees the second branding, while rows still answers from
  // the first.
  EXPECT_EQ(OemRows().GetOemSettingsKey(0), "\\SOFTWARE\\Other\\Thing\\6.2\\DESKTOP");
  // The designer's row has no branding file.
  EXPECT_EQ(rows.ProductKey(10), "\\Software\\Quendal\\Corvane\\5.0");
}

// Company and product each become one level of the key, so a parent folder, either kind of slash,
// a missing product or a name one character over the limit rejects the whole branding. The row
// then answers with the designer's product key and nothing is thrown.
TEST_F(OemRowsTest, BrandingNamesThatWouldLeaveTheKeyAreRefused) {
  for (const QByteArray& names :
       {QByteArray("CompanyName=..\r\nProductName=Labeller\r\n"), QByteArray("CompanyName=Acme\r\nProductName=a\\b\r\n"),
        QByteArray("CompanyName=Acme/x\r\nProductName=Labeller\r\n"), QByteArray("CompanyName=Acme\r\n"),
        "CompanyName=" + QByteArray(OemRows::kMaxBrandingName + 1, 'A') + "\r\nProductName=Labeller\r\n"}) {
    WriteBranding(names);
    // Each pass needs a fresh table, since one table keeps the first branding it read.
    EXPECT_EQ(OemRows().ProductKey(0), "\\Software\\Quendal\\Corvane\\5.0") << names.constData();
  }
}

TEST(DictionaryTest, TranslatesByDictionaryLanguageAndKeepsUnknownTexts) {
  QTemporaryDir data;
  QFile file(QDir(data.path()).filePath("sample.mld"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The section number is the dictionary's language, so 3 is German. Section 25, English, is
  // empty, and a look-up there hands back the text itself.
  file.write("; German\n[3]\nGallery categories=Galerie-Kategorien\n&Help=&Hilfe\n[25]\n");
  // Closing writes out the buffered bytes before Open reads the file.
  file.close();
  setenv("TANDREL_DATA_DIR", QFile::encodeName(data.path()).constData(), 1);
  TDictionary dictionary(QStringLiteral("sample.mld"));
  dictionary.Open();
  // Open has read the path by now, so the variable can go before the look-ups.
  unsetenv("TANDREL_DATA_DIR");
  EXPECT_EQ(dictionary.FilePath(), file.fileName());
  dictionary.SetLanguage(3);
  EXPECT_EQ(dictionary.Translate("&Help"), "&Hilfe");
  EXPECT_EQ(dictionary.Translate("Cancel"), "Cancel");
  dictionary.SetLanguage(25);
  EXPECT_EQ(dictionary.Translate("&Help"), "&Help");
  // Missing in every folder: nothing is translated.
  TDictionary missing(QStringLiteral("missing.mld"));
  missing.Open();
  missing.SetLanguage(3);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.Translate("&Help"), "&Help");
}

}  // namespace
