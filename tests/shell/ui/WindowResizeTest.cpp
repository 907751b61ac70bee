// A label's window resized with the main window on Qt's offscreen platform shows, pixel for pixel,
// what the window shows when it is painted anew at that size, also after a scroll and after the
// label, its selection or its zoom changed between two resizes, the change's repaint still to come
// (an object deleted among them): a resize at the same zoom keeps the objects' layout and the view's
// scroll follows the zoom origin. The screen's pixels are compared, not a rendering.
#include "label/TLabel.h"
#include "outside/bars/ToolbarLibrary.h"
#include "outside/bars/ui/CommandBars.h"
#include "shell/ui/TAlignControlBar.h"
#include "shell/ui/TVoraFrame.h"
#include "support/MainFrameFixture.h"
#include "view/voraView.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using mainframe::MainFrameFixture;

// What the screen shows of the widget: its pixels as painted, kept and moved.
QImage OnScreen(QWidget& widget) {
  const QPoint corner = widget.mapTo(widget.window(), QPoint());
  return widget.screen()
      ->grabWindow(widget.window()->winId(), corner.x(), corner.y(), widget.width(), widget.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

int DarkPixels(const QImage& image, const QRect& area) {
  int dark = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
  return dark;
}

class WindowResize : public MainFrameFixture {
protected:
  // The design view of a new label opened in the main window of that size.
  voraView& openIn(const QSize& size, const QString& name) {
    frame->resize(size);
    QApplication::processEvents();
    open(writeLabel(name));
    return plainView();
  }
  // The main window goes through the sizes, each with its layout and paint.
  void resizeThrough(const std::vector<QSize>& sizes) {
    for (const QSize& size : sizes) {
      frame->resize(size);
      QApplication::processEvents();
    }
  }
  void wheel(voraView& view, int delta) {
    QWidget* surface = view.viewport();
    const QPoint point(50, 50);
    QWheelEvent event(point, surface->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &event);
    QApplication::processEvents();
  }
  // The view painted anew in the same window.
  static QImage repainted(voraView& view) {
    view.Invalidate();
    QApplication::processEvents();
    return OnScreen(*view.viewport());
  }
};

struct Steps {
  const char* name;
  std::vector<QSize> sizes;
};

class ResizedWindow : public WindowResize, public ::testing::WithParamInterface<Steps> {};

// The window opens small, so that growing uncovers the label's text.
TEST_P(ResizedWindow, ShowsWhatTheWindowPaintedAnewShows) {
  voraView& view = openIn({640, 480}, QStringLiteral("resized.lbl"));
  resizeThrough(GetParam().sizes);
  wheel(view, -120);
  resizeThrough({GetParam().sizes.front()});
  wheel(view, 120);
  resizeThrough(GetParam().sizes);
  const QImage resized = OnScreen(*view.viewport());
  ASSERT_GT(DarkPixels(resized, resized.rect()), 0) << "the label is in view";
  EXPECT_EQ(resized, repainted(view)) << "painted anew in the same window";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizedWindow,
                         ::testing::Values(Steps{"Larger", {{700, 520}, {900, 700}, {1100, 800}}},
                                           Steps{"Smaller", {{1100, 800}, {800, 600}, {700, 500}}},
                                           Steps{"NarrowerAndTaller", {{900, 700}, {600, 800}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowResize, AnObjectDeletedBetweenResizesIsGoneAfterTheNext) {
  voraView& view = openIn({900, 700}, QStringLiteral("deleted.lbl"));
  resizeThrough({{940, 740}, {900, 700}});
  const QImage shown = OnScreen(*view.viewport());
  const int ink = DarkPixels(shown, shown.rect());
  ASSERT_GT(ink, 0) << "the objects are shown";

  ASSERT_TRUE(view.EvCommand(voraView::CmEditSelectAllId));
  ASSERT_TRUE(view.EvCommand(voraView::CmEditDeleteId));
  ASSERT_TRUE(view.GetLabel().GetObjects().empty());
  resizeThrough({{940, 740}, {900, 700}});
  const QImage resized = OnScreen(*view.viewport());
  EXPECT_LT(DarkPixels(resized, resized.rect()), ink) << "the objects are gone";
  EXPECT_EQ(resized, repainted(view));
}

// A resize changes nothing the side bars, the menus and the text bar's lists show: they are not told
// to refill (the font list, the window and file lists, every button's state) at every step.
TEST_F(WindowResize, TellsTheBarsNothing) {
  openIn({900, 700}, QStringLiteral("bars.lbl"));
  int told = 0;
  const int listener = ToolbarLibrary().AddListener([&told] { ++told; });
  resizeThrough({{940, 740}, {900, 700}, {1000, 600}});
  ToolbarLibrary().RemoveListener(listener);
  EXPECT_EQ(told, 0);
}

// A change of the label, its selection or its zoom made between two resizes, its repaint still to
// come when the next resize arrives.
struct Change {
  const char* name;
  std::function<void(voraView&)> make;
};

class ChangedBetweenResizes : public WindowResize, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangedBetweenResizes, ShowsWhatTheWindowPaintedAnewShows) {
  voraView& view = openIn({900, 700}, QStringLiteral("changed.lbl"));
  resizeThrough({{940, 740}, {900, 700}});
  GetParam().make(view);
  resizeThrough({{940, 740}, {900, 700}});
  const QImage resized = OnScreen(*view.viewport());
  ASSERT_GT(DarkPixels(resized, resized.rect()), 0) << "the label is in view";
  EXPECT_EQ(resized, repainted(view));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedBetweenResizes,
    ::testing::Values(Change{"AllSelected", [](voraView& view) { ASSERT_TRUE(view.EvCommand(voraView::CmEditSelectAllId)); }},
                      Change{"OneSelectedByTheLabel",
                             [](voraView& view) { view.GetLabel().Select(view.GetLabel().GetObjects().front(), true); }},
                      Change{"BoxDeleted",
                             [](voraView& view) {
                               TLabel& label = view.GetLabel();
                               label.Select(label.GetObjects().front(), true);
                               ASSERT_TRUE(view.EvCommand(voraView::CmEditDeleteId));
                               ASSERT_EQ(label.GetObjects().size(), 1u);
                             }},
                      Change{"ZoomedIn", [](voraView& view) { ASSERT_TRUE(view.EvCommand(voraView::CmZoomInId)); }},
                      Change{"AlignedByTheBar",
                             [](voraView& view) {
                               ASSERT_TRUE(view.EvCommand(voraView::CmEditSelectAllId));
                               auto* frame = dynamic_cast<TVoraFrame*>(view.window());
                               ASSERT_NE(frame, nullptr);
                               frame->GetAlignBar().AlignClicked(TAlignControlBar::kFirstCommand);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
