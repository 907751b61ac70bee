// The preferences against a real registry (the per-user and machine files of a private home) and a
// real system folder.

#include "core/TDeskTop.h"

#include "core/PasswordScrambler.h"
#include "core/RunLog.h"
#include "functions/StartUpLists.h"
#include "functions/TEuroCurrency.h"
#include "functions/TExternalOpProvider.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "support/FileWrites.h"
#include "variables/TDefPicture.h"
#include "variables/TFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Both the user's and the machine's settings sit below this key; the helpers append the section
// name to it.
const QString kRoot = QStringLiteral("SOFTWARE\\Quendal\\Corvane\\5.0");

// Gives each test its own temporary home and points the user settings, the machine settings and
// the system folder into it through environment variables. Value, Text and Set go straight to the
// registry layer without TDeskTop, so a test can prepare settings before Load and check what was
// stored independently of the code under test.
class Preferences : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    // These variables belong to the whole process. They stay set after a test, and the next SetUp
    // overwrites them with its own folders.
    qputenv("TANDREL_MACHINE_CONFIG_DIR", home_.filePath("machine").toLocal8Bit());
    qputenv("TANDREL_USER_CONFIG_DIR", home_.filePath("user").toLocal8Bit());
    qputenv("TANDREL_SYSTEM_DIR", SystemDir().toLocal8Bit());
    InstallStartUpSteps();  // the shipped data files are read as at the program's start
  }
  // The provider table is global, so a provider created by one test would still be found by the
  // next.
  void TearDown() override {
    for (auto& slot : ExtOpProviders)
      slot.reset();
  }

  QString SystemDir() const { return home_.filePath("system"); }
  QString SystemFile(const char* name) const { return QDir(SystemDir()).filePath(name); }

  // A missing section and a missing value give the same result, nullopt, so tests can ask for
  // either without preparing anything.
  static std::optional<RegistryValue> Value(RegistryRoot root, const char* section, const char* name) {
    auto key = RegistryKey::open(root, kRoot + "\\" + section, RegistryKey::Access::Read, false);
    return key ? key->value(name) : std::nullopt;
  }
  static QString Text(RegistryRoot root, const char* section, const char* name) {
    const auto value = Value(root, section, name);
    // A visible marker keeps a missing value apart from one that is stored as an empty string.
    return value ? value->text : QString("<missing>");
  }
  // A failed ASSERT here leaves only this helper; the calling test is marked as failed but runs
  // on.
  static void Set(RegistryRoot root, const char* section, const char* name, const RegistryValue& value) {
    auto key = RegistryKey::open(root, kRoot + "\\" + section, RegistryKey::Access::ReadWrite, true);
    ASSERT_TRUE(key.has_value());
    ASSERT_TRUE(key->setValue(name, value));
  }

  // A new fixture object is made for each test, and the folder is deleted with it.
  QTemporaryDir home_;
};

