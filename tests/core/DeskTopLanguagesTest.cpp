// The user-interface languages of the preferences: the list read from the section "LANGUAGE" and
// the choice of the current language with and without a language override.

#include "core/TDeskTop.h"
#include "core/TRegProfile.h"
#include "support/RegistrySandbox.h"

namespace {

class DeskTopLanguages : public RegistrySandbox {
protected:
  // DeskTop is global and outlives the test, so the language members the tests change are set back
  // here, before the base class takes down its own part.
  void TearDown() override {
    DeskTop.LanguageOverride.clear();
    DeskTop.nLanguages = 0;
    DeskTop.nLanguageIndex = 1;
    DeskTop.sLanguageModule = QStringLiteral("LANGMOD32.DLL");
    RegistrySandbox::TearDown();
  }
  RegistryKey section() { return key(RegistryRoot::CurrentUser, QString(TRegProfile::kRootKey) + "\\LANGUAGE"); }
  // Writes a language section as the preferences would hold it and loads it. The values are named
  // from Module1 on while the QStringList counts from 0, hence the n - 1.
  void list(const QStringList& modules, const QString& current) {
    RegistryKey language = section();
    language.setValue("Number of languages", RegistryValue::fromDWord(modules.size()));
    for (int n = 1; n <= modules.size(); ++n)
      language.setValue(QStringLiteral("Module%1").arg(n), RegistryValue::fromString(modules[n - 1]));
    language.setValue("Current Module", RegistryValue::fromString(current));
    DeskTop.LoadLanguages();
  }
};

TEST_F(DeskTopLanguages, AnEmptySectionListsEnglishWithTheDefaultModule) {
  DeskTop.LoadLanguages();
  EXPECT_EQ(DeskTop.nLanguages, 1);
  // The tables are filled from index 1, the same numbering as nLanguageIndex.
  EXPECT_EQ(DeskTop.asLanguageNames[1], "ENGLISH");
  EXPECT_EQ(DeskTop.asLanguageModules[1], "LANGMOD32.DLL");
  EXPECT_EQ(DeskTop.aLanguageIds[1], 1);
  EXPECT_EQ(DeskTop.sLanguageModule, "LANGMOD32.DLL");
}

TEST_F(DeskTopLanguages, MoreLanguagesThanTheTablesHoldAreClamped) {
  RegistryKey language = section();
  // The stated count of 40 is more than the tables hold, and without the clamp loading would write
  // past their end. Entry 35 must still arrive, with its module and its ID.
  language.setValue("Number of languages", RegistryValue::fromDWord(40));
  language.setValue("Module35", RegistryValue::fromString("LAST35.DLL"));
  language.setValue("ID35", RegistryValue::fromDWord(7));
  DeskTop.LoadLanguages();
  EXPECT_EQ(DeskTop.nLanguages, TDeskTop::kMaxLanguages);
  EXPECT_EQ(DeskTop.asLanguageModules[35], "LAST35.DLL");
  EXPECT_EQ(DeskTop.aLanguageIds[35], 7);
}

// chosen is the index into the language tables, counted from 1, and module is the name as the list
// spells it.
struct ChoiceCase {
  const char* name;
  QString languageOverride;
  QString current;
  int chosen;
  QString module;
};

class LanguageChoice : public DeskTopLanguages, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LanguageChoice, TakesTheModule) {
  list({"LANGMOD32.DLL", "LANGDEU32.DLL", "LANGFRA32.DLL"}, GetParam().current);
  // Set after list(), which has already loaded the languages, and before ChooseLanguage, which
  // reads it.
  DeskTop.LanguageOverride = GetParam().languageOverride;
  DeskTop.ChooseLanguage();
  EXPECT_EQ(DeskTop.nLanguageIndex, GetParam().chosen);
  EXPECT_EQ(DeskTop.sLanguageModule, GetParam().module);
}

// The override is looked for inside the module names: DEU is found in LANGDEU32.DLL, entry 2. If
// no name holds it, the current module decides, compared without regard to case, so
// "langfra32.dll" gives entry 3. If that is not listed either, entry 1 is taken.
INSTANTIATE_TEST_SUITE_P(
    Modules, LanguageChoice,
    ::testing::Values(
        ChoiceCase{"OverrideInTheSecondModule", "DEU", "LANGMOD32.DLL", 2, "LANGDEU32.DLL"},
        ChoiceCase{"OverrideNoModuleHoldsFallsBackToCurrent", "ITA", "langfra32.dll", 3, "LANGFRA32.DLL"},
        ChoiceCase{"OverrideAndUnknownCurrentTakeTheFirst", "ITA", "OTHER.DLL", 1, "LANGMOD32.DLL"},
        ChoiceCase{"NoOverrideTakesTheCurrent", "", "LANGDEU32.DLL", 2, "LANGDEU32.DLL"},
        ChoiceCase{"NoOverrideUnknownCurrentTakesTheFirst", "", "OTHER.DLL", 1, "LANGMOD32.DLL"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
