// The rulers of a label window on Qt's offscreen platform: the marker inverts only what changes
// (grabbed pixels), a repaint keeps a line marker and forgets a band, the unit steps round, and a
// press on a ruler drags a new guide line into the view.
#include "view/TRuler.h"

#include "core/TDeskTop.h"
#include "support/LabelWindows.h"

#include <QImage>
#include <QScopedValueRollback>
#include <QTest>

namespace {

class Rulers : public LabelWindowsFixture {
protected:
  void SetUp() override {
    LabelWindowsFixture::SetUp();
    window = &open();
    // The rulers show the label at the transform the fixture set.
    window->child->GetHorizontalRuler().Invalidate();
    window->child->GetVerticalRuler().Invalidate();
  }
  TRuler& horizontal() { return window->child->GetHorizontalRuler(); }
  QImage grab(TRuler& ruler) { return ruler.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The pixels where two pictures differ.
  static QRegion Differences(const QImage& a, const QImage& b) {
    QRegion differ;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y))
          differ += QRect(x, y, 1, 1);
    return differ;
  }
  // Whether two regions cover the same pixels.
  static bool Same(const QRegion& a, const QRegion& b) { return (a ^ b).isEmpty(); }
  static QRect Band(int from, int to) { return QRect(QPoint(from, TRuler::kMarkerStart), QPoint(to - 1, TRuler::kMarkerEnd - 1)); }

  LabelWindow* window = nullptr;
};

// At the largest zoom a centimetre is taller than the vertical ruler: the ruler still shows numbers
// (drawn from 4 pixels in, where no tick reaches).
TEST_F(Rulers, TheVerticalRulerShowsNumbersAtTheLargestZoom) {
  window->label().GetScreenXY().SetZoomFactor(TLabel::kMaxZoom);
  TRuler& ruler = window->child->GetVerticalRuler();
  ruler.Invalidate();
  const QImage shown = grab(ruler);
  int ink = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 4; x < 6; ++x)
      ink += qGray(shown.pixel(x, y)) < 128;
  EXPECT_GT(ink, 4) << "numbers along the ruler";
}

TEST_F(Rulers, MovingABandInvertsOnlyTheStripsThatChange) {
  TRuler& ruler = horizontal();
  const QImage plain = grab(ruler);
  ruler.DrawMarker(100, 50);
  const QImage first = grab(ruler);
  EXPECT_TRUE(Same(Differences(plain, first), QRegion(Band(100, 150))));
  ruler.DrawMarker(104, 50);
  const QImage moved = grab(ruler);
  EXPECT_TRUE(Same(Differences(first, moved), QRegion(Band(100, 104)) + Band(150, 154)));
  EXPECT_TRUE(Same(Differences(plain, moved), QRegion(Band(104, 154))));
  // A band apart from the old one: the old one goes, the new one comes.
  ruler.DrawMarker(300, 10);
  EXPECT_TRUE(Same(Differences(plain, grab(ruler)), QRegion(Band(300, 310))));
}

TEST_F(Rulers, ARepaintKeepsALineAndForgetsABand) {
  TRuler& ruler = horizontal();
  const QImage plain = grab(ruler);
  ruler.DrawMarker(120, 1);
  ruler.Invalidate();
  EXPECT_TRUE(Same(Differences(plain, grab(ruler)), QRegion(Band(120, 121))));
  EXPECT_TRUE(ruler.IsMarkerShown());
  ruler.DrawMarker(200, 30);
  ruler.Invalidate();
  EXPECT_TRUE(Same(Differences(plain, grab(ruler)), QRegion()));
  EXPECT_FALSE(ruler.IsMarkerShown());
  // The next line does not invert the forgotten band back.
  ruler.DrawMarker(130, 1);
  EXPECT_TRUE(Same(Differences(plain, grab(ruler)), QRegion(Band(130, 131))));
}

TEST_F(Rulers, UnitStepsRoundAndTheBandShowsTheLabel) {
  TRuler& ruler = horizontal();
  const int unit = ruler.GetUnit();
  for (int step = 0; step < 4; ++step)
    ruler.SetUnit(TRuler::kNextUnit);
  EXPECT_EQ(ruler.GetUnit(), unit);
  // The label band in white, as the label is drawn: 60 mm are 600 pixels from the label's origin.
  const QImage shown = grab(ruler);
  EXPECT_EQ(QColor(shown.pixel(315, 4)), QColor(Qt::white));
}

TEST_F(Rulers, APressDragsAGuideLineIntoTheView) {
  struct PressCase {
    const char* name;
    bool visible;
    bool locked;
    size_t added;
  };
  const PressCase cases[] = {{"Shown", true, false, 1}, {"Hidden", false, false, 0}, {"DesignLocked", true, true, 0}};
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QScopedValueRollback visible(DeskTop.bGuidelinesVisible, c.visible);
    TLabel& label = window->label();
    label.GetSettings().bDesignLocked = c.locked;
    const size_t before = label.GetGuideLines().size();
    TRuler& ruler = horizontal();
    QWidget* surface = window->view->viewport();
    const QPoint target(150, 120);
    QTest::mousePress(&ruler, Qt::LeftButton, {}, QPoint(80, 10));
    EXPECT_EQ(window->view->GetState(), c.added ? voraView::StateHorzGuide : voraView::StateSelect);
    const QPoint inRuler = ruler.mapFromGlobal(surface->mapToGlobal(target));
    QMouseEvent move(QEvent::MouseMove, inRuler, ruler.mapToGlobal(inRuler), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&ruler, &move);
    QTest::mouseRelease(&ruler, Qt::LeftButton, {}, inRuler);
    ASSERT_EQ(label.GetGuideLines().size(), before + c.added);
    if (c.added) {
      EXPECT_EQ(window->view->GetState(), voraView::StateSelect);
      // A horizontal line where the pointer was released: 120 pixels are 12 mm down.
      EXPECT_TRUE(label.GetGuideLines().back().bHorizontal);
      EXPECT_EQ(label.GetGuideLines().back().Position(), 1200);
    }
    label.GetSettings().bDesignLocked = false;
  }
}

}  // namespace