TEST_F(Preferences, FreshUserGetsTheDefaultsAndTheShippedFiles) {
  TDeskTop desk;
  desk.Load();

  EXPECT_EQ(desk.nDefaultZoom, 1);
  EXPECT_TRUE(desk.bSystemBackground);
  EXPECT_EQ(desk.clrMedia.GetValue(), 8454143u);
  EXPECT_EQ(desk.clrLabel.GetValue(), 16777215u);
  const QString labels = Folders::documentsFolder() + QStringLiteral("/My Labels/Labels");
  EXPECT_EQ(desk.sLabelsDir, labels) << "the user's labels folder below the documents folder";
  EXPECT_EQ(desk.sDatabaseDir, labels);
  // Only the US system selects unit 1; metric and UK imperial locales both give 0. The expected
  // value follows the locale of the machine running the test, because Load reads it too.
  const int localeUnit = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? 1 : 0;
  EXPECT_EQ(desk.nCurrentUnit, localeUnit);
  EXPECT_FALSE(desk.bSnapToGrid);
  EXPECT_TRUE(desk.bSnapToGuidelines);
  EXPECT_TRUE(desk.bGuidelinesVisible);
  EXPECT_DOUBLE_EQ(desk.gridSizeX.GetValue(), 0.1);
  EXPECT_EQ(desk.gridSizeX.GetRes(), 300);
  // 935 is 0x3a7, that is 0x200 + 0x1a7, so the wizard bit is set by default.
  EXPECT_TRUE(desk.bLabelSetupWizard) << "bit 0x200 of 935";
  EXPECT_EQ(desk.nWizardUsage, 935u);
  EXPECT_EQ(desk.sSystemDir, SystemDir());
  EXPECT_TRUE(desk.bLoaded);
  // The label password key is global and not a member of desk; without a machine setting it has to
  // remain the built-in one.
  EXPECT_EQ(LabelPasswordKey(), kDefaultLabelPasswordKey);

  // The system folder was seeded and its files read.
  EXPECT_TRUE(QFile::exists(SystemFile("PICTURES.DEF")));
  // A lower bound, so that shipping more formats does not break the test.
  EXPECT_GE(GlobFormats.size(), 21u);
  EXPECT_FALSE(DefPictures.empty());
  EXPECT_FALSE(EuroCurrencies.empty());
  EXPECT_FALSE(desk.bEventLogging);
  EXPECT_EQ(desk.DefaultObjectBlock(TDeskTop::Text), nullptr) << "no default-object files are shipped";

  // The user's sections exist and hold these values.
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, "GRID", "X size"), "0.100");
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, "GRID", "Snap to guidelines"), "TRUE");
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, "Production", "LabelSetupWizard"), "1");
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, "DESKTOP", "Save preview"), "TRUE");
  EXPECT_EQ(Value(RegistryRoot::CurrentUser, "GUIProfile", "WizardUsage")->number, 935u);
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, "CustomColors", "Color16"), "0");
}

TEST_F(Preferences, MachineValuesServeAsFallbackAndAreCopiedToTheUser) {
  Set(RegistryRoot::LocalMachine, "DESKTOP", "Labels directory", RegistryValue::fromString("/srv/labels"));
  // The zoom is set on both sides with different numbers, so the result 2 can only come from the
  // user's value.
  Set(RegistryRoot::LocalMachine, "DESKTOP", "Default Zoom", RegistryValue::fromDWord(3));
  Set(RegistryRoot::CurrentUser, "DESKTOP", "Default Zoom", RegistryValue::fromDWord(2));
  Set(RegistryRoot::LocalMachine, "GRID", "Snap to grid", RegistryValue::fromString("TRUE"));
  TDeskTop desk;
  desk.Load();
  EXPECT_EQ(desk.sLabelsDir, "/srv/labels");
  // Only the labels folder was set. The database and export folders are filled from it after the
  // machine value has been taken over, so they follow /srv/labels and not the built-in default.
  EXPECT_EQ(desk.sDatabaseDir, "/srv/labels") << "an empty database folder follows the labels folder";
  EXPECT_EQ(desk.sExportDir, "/srv/labels");
  EXPECT_EQ(desk.nDefaultZoom, 2) << "the user's value wins";
  // The machine says TRUE, but this section has no fallback, so the default false stands.
  EXPECT_FALSE(desk.bSnapToGrid) << "GRID is the user's alone";
  // The machine's value is now stored for the user as well. As the user's value wins, a later
  // change on the machine side no longer reaches this user.
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, "DESKTOP", "Labels directory"), "/srv/labels");
}

