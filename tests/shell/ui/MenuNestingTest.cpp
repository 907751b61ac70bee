// Menus built from a language module whose menus open each other: the menu bar and an edit's pop-up
// menu stay bounded, however the module nests them, and a menu that opens itself is not opened
// within itself.

#include "core/ResourceModule.h"
#include "dialogs/ui/TVoraEdit.h"
#include "outside/bars/ui/CommandBars.h"
#include "platform/TModule.h"

#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Twenty menus from 32110 on, each opening the next twice (2^20 paths without a bound), below a
// menu bar whose one menu is the first.
QString TwentyNestings() {
  QString text = QStringLiteral("menu 32100\t&File=>32110\n");
  for (int i = 0; i < 20; ++i)
    text += QStringLiteral("menu %1\tCommand=%2|&A=>%3|&B=>%3\n").arg(32110 + i).arg(100 + i).arg(32111 + i);
  text += QStringLiteral("menu 32130\tLast=200\n");
  return text;
}

// The menus of a menu and of all its sub-menus.
int MenusBelow(const QMenu& menu) {
  int count = 1;
  for (const QAction* action : menu.actions())
    if (action->menu())
      count += MenusBelow(*action->menu());
  return count;
}

TEST(MenuNesting, AMenuBarOfMenusOpeningEachOtherIsBounded) {
  TModule module;
  module.LoadText(TwentyNestings());
  QWidget target;
  VoraMenuBar bar(module, 32100, &target, {});
  ASSERT_EQ(bar.actions().size(), 1);
  QMenu* file = bar.actions().front()->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->actions().front()->text(), QStringLiteral("Command"));
  EXPECT_LE(MenusBelow(*file), 1 << (TModule::kMaxMenuDepth - 1));
}

TEST(MenuNesting, AnEditsPopUpThatOpensItselfIsNotOpenedWithinItself) {
  TModule module;
  module.LoadText(QStringLiteral("menu %1\tAgain=>%1|&Undo=24321\n").arg(TVoraEdit::kPopupMenu));
  const TModule* shipped = ResourceModule;
  ResourceModule = &module;
  TVoraEdit edit(nullptr, 100, 20);
  const std::unique_ptr<QMenu> popup = edit.BuildPopup();
  ResourceModule = shipped;
  ASSERT_TRUE(popup);
  const QList<QAction*> items = popup->actions();
  ASSERT_GE(items.size(), 2);
  ASSERT_NE(items[0]->menu(), nullptr);
  EXPECT_TRUE(items[0]->menu()->actions().isEmpty());
  EXPECT_FALSE(items[0]->menu()->isEnabled());
  EXPECT_EQ(items[1]->text(), QStringLiteral("&Undo"));
}

}  // namespace
