#include "platform/TModule.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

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

TEST(LanguageModuleTest, EveryLineOfTheShippedModulesIsANumberedText) {
  const QDir folder(QStringLiteral(TANDREL_SOURCE_DIR "/data/lang"));
  const QStringList modules = folder.entryList({QStringLiteral("*.txt")}, QDir::Files);
  ASSERT_FALSE(modules.isEmpty());
  const QRegularExpression numbered(QStringLiteral("^\\d+\\t\\S.*$"));
  for (const QString& name : modules) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QSet<QString> ids;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
      if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        continue;
      EXPECT_TRUE(numbered.match(line).hasMatch()) << name.toStdString() << ": " << line.toStdString();
      const QString id = line.section(QLatin1Char('\t'), 0, 0);
      EXPECT_FALSE(ids.contains(id)) << name.toStdString() << ": id " << id.toStdString() << " twice";
      ids.insert(id);
    }
  }
}
