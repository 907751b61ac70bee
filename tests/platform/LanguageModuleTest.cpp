/*
 * Checks the language modules, text files that give numbered texts and popup menus. The first
 * tests load small modules from strings to pin down escapes, duplicates, malformed lines and the
 * limits on nested menus. The later ones find a module by name and then go through the shipped
 * files line by line, comparing the raw lines with what the module makes of them. Those last tests
 * read the files from the source tree, so a mistake in a shipped file fails here.
 */
#include "platform/TModule.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <map>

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
  // "\n" becomes a line break and a doubled backslash becomes one. An unknown escape such as "\q"
  // stays as written, and so does a lone backslash at the end of text 300. The first of two equal
  // numbers wins.
  EXPECT_EQ(module.LoadString(100), QStringLiteral("First line\nsecond \\ \\q"));
  // A text can be present and empty. LoadString() alone gives the same empty string for a missing
  // number, so HasString() tells them apart.
  EXPECT_TRUE(module.HasString(200));
  EXPECT_EQ(module.LoadString(200), QString());
  EXPECT_EQ(module.LoadString(300), QStringLiteral("Ünïcode ✓\\"));
  // Lines without a valid number must be skipped; a failed conversion to a number commonly gives
  // 0, which would store them here.
  EXPECT_FALSE(module.HasString(0));
}

TEST(LanguageModuleTest, ReadsPopupMenusBesideTheTexts) {
  TModule module;
  // Items are separated by "|", "-" is a separator, and the number after an item's last "=" is its
  // command, so "A \=b=136" has the text "A \=b" and the command 136.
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
  // A separator is read as command 0, and menu 652 below is refused for an item that names 0
  // itself.
  EXPECT_EQ((*menu)[1].command, 0);
  EXPECT_EQ((*menu)[2].text, QStringLiteral("A \\=b"));
  EXPECT_EQ((*menu)[2].command, 136);
  // Menus and texts are numbered apart, so menu 650 and text 650 do not replace each other.
  EXPECT_EQ(module.LoadString(650), QStringLiteral("A text of the same number"));
  // A menu with an item that names no command is not taken.
  EXPECT_FALSE(module.LoadMenu(651));
  EXPECT_FALSE(module.LoadMenu(652));
  EXPECT_FALSE(module.LoadMenu(0));
  // One bad item refuses the whole menu: the first two items here are the same as those of menu
  // 656, which loads.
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

// A menu tree is bounded: a menu that opens itself is not opened within itself, a sub-menu the
// module lacks is not opened, and menus that open each other stop at the depth and item bounds.
TEST(LanguageModuleTest, AMenuTreeIsBoundedHoweverItsMenusNest) {
  TModule module;
  QString text = QStringLiteral("menu 700\tAgain=>700|Gone=>999|Cut=1\n");
  // Menus 800 to 819 each open the next one ten times, so without bounds the last level alone
  // would hold 10 to the power of 20 items. A single arg() call fills all ten "%2" places.
  for (int i = 0; i < 20; ++i)
    text += QStringLiteral("menu %1\tA=>%2|B=>%2|C=>%2|D=>%2|E=>%2|F=>%2|G=>%2|H=>%2|I=>%2|J=>%2\n").arg(800 + i).arg(801 + i);
  module.LoadText(text);
  const auto self = module.LoadMenuTree(700);
  ASSERT_TRUE(self);
  ASSERT_EQ(self->size(), 3u);
  EXPECT_TRUE((*self)[0].opensMenu);
  // opensMenu repeats what the item's line asks for, while opened tells whether the sub-menu was
  // really attached. Here it was not, because the menu would contain itself.
  EXPECT_FALSE((*self)[0].opened);
  EXPECT_FALSE((*self)[1].opened);
  EXPECT_EQ((*self)[2].command, 1);

  // A std::function, because the lambda calls itself through the captured name. It adds up the
  // items of all levels and checks the depth on the way, with the top menu as depth 1.
  const std::function<int(const std::vector<TModule::MenuNode>&, int)> count =
      [&count](const std::vector<TModule::MenuNode>& nodes, int depth) {
        int items = int(nodes.size());
        for (const TModule::MenuNode& node : nodes) {
          EXPECT_LE(depth, TModule::kMaxMenuDepth);
          items += count(node.items, depth + 1);
        }
        return items;
      };
  const auto nested = module.LoadMenuTree(800);
  ASSERT_TRUE(nested);
  EXPECT_LE(count(*nested, 1), TModule::kMaxMenuItems);
  // Guards against keeping within the bounds by opening nothing at all.
  EXPECT_TRUE(nested->front().opened);
  EXPECT_FALSE(module.LoadMenuTree(999));
}

TEST(LanguageModuleTest, TheEnglishModuleIsFoundByTheNameThePreferencesGive) {
  const auto module = TModule::LoadLanguageModule(QStringLiteral("LANGMOD32.DLL"));
  ASSERT_TRUE(module);
  EXPECT_EQ(module->Name(), QStringLiteral("LANGMOD32.DLL"));
  EXPECT_FALSE(module->LoadString(91083).isEmpty());
}

TEST(LanguageModuleTest, NamesWithFoldersOrUnknownNamesLoadNothing) {
  // The second name ends in a module that does exist, so the folder part alone must be enough to
  // refuse it.
  for (const char* name : {"", "../lang/langmod32.dll", "/etc/passwd", ".hidden", "NOSUCHMODULE.DLL"})
    EXPECT_FALSE(TModule::LoadLanguageModule(QString::fromLatin1(name))) << name;
}

TEST(LanguageModuleTest, EveryLineOfTheShippedModulesIsANumberedTextOrMenu) {
  const QDir folder(QStringLiteral(TANDREL_SOURCE_DIR "/data/lang"));
  const QStringList modules = folder.entryList({QStringLiteral("*.txt")}, QDir::Files);
  // With no files found, the loop below would check nothing and the test would pass.
  ASSERT_FALSE(modules.isEmpty());
  // The text must start with something other than a blank. This is stricter than the reader, which
  // accepts an empty text.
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
      // The id keeps its "menu " prefix, so a text and a menu may share a number without counting
      // as a duplicate; the five characters are cut off before the number is converted.
      const QString id = line.section(QLatin1Char('\t'), 0, 0);
      if (id.startsWith(QLatin1String("menu "))) {
        EXPECT_TRUE(module->LoadMenu(id.mid(5).toInt())) << name.toStdString() << ": " << line.toStdString();
      }
      // The reader keeps the first of two equal ids without complaint, so the second entry would
      // be lost unnoticed.
      EXPECT_FALSE(ids.contains(id)) << name.toStdString() << ": id " << id.toStdString() << " twice";
      ids.insert(id);
    }
  }
}

