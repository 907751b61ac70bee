// F1 on a highlighted menu command in the assembled program: the help window shows that command's
// section of the shipped help instead of running the command; F1 on an item of no command of its
// own (a sub-menu) shows the contents and leaves the next command to run.
#include "journeys/AssembledProgram.h"

#include "core/HelpUtilities.h"
#include "printing/voraClient.h"
#include "shell/ui/HelpWindow.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWindow>

#include <algorithm>

namespace journeys {
namespace {

// The anchors the shown document holds.
QStringList anchorsOf(const QTextDocument& document) {
  QStringList anchors;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      anchors << it.fragment().charFormat().anchorNames();
  return anchors;
}

class MenuHelp : public AssembledProgram {
protected:
  void TearDown() override {
    CallHelp(0, HELP_QUIT, 0);
    AssembledProgram::TearDown();
  }
  // A key as a user presses it: the window system hands it to the window that has the focus, which
  // passes it on to the menu open.
  static void press(Qt::Key key) {
    QWindow* focused = QGuiApplication::focusWindow();
    QTest::keyClick(focused ? focused : frame()->windowHandle(), key);
  }
  // Opens the menu bar's menu that holds the item (a command's, or a sub-menu's), highlights the
  // item with the keyboard's Down key as a user does, and presses F1.
  static void f1OnItem(UserSteps& user, const QString& what, std::function<bool(const QAction&)> isItem) {
    user.At(*frame(), what, [isItem](QWidget&) {
      VoraMenuBar& bar = frame()->GetMenuBar();
      for (QAction* top : bar.actions()) {
        QMenu* menu = top->menu();
        const QList<QAction*> items = menu ? menu->actions() : QList<QAction*>();
        if (std::none_of(items.begin(), items.end(), [&isItem](const QAction* item) { return isItem(*item); }))
          continue;
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(top).center());
        ASSERT_TRUE(menu->isVisible());
        // Down goes from item to item and passes the separators.
        for (qsizetype step = 0; step < items.size() && !(menu->activeAction() && isItem(*menu->activeAction())); ++step)
          press(Qt::Key_Down);
        ASSERT_TRUE(menu->activeAction() && isItem(*menu->activeAction())) << "the item is not highlighted";
        press(Qt::Key_F1);
        return;
      }
      ADD_FAILURE() << "no menu of the bar holds the item";
    });
  }
  static void f1OnCommand(UserSteps& user, int command) {
    f1OnItem(user, QStringLiteral("F1 on command %1").arg(command),
             [command](const QAction& item) { return !item.menu() && item.data().toInt() == command; });
  }
  // File > Close on the new label, which asks whether to save it: No.
  static void closeNewLabel(UserSteps& user) {
    user.At(*frame(), QStringLiteral("File > Close"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILECLOSE); });
    answerBox(user, QMessageBox::No);
    user.When(QStringLiteral("no design window"), [] { return activeView() ? nullptr : frame(); }, [](QWidget&) {});
  }
  // The page the help window shows, "#" and the anchor it was opened at.
  static QString shown() {
    HelpWindow* help = HelpWindowViewer::Shown();
    if (!help || !help->isVisible())
      return {};
    const QUrl source = help->Browser().source();
    const QString page = QFileInfo(source.toLocalFile()).fileName();
    return source.hasFragment() ? page + QLatin1Char('#') + source.fragment() : page;
  }
  // The help window shows the page at the command's section, which the page holds.
  static void expectSection(const char* page, int command) {
    EXPECT_EQ(shown(), QStringLiteral("%1#%2").arg(QLatin1String(page)).arg(command));
    HelpWindow* help = HelpWindowViewer::Shown();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(anchorsOf(*help->Browser().document()).contains(QString::number(command))) << command;
  }
};

// File > New shows its help and makes no label; a tool of the Object menu on a label shows its own.
TEST_F(MenuHelp, F1OnAMenuCommandShowsItsSectionInsteadOfRunningIt) {
  UserSteps user;
  f1OnCommand(user, voraDocManager::CM_FILENEW);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  expectSection("file-menu.html", voraDocManager::CM_FILENEW);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stayed open";
  EXPECT_FALSE(tfF1Pressed);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the set-up wizard opened";
  EXPECT_EQ(activeView(), nullptr);

  CallHelp(0, HELP_QUIT, 0);
  newLabel(user);
  f1OnCommand(user, voraView::CmObjectBoxId);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  expectSection("object-menu.html", voraView::CmObjectBoxId);
  EXPECT_FALSE(tfF1Pressed);
  closeNewLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// F1 on the Export sub-menu's item: the contents; File > New then runs as chosen.
TEST_F(MenuHelp, F1OnASubMenuShowsTheContentsAndTheNextCommandRuns) {
  UserSteps user;
  f1OnItem(user, QStringLiteral("F1 on File > Export"), [](const QAction& item) {
    return item.menu() && item.menu()->actions().size() > 0 &&
           item.menu()->actions().front()->data().toInt() == voraClient::CmFileExportToGantrelId;
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(shown(), QStringLiteral("index.html"));
  EXPECT_FALSE(tfF1Pressed);
  newLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_NE(activeView(), nullptr);
  closeNewLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace
}  // namespace journeys