TEST_F(Preferences, FoldersUnderTheDocumentsPlaceholderAreResolvedAndMade) {
  // Has to be set before Load, which replaces the placeholder while reading.
  qputenv("TANDREL_DOCUMENTS_DIR", home_.filePath("docs").toLocal8Bit());
  ASSERT_TRUE(QDir().mkpath(home_.filePath("docs")));
  // The stored path uses backslashes; the resolved one is expected with forward slashes below the
  // documents folder.
  Set(RegistryRoot::CurrentUser, "DESKTOP", "Labels directory",
      RegistryValue::fromString("%MyDocumentsDir%\\Corvane\\Labels"));
  Set(RegistryRoot::CurrentUser, "DESKTOP", "Graphics directory", RegistryValue::fromString("%MyDocumentsDir%/Graphics"));
  Set(RegistryRoot::CurrentUser, "DESKTOP", "Globals directory", RegistryValue::fromString("%MyDocumentsDir%/Globals"));
  TDeskTop desk;
  desk.Load();
  // SetUp does not touch this variable, so it would otherwise leak into the tests that follow.
  qunsetenv("TANDREL_DOCUMENTS_DIR");
  const QString labels = home_.filePath("docs/Corvane/Labels");
  EXPECT_EQ(desk.sLabelsDir, labels);
  // Load creates the folder: the test made only docs, not the two levels below it.
  EXPECT_TRUE(QFileInfo(labels).isDir());
  EXPECT_EQ(desk.sLastOpenDir, labels);
  EXPECT_EQ(desk.sDatabaseDir, labels) << "an empty database folder follows the resolved labels folder";
  EXPECT_EQ(desk.sGraphicsDir, home_.filePath("docs/Graphics"));
  EXPECT_TRUE(QFileInfo(desk.sGraphicsDir).isDir());
  // The placeholder stays in the text unresolved, so code that uses the globals folder cannot take
  // it for a finished path.
  EXPECT_EQ(desk.sGlobalsDir, "%MyDocumentsDir%/Globals") << "the globals folder is not a working folder";
  // The resolved path replaces the placeholder in the user's settings, so the next Load reads a
  // plain path.
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, "DESKTOP", "Labels directory"), labels);
}

