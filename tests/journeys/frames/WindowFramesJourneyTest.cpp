// The program's windows under a window manager that draws their frames (tools/with-window-manager.sh
// runs this program on a virtual X server with openbox and a strip kept free at the screen's bottom):
// the main window's frame opens where the user left it at every start, and the help window's frame
// lies within the screen's free area.
#include "journeys/AssembledProgram.h"

#include "shell/ui/HelpWindow.h"
#include "support/Waits.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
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
    EXPECT_TRUE(QTest::qWaitFor([&window] { return !frameOnScreen(window).isEmpty(); }, kOutsideWaitMs))
        << "the window manager drew no frame around " << described(window.geometry());
    return frameOnScreen(window);
  }
  // The window's frame as the X server has it: the window's place on the screen widened by the
  // frame's extents that the window manager set on it; empty until it has set them. Qt's own frame
  // geometry is no witness: it keeps the margins it read once, and at times reads them before the
  // frame is drawn (a frame of 1 x 1 that stays so).
  static QRect frameOnScreen(const QWidget& window) {
    const QString id = QString::number(window.winId());
    static const QRegularExpression extentsRead(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const QRegularExpressionMatch extents = extentsRead.match(toolOutput("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}));
    if (!extents.hasMatch())
      return {};
    const QString info = toolOutput("xwininfo", {"-id", id});
    const auto field = [&info](const char* name) {
      return QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name))).match(info).captured(1).toInt();
    };
    const int left = extents.captured(1).toInt(), right = extents.captured(2).toInt();
    const int top = extents.captured(3).toInt(), bottom = extents.captured(4).toInt();
    return {field("Absolute upper-left X") - left, field("Absolute upper-left Y") - top,
            field("Width") + left + right, field("Height") + top + bottom};
  }
  static QString toolOutput(const char* tool, const QStringList& arguments) {
    QProcess run;
    run.start(QLatin1String(tool), arguments);
    EXPECT_TRUE(run.waitForFinished(kOutsideWaitMs)) << tool;
    return QString::fromLocal8Bit(run.readAllStandardOutput());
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
  // Where the window manager put the frame once it drew it around the moved window.
  ASSERT_TRUE(QTest::qWaitFor(
      [] {
        return frame()->size() == QSize(600, 300) &&
               (frameOnScreen(*frame()).topLeft() - QPoint(200, 150)).manhattanLength() < 50;
      },
      kOutsideWaitMs))
      << described(frameOnScreen(*frame()));
  const QRect left = frameOnScreen(*frame());
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(frame()->close()) << "the main window did not close";
    restartProgram();
    EXPECT_EQ(described(framed(*frame())), described(left));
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
