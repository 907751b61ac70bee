/*
 * Reads numbered texts and menus from a tab-separated text file and answers lookups from two hash
 * tables. LoadLanguageModule tries the folders in order, and LoadFile hands the decoded text to
 * LoadText, which sorts the lines into texts and menus. Loading adds to what the module already
 * holds. LoadMenuTree expands the stored flat menus into nested nodes through the recursive
 * menuNodes.
 */
#include "platform/TModule.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

QString Unescaped(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A backslash at the very end has nothing to escape and is kept as text.
    if (c != QLatin1Char('\\') || i + 1 == text.size()) {
      out += c;
      continue;
    }
    const QChar next = text[++i];
    switch (next.unicode()) {
    case 'n': out += QLatin1Char('\n'); break;
    case 'r': out += QLatin1Char('\r'); break;
    case 't': out += QLatin1Char('\t'); break;
    case '\\': out += QLatin1Char('\\'); break;
    // An unknown escape keeps both characters, backslash included.
    default: out += c; out += next; break;
    }
  }
  return out;
}

// The key of a menu line, before the menu's number.
constexpr QLatin1StringView kMenuKey("menu ");

} // namespace

QStringList TModule::LanguageFolders() {
  const QString program = Folders::programFolder();
  return {program + QStringLiteral("/lang"),
          QDir::cleanPath(program + QStringLiteral("/../share/tandrel/lang")),
          QStringLiteral(TANDREL_DATA_DIR "/lang")};
}

std::optional<TModule> TModule::LoadLanguageModule(const QString& moduleName) {
  // A slash or a leading dot is refused, so the path built below stays directly inside a language
  // folder.
  if (moduleName.isEmpty() || moduleName.contains(QLatin1Char('/')) || moduleName.startsWith(QLatin1Char('.')))
    return std::nullopt;
  // Only the last suffix is replaced: A.B.DLL is looked up as a.b.txt.
  const QString file = QFileInfo(moduleName).completeBaseName().toLower() + QStringLiteral(".txt");
  for (const QString& folder : LanguageFolders()) {
    TModule module;
    if (module.LoadFile(QDir(folder).filePath(file))) {
      module.name_ = moduleName;
      return module;
    }
  }
  return std::nullopt;
}

bool TModule::LoadFile(const QString& path) {
  // A language module is a few hundred kilobytes; anything far larger is not one.
  constexpr qint64 kMaxModuleSize = 16 * 1024 * 1024;
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxModuleSize)
    return false;
  LoadText(QString::fromUtf8(file.readAll()));
  return true;
}

void TModule::LoadText(const QString& text) {
  for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
      continue;
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    // This skips a line without a tab (-1) as well as one with nothing before it (0).
    if (tab <= 0)
      continue;
    const QStringView key = line.left(tab).trimmed();
    bool ok = false;
    if (key.startsWith(kMenuKey)) {
      const int id = key.mid(kMenuKey.size()).toInt(&ok);
      if (ok && !menus_.contains(id))
        readMenu(id, line.mid(tab + 1));
      // A refused menu line is not read as a text either, and its number stays free for a later
      // line.
      continue;
    }
    const int id = key.toInt(&ok);
    if (ok && !strings_.contains(id))
      strings_.insert(id, Unescaped(line.mid(tab + 1)));
  }
}

bool TModule::readMenu(int id, QStringView items) {
  std::vector<MenuItem> menu;
  for (QStringView item : items.split(QLatin1Char('|'))) {
    if (item == QLatin1String("-")) {
      menu.push_back({});
      continue;
    }
    // The last equals sign splits the item, so the text may hold one too: a=b=136 is the text a=b
    // with command 136. With none, or with no text before it, number stays empty, the conversion
    // fails and the whole menu is refused.
    const qsizetype equals = item.lastIndexOf(QLatin1Char('='));
    QStringView number = equals > 0 ? item.mid(equals + 1) : QStringView();
    const bool opensMenu = number.startsWith(QLatin1Char('>'));
    if (opensMenu)
      number = number.mid(1);
    bool ok = false;
    const int command = number.toInt(&ok);
    if (!ok || command <= 0)
      return false;
    menu.push_back({Unescaped(item.left(equals)), command, opensMenu});
  }
  menus_.insert(id, std::move(menu));
  return true;
}

std::optional<std::vector<TModule::MenuItem>> TModule::LoadMenu(int id) const {
  const auto found = menus_.constFind(id);
  if (found == menus_.constEnd())
    return std::nullopt;
  return *found;
}

std::optional<std::vector<TModule::MenuNode>> TModule::LoadMenuTree(int id) const {
  if (!menus_.contains(id))
    return std::nullopt;
  std::vector<int> open{id};
  int budget = kMaxMenuItems;
  return menuNodes(open, budget);
}

std::vector<TModule::MenuNode> TModule::menuNodes(std::vector<int>& open, int& budget) const {
  std::vector<MenuNode> nodes;
  for (const MenuItem& item : menus_.value(open.back())) {
    if (budget <= 0)
      break;
    --budget;
    MenuNode node;
    static_cast<MenuItem&>(node) = item;
    // open lists the menu numbers from the root down to this one. If menu 5 opens 6 and 6 opens 5
    // again, that last item is kept but not opened.
    node.opened = item.opensMenu && menus_.contains(item.command) && int(open.size()) < kMaxMenuDepth &&
                  std::find(open.begin(), open.end(), item.command) == open.end();
    if (node.opened) {
      open.push_back(item.command);
      // The budget is passed by reference, so items of a sub-menu leave fewer for the items after
      // it.
      node.items = menuNodes(open, budget);
      // Taking the number off again lets a later item on this level open the same menu.
      open.pop_back();
    }
    nodes.push_back(std::move(node));
  }
  return nodes;
}