TEST_F(Preferences, UnwritableUserSettingsReadTheMachineValuesAndSkipSaving) {
  Set(RegistryRoot::LocalMachine, "DESKTOP", "Labels directory", RegistryValue::fromString("/srv/labels"));
  Set(RegistryRoot::LocalMachine, "DESKTOP", "Default Zoom", RegistryValue::fromDWord(3));
  Set(RegistryRoot::LocalMachine, "Production", "Show Codepages", RegistryValue::fromString("1"));
  // A file where the user's settings folder should be: nothing can be written there, even by root.
  QFile blocker(home_.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The folder's parent is an ordinary file, so it cannot be created. The machine settings written
  // above live elsewhere and remain readable.
  qputenv("TANDREL_USER_CONFIG_DIR", home_.filePath("blocker/user").toLocal8Bit());
  // The log name is global. It is set just for this Load and cleared straight after, before
  // anything else can write into the temporary folder.
  LogFileName = home_.filePath("run.log");
  TDeskTop desk;
  desk.Load();
  LogFileName.clear();
  EXPECT_EQ(desk.sLabelsDir, "/srv/labels");
  EXPECT_EQ(desk.nDefaultZoom, 3);
  EXPECT_TRUE(desk.bShowCodepages);
  // Settings that cannot be written do not make Load fail; the desk counts as loaded with the
  // values it could read.
  EXPECT_TRUE(desk.bLoaded);
  QFile log(home_.filePath("run.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains(" .User settings DESKTOP cannot be written: values are read, saving is skipped\r\n"));
}

TEST_F(Preferences, GridSizesBelowTheMinimumBecomeTheDefault) {
  // The grid texts carry no unit. They are taken in the current unit of the DESKTOP section, so
  // "1.250" is 1.25 mm here, as the last check confirms.
  Set(RegistryRoot::CurrentUser, "DESKTOP", "Current unit", RegistryValue::fromDWord(3));
  Set(RegistryRoot::CurrentUser, "GRID", "X size", RegistryValue::fromString("0"));
  Set(RegistryRoot::CurrentUser, "GRID", "Y size", RegistryValue::fromString("-2.5"));
  Set(RegistryRoot::CurrentUser, "GRID", "X offset", RegistryValue::fromString("1.250"));
  // Offsets have no minimum above zero, so unreadable text ends as 0.0. A size of 0 or -2.5 is
  // below the minimum and becomes 0.1.
  Set(RegistryRoot::CurrentUser, "GRID", "Y offset", RegistryValue::fromString("junk"));
  TDeskTop desk;
  desk.Load();
  EXPECT_DOUBLE_EQ(desk.gridSizeX.GetValue(), 0.1);
  EXPECT_DOUBLE_EQ(desk.gridSizeY.GetValue(), 0.1);
  EXPECT_DOUBLE_EQ(desk.gridOffsetX.GetValue(), 1.25);
  EXPECT_DOUBLE_EQ(desk.gridOffsetY.GetValue(), 0.0);
  EXPECT_EQ(desk.gridOffsetX.GetUnit(), TUnit::Mm);
}

TEST_F(Preferences, ProviderWithoutClassLeavesItsSlotEmpty) {
  Set(RegistryRoot::LocalMachine, "Special", "nExtProviders", RegistryValue::fromDWord(2));
  // Two providers are announced but only the second has a class. Setting names count from 1 and
  // table slots from 0, so it belongs in slot 1; the gap before it is kept and not closed up.
  Set(RegistryRoot::LocalMachine, "Special", "ExtProviderClass2", RegistryValue::fromString("Maker.Provider"));
  Set(RegistryRoot::LocalMachine, "Special", "ExtProviderCacheVersion2", RegistryValue::fromDWord(2));
  Set(RegistryRoot::LocalMachine, "Special", "ExtProviderCacheLanguage2", RegistryValue::fromDWord(1));
  Set(RegistryRoot::LocalMachine, "Special", "ExtProviderCPName2", RegistryValue::fromString("Lists"));
  Set(RegistryRoot::LocalMachine, "Special", "ExtProviderInternalName2", RegistryValue::fromString("LIST"));
  TDeskTop desk;
  desk.Load();
  EXPECT_EQ(ExtOpProviders[0], nullptr);
  ASSERT_NE(ExtOpProviders[1], nullptr);
  EXPECT_EQ(ExtOpProviders[1]->ProviderNumber, 2);
  EXPECT_EQ(ExtOpProviders[1]->ClassName, "Maker.Provider");
  EXPECT_EQ(ExtOpProviders[1]->CPName, "Lists") << "taken from the cache";
  // The lookup goes by the internal name and ignores case: "list" finds the provider stored as
  // LIST.
  EXPECT_EQ(GetExtProvider("list"), ExtOpProviders[1].get());
}

TEST_F(Preferences, LabelPasswordKeyComesFromTheMachineSettings) {
  const struct {
    const char* setting;
    std::string key;
  } cases[] = {{"site-key", "site-key"}, {"x", kDefaultLabelPasswordKey}};
  for (const auto& c : cases) {
    Set(RegistryRoot::LocalMachine, "Special", "LabelPasswordKey", RegistryValue::fromString(c.setting));
    // Removes the user's settings before each Load, so nothing stored during the first round can
    // take part in the second.
    Registry::deleteKey(RegistryRoot::CurrentUser, kRoot);
    TDeskTop desk;
    desk.Load();
    EXPECT_EQ(LabelPasswordKey(), c.key) << "a key too short to scramble keeps the default";
  }
  // The key outlives both the desk and the fixture, so it is put back for the tests that follow.
  SetLabelPasswordKey(kDefaultLabelPasswordKey);
}

TEST_F(Preferences, TheSettingsFileIsWrittenOncePerSaveAndOnlyWhenAPreferenceChanged) {
  const QString file = Registry::rootFile(RegistryRoot::CurrentUser);
  // No settings exist yet for a fresh user, so the folder is made before the counter is given the
  // file's path.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
  // The count runs on through the whole test, which is why the expected numbers go 1, 1, 2, 3.
  FileWrites writes(file);
  {
    TDeskTop fresh;
    fresh.Load();
    EXPECT_EQ(writes.count(), 1) << "a fresh user's sections are made in one write";
  }
  TDeskTop desk;
  // The second desk reads what the first one stored. It finds no default left to add, so neither
  // its Load nor the unchanged Save adds a write.
  desk.Load();
  desk.Save(false);
  EXPECT_EQ(writes.count(), 1) << "loading and saving what the file holds writes nothing";

  desk.bSnapToGrid = true;
  desk.Save(false);
  EXPECT_EQ(writes.count(), 2);
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, "GRID", "Snap to grid"), "TRUE");

  // The three changes belong to CustomColors, DESKTOP and GUIProfile. Save has to collect them and
  // write the file once, not once per section.
  desk.aCustomColors[3] = TColor(255, 0, 0);
  desk.sLabelsDir = home_.filePath("labels");
  desk.nWizardUsage = 0x200;
  desk.Save(false);
  EXPECT_EQ(writes.count(), 3) << "changes in three sections are one write";
  // Colour names count from 1 and the array from 0, so index 3 is Color4. The value 255 for
  // TColor(255, 0, 0) shows that red occupies the lowest byte.
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, "CustomColors", "Color4"), "255");
  EXPECT_EQ(Value(RegistryRoot::CurrentUser, "GUIProfile", "WizardUsage")->number, 0x200u);
}

