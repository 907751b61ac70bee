#pragma once
// A resource module of the class library, reduced to what the program takes from one: its
// numbered texts. The language resource module is a UTF-8 text file in the "lang" data folder,
// one text a line: the number, a tab, then the text, with \n, \r, \t and \\ standing for a line
// feed, carriage return, tab and backslash. Lines starting with '#' and blank lines are skipped;
// of two lines with the same number the first counts.
//
// A popup menu is one line too: "menu", a space and the menu's number, a tab, then its items in
// order, separated by "|": each the item's text, "=" and its command number, or "-" for a
// separator. "menu 650\tCu&t=24322|-|&Properties...=136" is a menu of three items. An item that
// opens another menu as its sub-menu gives ">" before that menu's number: "&Export=>32120".
// Commands and menus are numbered apart, so a command may share its number with a menu.

#include <vector>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class TModule {
public:
  TModule() = default;

  // Loads the module by the name the preferences give ("LANGMOD32.DLL"): the name without its
  // extension, in lower case, with ".txt", from the first language folder that has it. Only a
  // bare file name is accepted. Nothing when the module is missing or unreadable.
  static std::optional<TModule> LoadLanguageModule(const QString& moduleName);
  // The folders searched, in order: "lang" beside the program, "../share/tandrel/lang" beside it,
  // then the shipped data folder.
  static QStringList LanguageFolders();

  // Reads texts from a file or from text in memory; returns false when the file cannot be read.
  bool LoadFile(const QString& path);
  void LoadText(const QString& text);

  const QString& Name() const { return name_; }
  // The text of an id; empty when the module has none.
  QString LoadString(int id) const { return strings_.value(id); }
  bool HasString(int id) const { return strings_.contains(id); }

  // One item of a popup menu; command 0 is a separator. An item with opensMenu set opens the menu
  // numbered command as its sub-menu.
  struct MenuItem {
    QString text;
    int command = 0;
    bool opensMenu = false;
  };
  // The items of a menu; nothing when the module has no menu of that number.
  std::optional<std::vector<MenuItem>> LoadMenu(int id) const;

  // An item of a menu with the items of the sub-menu it opens. opened tells whether the sub-menu
  // is built in: not when the module lacks it, nor when it would nest beyond the bounds.
  struct MenuNode : MenuItem {
    bool opened = false;
    std::vector<MenuNode> items;
  };
  // How deep sub-menus nest, and how many items a menu holds with all its sub-menus: a module
  // whose menus open each other (or a menu itself) builds a bounded menu, not one without end.
  static constexpr int kMaxMenuDepth = 5;
  static constexpr int kMaxMenuItems = 2000;
  // A menu with its sub-menus built in, within the bounds: a sub-menu that is already open above
  // it, or one level too deep, is not opened, and the items past the last the bound allows are
  // left out. Nothing when the module has no menu of that number.
  std::optional<std::vector<MenuNode>> LoadMenuTree(int id) const;

private:
  QString name_;
  QHash<int, QString> strings_;
  QHash<int, std::vector<MenuItem>> menus_;

  // Reads a menu line's items; false when an item is neither a separator nor "text=command".
  bool readMenu(int id, QStringView items);
  // The nodes of the menu below the open ones (the menu itself the last), taking from budget.
  std::vector<MenuNode> menuNodes(std::vector<int>& open, int& budget) const;
};
