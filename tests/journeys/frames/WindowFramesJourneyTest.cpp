// The program's windows under a window manager that draws their frames (tools/with-window-manager.sh
// runs this program on a virtual X server with openbox and a strip kept free at the screen's bottom):
// the main window's frame opens where the user left it at every start, and the help window's frame
// lies within the screen's free area.
#include "journeys/AssembledProgram.h"

#include "shell/ui/HelpWindow.h"
#include "support/Waits.h"

#include <QGuiApplication>
#include <QScreen>

namespace journeys {
namespace {

class WindowFrames : public AssembledProgram {
protected:
  void SetUp() override { ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb")) << "run without X"; }
  void TearDown() override { CallHelp(0, HELP_QUIT, 0); }

  // Once the window manager has put its frame around the window, where the frame is.
  static QRect framed(QWidget& window) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.frameGeometry() != window.geometry(); }, kOutsideWaitMs))
        << "the window manager drew no frame";
    return window.frameGeometry();
  }
  static std::string described(const QRect& rect) {
    return QStringLiteral("%1 x %2 at (%3, %4)")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y())
        .toStdString();
  }
};

// The user moved the window off the corner and made it smaller; every start puts its frame back
// there, title bar and all.
TEST_F(WindowFrames, TheMainWindowOpensWhereItWasClosedAtEveryStart) {
  framed(*frame());
  frame()->move(200, 150);
  frame()->resize(600, 300);
  // Where the window manager put the frame once it drew it around the moved window: while it has not
  // yet told the frame's margins again, Qt gives a frame that does not hold the window.
  ASSERT_TRUE(QTest::qWaitFor(
      [] {
        const QRect drawn = frame()->frameGeometry();
        return frame()->size() == QSize(600, 300) && drawn != frame()->geometry() &&
               drawn.contains(frame()->geometry()) && (drawn.topLeft() - QPoint(200, 150)).manhattanLength() < 50;
      },
      kOutsideWaitMs))
      << described(frame()->frameGeometry());
  const QRect left = frame()->frameGeometry();
  for (int start = 1; start <= 2; ++start) {
    ASSERT_TRUE(frame()->close()) << "the main window did not close";
    restartProgram();
    EXPECT_EQ(described(framed(*frame())), described(left)) << "start " << start;
  }
}

TEST_F(WindowFrames, TheHelpWindowLiesWithinTheFreeArea) {
  chooseMenuItem(voraApp::kHelpContentsCommand);
  ASSERT_TRUE(QTest::qWaitFor([] { return HelpWindowViewer::Shown() && HelpWindowViewer::Shown()->isVisible(); }, kOutsideWaitMs));
  HelpWindow& help = *HelpWindowViewer::Shown();
  const QRect shown = framed(help);
  const QRect available = help.screen()->availableGeometry();
  EXPECT_LT(available.height(), help.screen()->geometry().height()) << "the window manager keeps no strip free";
  EXPECT_TRUE(available.contains(shown)) << described(shown) << " reaches out of " << described(available);
}

}  // namespace
}  // namespace journeys