// Each preference is read back as it was written: a value saved under one name and read under
// another would come back as its default.
TEST_F(Preferences, EveryPreferenceSavedIsLoadedAgain) {
  TDeskTop saved;
  // Save does nothing on a desk that was not loaded, so this Load is needed even though the
  // preferences are overwritten right after it.
  saved.Load();
  saved.sLabelsDir = home_.filePath("labels");
  saved.sGraphicsDir = home_.filePath("graphics");
  saved.sGlobalsDir = home_.filePath("globals");
  saved.sDatabaseDir = home_.filePath("db");
  saved.sImportDir = home_.filePath("import");
  saved.sExportDir = home_.filePath("export");
  // The values have to differ from the defaults, or a preference that got lost would come back
  // looking correct. That is why switches that are on for a fresh user are turned off here, and
  // the other way round. A new preference belongs in this list and in the checks below.
  saved.bSavePreview = saved.bPreviewBarcode = saved.bPreviewLoad = saved.bPreviewLoadGraphics = false;
  saved.nCurrentUnit = TUnit::Mm;
  saved.nBarcodeDefine = 7;
  saved.bShowPhantomElements = true;
  saved.bShowTTFonts = saved.bShowPrinterFonts = false;
  saved.nAlignDirection = 2;
  saved.bFontConversion = saved.bEmbedGraphics = saved.bCompressGraphics = true;
  saved.bSnapToGrid = true;
  saved.bSnapToGuidelines = saved.bGuidelinesVisible = false;
  saved.gridOffsetX.SetValue(1.5);
  saved.gridOffsetY.SetValue(2.25);
  saved.gridSizeX.SetValue(0.5);
  saved.gridSizeY.SetValue(0.75);
  saved.aCustomColors[15] = TColor(1, 2, 3);
  saved.bDefaultOSE = saved.bPrintInvalidElements = false;
  saved.bStandardChecking = saved.bShowCodepages = saved.bRevisionHistory = saved.bRevisionComments = true;
  saved.bPrinterCheck = saved.bViewVariableNames = saved.bViewObjectNames = true;
  saved.nVariableViewMode = 1;
  saved.nLabelViewMode = 2;
  saved.bExpandedProgress = saved.bAdvancedProductionDialog = true;
  // 0x2a5 contains bit 0x200 and differs from the default 0x3a7. The wizard switch is not set here
  // by hand; after loading it must follow from this bit.
  saved.nWizardUsage = 0x2a5;
  saved.nDialogModes = 3;
  saved.Save(false);

  TDeskTop loaded;
  loaded.Load();
  EXPECT_EQ(loaded.sLabelsDir, saved.sLabelsDir);
  EXPECT_EQ(loaded.sGraphicsDir, saved.sGraphicsDir);
  EXPECT_EQ(loaded.sGlobalsDir, saved.sGlobalsDir);
  EXPECT_EQ(loaded.sDatabaseDir, saved.sDatabaseDir);
  EXPECT_EQ(loaded.sImportDir, saved.sImportDir);
  EXPECT_EQ(loaded.sExportDir, saved.sExportDir);
  // Switches are checked in groups: one wrong value fails the whole line, without telling which
  // one it was.
  EXPECT_FALSE(loaded.bSavePreview || loaded.bPreviewBarcode || loaded.bPreviewLoad || loaded.bPreviewLoadGraphics);
  EXPECT_EQ(loaded.nCurrentUnit, TUnit::Mm);
  EXPECT_EQ(loaded.nBarcodeDefine, 7);
  EXPECT_TRUE(loaded.bShowPhantomElements);
  EXPECT_FALSE(loaded.bShowTTFonts || loaded.bShowPrinterFonts);
  EXPECT_EQ(loaded.nAlignDirection, 2);
  EXPECT_TRUE(loaded.bFontConversion && loaded.bEmbedGraphics && loaded.bCompressGraphics);
  EXPECT_TRUE(loaded.bSnapToGrid);
  EXPECT_FALSE(loaded.bSnapToGuidelines || loaded.bGuidelinesVisible);
  EXPECT_DOUBLE_EQ(loaded.gridOffsetX.GetValue(), 1.5);
  EXPECT_DOUBLE_EQ(loaded.gridOffsetY.GetValue(), 2.25);
  EXPECT_DOUBLE_EQ(loaded.gridSizeX.GetValue(), 0.5);
  EXPECT_DOUBLE_EQ(loaded.gridSizeY.GetValue(), 0.75);
  EXPECT_EQ(loaded.gridSizeY.GetUnit(), TUnit::Mm) << "grid lengths are in the current unit";
  EXPECT_EQ(loaded.aCustomColors[15].GetValue(), TColor(1, 2, 3).GetValue());
  EXPECT_FALSE(loaded.bDefaultOSE || loaded.bPrintInvalidElements);
  EXPECT_TRUE(loaded.bStandardChecking && loaded.bShowCodepages && loaded.bRevisionHistory && loaded.bRevisionComments);
  EXPECT_TRUE(loaded.bPrinterCheck && loaded.bViewVariableNames && loaded.bViewObjectNames);
  EXPECT_EQ(loaded.nVariableViewMode, 1);
  EXPECT_EQ(loaded.nLabelViewMode, 2);
  EXPECT_TRUE(loaded.bExpandedProgress && loaded.bAdvancedProductionDialog);
  EXPECT_EQ(loaded.nWizardUsage, 0x2a5u);
  EXPECT_TRUE(loaded.bLabelSetupWizard) << "bit 0x200 of the wizard usage";
  EXPECT_EQ(loaded.nDialogModes, 3);
}

