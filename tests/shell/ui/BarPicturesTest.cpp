// The pictures of the main window's bars on Qt's offscreen platform with no icon theme to be found:
// every button of the tool bar, the tool box and the text bar paints its picture (the shipped one in
// place of the theme's) and carries its words as tool tip and status-bar text; a disabled button's
// picture is drawn grey; the menu command of a button shows the button's picture.
#include "shell/ui/TVoraFrame.h"

#include "outside/bars/ui/CommandBars.h"
#include "shell/ui/TSideBarWindow.h"
#include "support/MainFrameFixture.h"

#include <QIcon>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace {

// No theme: the theme's names fall back to the shipped pictures, as on a desktop without one.
class NoIconTheme {
public:
  NoIconTheme()
      : savedName(QIcon::themeName()), savedFallback(QIcon::fallbackThemeName()), savedPaths(QIcon::themeSearchPaths()) {
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QStringLiteral("tandrel-test-no-theme"));
    QIcon::setFallbackThemeName(QStringLiteral("tandrel-test-no-theme"));
  }
  ~NoIconTheme() {
    QIcon::setThemeSearchPaths(savedPaths);
    QIcon::setFallbackThemeName(savedFallback);
    QIcon::setThemeName(savedName);
  }
  NoIconTheme(const NoIconTheme&) = delete;
  NoIconTheme& operator=(const NoIconTheme&) = delete;

private:
  QString savedName;
  QString savedFallback;
  QStringList savedPaths;
};

struct Ink {
  int pixels = 0;    // unlike the button's background
  int coloured = 0;  // of them, not grey
};

// The ink in the button's icon rectangle (the bar's icon size, centred in the button).
Ink InkOf(QToolButton& button) {
  const QImage shown = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor background = shown.pixelColor(1, 1);
  QRect icon(QPoint(), button.iconSize());
  icon.moveCenter(shown.rect().center());
  Ink ink;
  for (int y = icon.top(); y <= icon.bottom(); ++y) {
    for (int x = icon.left(); x <= icon.right(); ++x) {
      const QColor colour = shown.pixelColor(x, y);
      const int difference = std::abs(colour.red() - background.red()) + std::abs(colour.green() - background.green()) +
                             std::abs(colour.blue() - background.blue());
      if (difference > 60) {
        ++ink.pixels;
        ink.coloured += colour.hsvSaturation() > 60 ? 1 : 0;
      }
    }
  }
  return ink;
}

class BarPictures : public mainframe::MainFrameFixture {
protected:
  void SetUp() override {
    MainFrameFixture::SetUp();
    // Wide enough that no bar hides buttons behind its extension.
    frame->resize(1800, 900);
    QApplication::processEvents();
  }
  // The bars' buttons that run a command (not the font and size lists).
  std::vector<QAction*> buttons() const {
    std::vector<QAction*> found;
    for (const auto side : {TSideBarWindow::Top, TSideBarWindow::Left, TSideBarWindow::Bottom})
      for (QAction* action : frame->GetSideBar(side)->GetBar()->actions())
        if (!action->isSeparator() && action->data().toInt() != 0)
          found.push_back(action);
    return found;
  }
  QToolButton* buttonOf(QAction* action) const {
    for (const auto side : {TSideBarWindow::Top, TSideBarWindow::Left, TSideBarWindow::Bottom})
      if (auto* button = qobject_cast<QToolButton*>(frame->GetSideBar(side)->GetBar()->widgetForAction(action)))
        return button;
    return nullptr;
  }
  QAction* buttonAction(int command) const {
    for (QAction* action : buttons())
      if (action->data().toInt() == command)
        return action;
    return nullptr;
  }

  NoIconTheme noTheme;
};

