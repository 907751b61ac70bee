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

TEST(LanguageModuleTest, ReadsPopupMenusBesideTheTexts) {
  TModule module;
  module.LoadText(QStringLiteral("menu 650\tCu&t=24322|-|A \\=b=136\n"
                                 "menu 650\tlater duplicate=1\n"
                                 "650\tA text of the same number\n"
                                 "menu 651\tNo command|Next=2\n"
                                 "menu 652\tZero=0\n"
                                 "menu x\tNot a number=3\n"
                                 "menu 653\tSub-menu=>650|Command of a menu's number=650|Bad=>x\n"
                                 "menu 656\tSub-menu=>650|Command of a menu's number=650\n"));
  const auto menu = module.LoadMenu(650);
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->size(), 3u);
  EXPECT_EQ((*menu)[0].text, QStringLiteral("Cu&t"));
  EXPECT_EQ((*menu)[0].command, 24322);
  EXPECT_EQ((*menu)[1].command, 0);
  EXPECT_EQ((*menu)[2].text, QStringLiteral("A \\=b"));
  EXPECT_EQ((*menu)[2].command, 136);
  EXPECT_EQ(module.LoadString(650), QStringLiteral("A text of the same number"));
  // A menu with an item that names no command is not taken.
  EXPECT_FALSE(module.LoadMenu(651));
  EXPECT_FALSE(module.LoadMenu(652));
  EXPECT_FALSE(module.LoadMenu(0));
  EXPECT_FALSE(module.LoadMenu(653)) << "a sub-menu's number must be one";
  // ">" marks the item that opens a menu; the same number without it is a command.
  const auto marked = module.LoadMenu(656);
  ASSERT_TRUE(marked);
  ASSERT_EQ(marked->size(), 2u);
  EXPECT_TRUE((*marked)[0].opensMenu);
  EXPECT_EQ((*marked)[0].command, 650);
  EXPECT_FALSE((*marked)[1].opensMenu);
  EXPECT_EQ((*marked)[1].command, 650);
  EXPECT_FALSE((*menu)[0].opensMenu);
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

TEST(LanguageModuleTest, EveryLineOfTheShippedModulesIsANumberedTextOrMenu) {
  const QDir folder(QStringLiteral(TANDREL_SOURCE_DIR "/data/lang"));
  const QStringList modules = folder.entryList({QStringLiteral("*.txt")}, QDir::Files);
  ASSERT_FALSE(modules.isEmpty());
  const QRegularExpression numbered(QStringLiteral("^(menu )?\\d+\\t\\S.*$"));
  for (const QString& name : modules) {
    TModule read;
    ASSERT_TRUE(read.LoadFile(folder.filePath(name)));
    const TModule* module = &read;
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QSet<QString> ids;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
      if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        continue;
      EXPECT_TRUE(numbered.match(line).hasMatch()) << name.toStdString() << ": " << line.toStdString();
      const QString id = line.section(QLatin1Char('\t'), 0, 0);
      if (id.startsWith(QLatin1String("menu "))) {
        EXPECT_TRUE(module->LoadMenu(id.mid(5).toInt())) << name.toStdString() << ": " << line.toStdString();
      }
      EXPECT_FALSE(ids.contains(id)) << name.toStdString() << ": id " << id.toStdString() << " twice";
      ids.insert(id);
    }
  }
}