TEST_F(Preferences, ValuesOutOfBoundsAreReadAsTheirDefault) {
  // Units run from 0 to kUnitCount - 1, so this is the smallest number that is out of range.
  Set(RegistryRoot::CurrentUser, "DESKTOP", "Current unit", RegistryValue::fromDWord(TUnit::kUnitCount));
  TDeskTop desk;
  desk.Load();
  const int localeUnit = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? 1 : 0;
  EXPECT_EQ(desk.nCurrentUnit, localeUnit);
  EXPECT_EQ(Value(RegistryRoot::CurrentUser, "DESKTOP", "Current unit")->number, quint32(localeUnit))
      << "the default is written back";
}

TEST_F(Preferences, SaveBeforeLoadWritesNothing) {
  TDeskTop desk;
  // Until Load has run, the members do not hold the user's settings, and saving them would replace
  // the stored values. Passing true shows that the language section is held back as well.
  desk.Save(true);
  EXPECT_FALSE(Value(RegistryRoot::CurrentUser, "DESKTOP", "Save preview").has_value());
  EXPECT_FALSE(Value(RegistryRoot::CurrentUser, "LANGUAGE", "Current Module").has_value());
}

TEST_F(Preferences, SaveWithLanguageFindsTheModuleInTheList) {
  TDeskTop desk;
  desk.Load();
  // The language tables are filled from index 1, so two languages occupy the entries 1 and 2.
  desk.nLanguages = 2;
  desk.asLanguageModules[1] = "english.lng";
  desk.asLanguageModules[2] = "german.lng";
  desk.aLanguageIds[1] = 1;
  desk.aLanguageIds[2] = 4;
  // Only the module name is chosen. Save searches the list for it, finds entry 2, sets
  // nLanguageIndex to 2 and writes aLanguageIds[2], which is 4.
  desk.sLanguageModule = "german.lng";
  desk.Save(true);
  EXPECT_EQ(desk.nLanguageIndex, 2);
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, "LANGUAGE", "Current Module"), "german.lng");
  EXPECT_EQ(Text(RegistryRoot::CurrentUser, "LANGUAGE", "Current ID"), "4");
}

