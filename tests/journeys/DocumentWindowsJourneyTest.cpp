// The labels' windows in the main window (voraChildWindows, reached through the application's
// commands of ui/voraAppWindows.cpp): File > Open of a label that is open already opens no second
// window but brings the label's own window back, restored when the user had minimised it, with one
// entry a label in the Window list; File > Close then closes that window alone, and the one left
// stays in view as the closed one was (restored, not maximised, after the minimise).
#include "journeys/AssembledProgram.h"

#include "outside/bars/ToolbarLibrary.h"

#include <QMdiSubWindow>

namespace journeys::documentwindows {

class DocumentWindows : public AssembledProgram {
protected:
  // The label windows the main window shows, and their titles in the side bars' Window list.
  static int windowCount() { return static_cast<int>(frame()->GetClientWindow().subWindowList().size()); }
  static QStringList listedTitles() {
    QStringList titles;
    for (const auto& entry : ToolbarLibrary().WindowList())
      titles << entry.title;
    return titles;
  }
  static QString activeTitle() { return activeChild() ? activeChild()->windowTitle() : QString(); }
};

TEST_F(DocumentWindows, OpeningAnOpenLabelBringsItsWindowBackAndCloseClosesThatWindowAlone) {
  const QString first = documents(QStringLiteral("first-window.lbl"));
  const QString second = documents(QStringLiteral("second-window.lbl"));
  UserSteps user;
  newLabel(user);
  saveAs(user, first);
  newLabel(user);
  saveAs(user, second);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(windowCount(), 2);
  ASSERT_TRUE(activeTitle().contains(QLatin1String("second-window.lbl"))) << activeTitle().toStdString();

  // The user minimises the second label's window (its minimise button) and opens the first label
  // again, then the second.
  activeChild()->showMinimized();
  QApplication::processEvents();
  user.At(*frame(), QStringLiteral("File > Open"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILEOPEN); });
  typeFileName(user, first);
  user.When(QStringLiteral("the first label's window active"),
            []() -> QWidget* { return activeTitle().contains(QLatin1String("first-window.lbl")) ? activeChild() : nullptr; },
            [](QWidget&) {});
  user.At(*frame(), QStringLiteral("File > Open"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILEOPEN); });
  typeFileName(user, second);
  user.When(QStringLiteral("the second label's window active"),
            []() -> QWidget* { return activeTitle().contains(QLatin1String("second-window.lbl")) ? activeChild() : nullptr; },
            [](QWidget&) {});
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(windowCount(), 2) << "no second window of an open label";
  EXPECT_EQ(app().GetChildCount(), 2);
  EXPECT_FALSE(activeChild()->isMinimized()) << "the minimised window comes back";
  EXPECT_EQ(listedTitles().size(), 2) << listedTitles().join(QLatin1Char(',')).toStdString();

  // File > Close closes the second label's window; the first stays, active and in view.
  user.At(*frame(), QStringLiteral("File > Close"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILECLOSE); });
  user.When(QStringLiteral("the first label's window left"),
            []() -> QWidget* {
              return app().GetChildCount() == 1 && activeTitle().contains(QLatin1String("first-window.lbl")) ? activeChild()
                                                                                                              : nullptr;
            },
            [](QWidget&) {});
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_FALSE(activeChild()->isMinimized());
  EXPECT_FALSE(activeChild()->isMaximized()) << "the closed window was restored, not maximised";
  EXPECT_EQ(listedTitles().size(), 1);
  EXPECT_EQ(app().GetDocManager()->FindDocument(second), nullptr) << "the closed window's label is closed";
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace journeys::documentwindows