namespace {

// The letter after a single "&" of a menu item's text, lower case; none for a text without one
// ("&&" is an ampersand shown).
QChar MenuLetter(const QString& text) {
  // Stops one short of the end so that text[i + 1] exists; a lone "&" at the very end therefore
  // marks no letter.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&'))
      continue;
    if (text[i + 1] != QLatin1Char('&'))
      return text[i + 1].toLower();
    // Steps over the second "&" of a pair, which would otherwise be taken for a mark of its own:
    // "R&&&D" shows one ampersand and gives "d".
    ++i;
  }
  return {};
}

}  // namespace

// Alt and a letter open the one item of the menu that has it: a letter two items share selects the
// first and waits, where the user meant to run the second (Alt+F, X opened Export, not Exit).
TEST(LanguageModuleTest, EveryMenuOfTheShippedModulesGivesEachLetterToOneItem) {
  const QDir folder(QStringLiteral(TANDREL_SOURCE_DIR "/data/lang"));
  const QStringList modules = folder.entryList({QStringLiteral("*.txt")}, QDir::Files);
  ASSERT_FALSE(modules.isEmpty());
  int menus = 0;
  for (const QString& name : modules) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TModule module;
    ASSERT_TRUE(module.LoadFile(folder.filePath(name)));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
      if (!line.startsWith(QLatin1String("menu ")))
        continue;
      const QString id = line.section(QLatin1Char('\t'), 0, 0);
      const auto items = module.LoadMenu(id.mid(5).toInt());
      ASSERT_TRUE(items) << line.toStdString();
      ++menus;
      std::map<QChar, QString> owners;
      for (const TModule::MenuItem& item : *items) {
        const QChar letter = MenuLetter(item.text);
        if (letter.isNull())
          continue;
        // emplace() leaves an existing entry alone and returns it, so owner still names the first
        // item with this letter and the message can quote both.
        const auto [owner, first] = owners.emplace(letter, item.text);
        EXPECT_TRUE(first) << name.toStdString() << " " << id.toStdString() << ": \"" << owner->second.toStdString()
                           << "\" and \"" << item.text.toStdString() << "\" share " << QString(letter).toStdString();
      }
    }
  }
  // The checks above run once per menu line, so this fails if the files stop yielding menus and
  // the loop has little to check.
  EXPECT_GT(menus, 20);
  // The program's own exit keeps the letter users know.
  TModule english;
  ASSERT_TRUE(english.LoadFile(folder.filePath(QStringLiteral("langmod32.txt"))));
  const auto file = english.LoadMenu(32101);
  ASSERT_TRUE(file);
  // Exit is expected as the last item of this menu, so an item added after it would fail here.
  EXPECT_EQ(MenuLetter(file->back().text), QLatin1Char('x'));
}