TEST_F(BarPictures, EveryButtonPaintsItsPictureAndCarriesItsWords) {
  const std::vector<QAction*> actions = buttons();
  // The top bar's 9, the tool box's 8 and the bottom bar's 20.
  ASSERT_GE(actions.size(), 37U);
  for (QAction* action : actions) {
    const int command = action->data().toInt();
    QToolButton* button = buttonOf(action);
    ASSERT_NE(button, nullptr) << command;
    EXPECT_TRUE(button->isVisible()) << command;
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << command;
    EXPECT_FALSE(action->icon().isNull()) << command;
    // At least a tenth of the icon's square is ink: a picture, not a dot or the words.
    const Ink ink = InkOf(*button);
    EXPECT_GT(ink.pixels, button->iconSize().width() * button->iconSize().height() / 10) << command;
    const QString words = frame->GetHintText(command, TVoraFrame::kTooltipHint);
    EXPECT_FALSE(words.isEmpty()) << command;
    EXPECT_EQ(button->toolTip(), words) << command;
    EXPECT_EQ(action->statusTip(), frame->GetHintText(command, 0)) << command;
  }
  // A few read in full: the words the bars showed before they had pictures.
  for (const auto& [command, words] : {std::pair{24331, "New label"}, std::pair{201, "Select"},
                                       std::pair{205, "Inverse area"}, std::pair{301, "Bold"}}) {
    QAction* action = buttonAction(command);
    ASSERT_NE(action, nullptr) << command;
    EXPECT_EQ(buttonOf(action)->toolTip(), QLatin1String(words));
  }
}

TEST_F(BarPictures, ThePointerOnAButtonShowsItsTextInTheStatusBar) {
  QAction* save = buttonAction(24333);
  ASSERT_NE(save, nullptr);
  QTest::mouseMove(buttonOf(save));
  QApplication::processEvents();
  EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Saves the label"));
}

// Undo turned off: its blue arrow is drawn grey, New's picture keeps its colours.
TEST_F(BarPictures, ADisabledButtonsPictureIsGrey) {
  frame->HoldCommandEnabling(true);
  VoraBars.UpdateButtonState(24321, 0, 0);
  VoraBars.UpdateButtonState(24331, 1, 0);
  QApplication::processEvents();
  QAction* undo = buttonAction(24321);
  QAction* add = buttonAction(24331);
  ASSERT_NE(undo, nullptr);
  ASSERT_NE(add, nullptr);
  ASSERT_FALSE(undo->isEnabled());
  ASSERT_TRUE(add->isEnabled());
  const Ink grey = InkOf(*buttonOf(undo));
  EXPECT_GT(grey.pixels, 0);
  EXPECT_EQ(grey.coloured, 0);
  EXPECT_GT(InkOf(*buttonOf(add)).coloured, 0);
}

// The menu command of a button shows the button's picture.
TEST_F(BarPictures, TheMenuCommandOfAButtonShowsItsPicture) {
  int twins = 0;
  for (QAction* button : buttons()) {
    const int command = button->data().toInt();
    QMenu* menu = frame->GetMenuBar().MenuOf(command);
    if (!menu)
      continue;
    for (QAction* item : menu->actions()) {
      if (item->data().toInt() != command)
        continue;
      ++twins;
      ASSERT_FALSE(item->icon().isNull()) << command;
      EXPECT_EQ(item->icon().pixmap(16).toImage(), button->icon().pixmap(16).toImage()) << command;
    }
  }
  // The file and edit commands, zoom, the tools, and the database bar's.
  EXPECT_GE(twins, 19);
}

// Each picture of the menus and bars draws at the sizes the desktop's menus and bars use, as a
// drawing of that size with ink on at least a tenth of its square.
TEST_F(BarPictures, EveryPictureDrawsAt16_22And32Pixels) {
  std::vector<QAction*> pictured;
  for (QMenu* menu : frame->GetMenuBar().findChildren<QMenu*>())
    for (QAction* item : menu->actions())
      if (!item->icon().isNull())
        pictured.push_back(item);
  for (QAction* action : buttons())
    pictured.push_back(action);
  ASSERT_FALSE(pictured.empty());
  for (QAction* action : pictured) {
    for (const int size : {16, 22, 32}) {
      const QImage drawn = action->icon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
      ASSERT_EQ(drawn.size(), QSize(size, size)) << action->data().toInt();
      int ink = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
          ink += qAlpha(drawn.pixel(x, y)) > 128 ? 1 : 0;
      EXPECT_GT(ink, size * size / 10) << action->data().toInt() << " at " << size;
    }
  }
}

}  // namespace