// Makes the system folder before Load and puts only selected files into it. Load then does not
// fill it with the shipped files, so a test decides by itself which files are missing.
class PreferenceFiles : public Preferences {
protected:
  void SetUp() override {
    Preferences::SetUp();
    ASSERT_TRUE(QDir().mkpath(SystemDir()));
  }
  void WriteFile(const char* name, const QByteArray& bytes) {
    QFile file(SystemFile(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // One small format is enough to get Load past the formats; without any it throws, and nothing
  // after that point could be tested.
  void WriteFormats() { WriteFile("FORMATS.DEF", "[FORMAT0]\nID=0\nName=All\nCodes=1..255\n"); }
  // The version file is four bytes, lowest first: 260, or 0x104, becomes 04 01 00 00.
  static QByteArray Version(std::int32_t version) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(version, bytes.data());
    return bytes;
  }
};

TEST_F(PreferenceFiles, MissingFormatsEndTheStartWithTheMessage) {
  WriteFile("PICTURES.DEF", "");
  TDeskTop desk;
  try {
    desk.Load();
    FAIL() << "Load went on without formats";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Can not read the FORMATS.DEF file from the " + SystemDir().toStdString() +
                  " folder. Check the permissions for the folder or reinstall the application.");
  }
  // A Load that throws leaves the desk unloaded, so a later Save would write nothing.
  EXPECT_FALSE(desk.bLoaded);
}

TEST_F(PreferenceFiles, MissingPicturesCurrenciesAndConfigurationLeaveEmptyTables) {
  WriteFormats();
  // Puts an entry into the global table, so the test can tell a table that was emptied from one
  // that was merely empty before.
  DefPictures.push_back({});
  TDeskTop desk;
  desk.Load();
  EXPECT_TRUE(DefPictures.empty());
  EXPECT_TRUE(EuroCurrencies.empty());
  EXPECT_FALSE(desk.bLogPrintEvents || desk.bLogErrorEvents || desk.bEventLogging || desk.bDetailedPrinting);
  EXPECT_TRUE(desk.bLoaded);
}

TEST_F(PreferenceFiles, SharedConfigurationSwitches) {
  WriteFormats();
  // LogPrintEvents is left out and must read as off. MSAccessMode is 0, so the search for a mode
  // goes on to TextMode, whose 1 switches event logging on. DetailedPrintingControl=2 shows that
  // the switch does not need exactly 1.
  WriteFile("QDMConfig.cfg", "[Events]\nLogErrorEvents=1\n[Log]\nMSAccessMode=0\nTextMode=1\n"
                             "[Other]\nDetailedPrintingControl=2\n");
  TDeskTop desk;
  desk.Load();
  EXPECT_TRUE(desk.bLogErrorEvents);
  EXPECT_FALSE(desk.bLogPrintEvents);
  EXPECT_TRUE(desk.bEventLogging) << "the first non-zero mode is 1";
  EXPECT_TRUE(desk.bDetailedPrinting);
}

TEST_F(PreferenceFiles, CurrentVersionKeepsEveryDefaultObjectFile) {
  WriteFormats();
  // With the current version on disk the existing files are kept and loaded.
  WriteFile("DEFVER.DV", Version(TDeskTop::kDefaultObjectVersion));
  WriteFile("DT.DOB", QByteArray(600, 'x'));
  WriteFile("DB.DOB", "barcode");
  // One byte over the limit: the file is refused as a whole and not cut to size.
  WriteFile("DP.DOB", QByteArray(TDeskTop::kMaxDefaultObjectFile + 1, 'x'));
  TDeskTop desk;
  desk.Load();
  ASSERT_NE(desk.DefaultObjectBlock(TDeskTop::Text), nullptr);
  EXPECT_EQ(desk.DefaultObjectBlock(TDeskTop::Text)->bytes(), QByteArray(600, 'x')) << "the whole file";
  EXPECT_EQ(desk.DefaultObjectBlock(TDeskTop::Paragraph), nullptr) << "too large to be a default record";
  ASSERT_NE(desk.DefaultObjectBlock(TDeskTop::Barcode), nullptr);
  // The seven bytes of the file are extended with zeros to 1024, so code that reads a full record
  // stays inside the block. The 600 bytes of the text file above come back unpadded.
  EXPECT_EQ(desk.DefaultObjectBlock(TDeskTop::Barcode)->size(), 1024) << "zero-filled past a short file";
  // Eight bytes of the literal include its closing zero, so this also checks the first byte of the
  // filling.
  EXPECT_EQ(desk.DefaultObjectBlock(TDeskTop::Barcode)->bytes().left(8), QByteArray("barcode", 8));
  EXPECT_EQ(desk.DefaultObjectBlock(TDeskTop::Line), nullptr);
}

TEST_F(PreferenceFiles, OtherVersionRemovesTheFilesOfChangedRecordsOnceAndWritesTheVersion) {
  WriteFormats();
  // There is no DEFVER.DV here, and a missing version is treated like a different one. Nine of
  // these twelve files are removed; DE.DOB, DRTF.DOB and CURT.DOB survive.
  for (const char* name : {"DR.DOB", "DL.DOB", "DE.DOB", "DI.DOB", "DT.DOB", "DG.DOB", "DB.DOB", "DP.DOB", "DRTF.DOB",
                           "CURT.DOB", "DTO.DOB", "DPO.DOB"})
    WriteFile(name, "old");
  TDeskTop desk;
  desk.Load();
  for (const char* name : {"DR.DOB", "DL.DOB", "DI.DOB", "DT.DOB", "DG.DOB", "DB.DOB", "DP.DOB", "DTO.DOB", "DPO.DOB"})
    EXPECT_FALSE(QFile::exists(SystemFile(name))) << name;
  EXPECT_TRUE(QFile::exists(SystemFile("DE.DOB")));
  EXPECT_TRUE(QFile::exists(SystemFile("DRTF.DOB")));
  EXPECT_TRUE(QFile::exists(SystemFile("CURT.DOB")));
  // A file that survives the version change is also loaded in the same run.
  EXPECT_NE(desk.DefaultObjectBlock(TDeskTop::Ellipse), nullptr);
  QFile version(SystemFile("DEFVER.DV"));
  ASSERT_TRUE(version.open(QIODevice::ReadOnly));
  // Load stores the new version, so the next start finds it current and keeps files written in the
  // meantime. The number is spelled out, so raising the constant makes this check fail and calls
  // for another look at the list of removed files.
  EXPECT_EQ(version.readAll(), Version(260));
}

}  // namespace
