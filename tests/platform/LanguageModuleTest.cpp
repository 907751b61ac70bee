#include "platform/TModule.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LanguageModuleTest, ReadsNumberedTextsWithEscapes) {
  TModule module;
  module.LoadText(QStringLiteral("# comment\r\n"
                                 "100\tFirst line\\nsecond \\\\ \\q\r\n"
                                 "100\tlater duplicate\n"
                                 "\n"
                                 "abc\tnot a number\n"
                                 "\tno number\n"
                                 "200\t\n"
                                 "300\tÜnïcode ✓\\"));
  EXPECT_EQ(module.LoadString(100), QStringLiteral("First line\nsecond \\ \\q"));
  EXPECT_TRUE(module.HasString(200));
  EXPECT_EQ(module.LoadString(200), QString());
  EXPECT_EQ(module.LoadString(300), QStringLiteral("Ünïcode ✓\\"));
  EXPECT_FALSE(module.HasString(0));
}

TEST(LanguageModuleTest, TheEnglishModuleIsFoundByTheNameThePreferencesGive) {
  const auto module = TModule::LoadLanguageModule(QStringLiteral("LANGMOD32.DLL"));
  ASSERT_TRUE(module);
  EXPECT_EQ(module->Name(), QStringLiteral("LANGMOD32.DLL"));
  EXPECT_FALSE(module->LoadString(91083).isEmpty());
}

TEST(LanguageModuleTest, NamesWithFoldersOrUnknownNamesLoadNothing) {
  for (const char* name : {"", "../lang/langmod32.dll", "/etc/passwd", ".hidden", "NOSUCHMODULE.DLL"})
    EXPECT_FALSE(TModule::LoadLanguageModule(QString::fromLatin1(name))) << name;
}
