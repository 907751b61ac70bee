// Every command a user reaches in the main window's menus and bars has its help in the shipped
// pages: asked for in help mode it shows its own page, or the page the topics list names at the
// section the command's anchor marks, never the contents in its place (Help > Contents aside).
#include "shell/ui/TVoraFrame.h"

#include "core/HelpUtilities.h"
#include "outside/bars/ui/CommandBars.h"
#include "platform/ShippedData.h"
#include "shell/ui/TSideBarWindow.h"
#include "support/HelpPageRecorder.h"
#include "support/MainFrameFixture.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolBar>

#include <set>

namespace {

class MenuHelpTopics : public mainframe::MainFrameFixture {
protected:
  // The commands of the menu bar's menus, their sub-menus included, and of the bars' buttons.
  std::set<int> reachedCommands() const {
    std::set<int> commands;
    const auto add = [&commands](const QList<QAction*>& actions) {
      for (const QAction* action : actions)
        if (!action->menu() && action->data().toInt() > 0)
          commands.insert(action->data().toInt());
    };
    for (const QMenu* menu : frame->GetMenuBar().findChildren<QMenu*>())
      add(menu->actions());
    for (const auto side : {TSideBarWindow::Top, TSideBarWindow::Left, TSideBarWindow::Bottom})
      add(frame->GetSideBar(side)->GetBar()->actions());
    return commands;
  }
};

TEST_F(MenuHelpTopics, EveryCommandOfTheMenusAndBarsShowsItsOwnSection) {
  const QDir help(ShippedData::folder() + QStringLiteral("/help/qorveleng.help"));
  HelpPageRecorder shown(help.path());
  const std::set<int> commands = reachedCommands();
  for (const int known : {voraDocManager::CM_FILENEW, voraApp::kHelpAboutCommand, 301, 207})
    ASSERT_EQ(commands.count(known), 1U) << known;
  for (const int command : commands) {
    SCOPED_TRACE(command);
    shown.pages.clear();
    tfF1Pressed = true;
    ASSERT_TRUE(application->HelpInsteadOfCommand(command));
    EXPECT_FALSE(tfF1Pressed);
    ASSERT_EQ(shown.pages.size(), 1);
    const QString page = shown.pages.front();
    if (command == voraApp::kHelpContentsCommand) {
      EXPECT_EQ(page, help.filePath(QStringLiteral("index.html")));
      continue;
    }
    if (page == help.filePath(QStringLiteral("%1.html").arg(command)))
      continue;
    const QString anchor = QStringLiteral("#%1").arg(command);
    ASSERT_TRUE(page.endsWith(anchor)) << page.toStdString();
    const QString file = page.chopped(anchor.size());
    EXPECT_NE(file, help.filePath(QStringLiteral("index.html")));
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << file.toStdString();
    EXPECT_TRUE(text.readAll().contains(QStringLiteral("<a name=\"%1\"></a>").arg(command).toUtf8())) << file.toStdString();
  }
}

}  // namespace
