// The stock view on Qt's offscreen platform: dragging and clicking the layout lines with real mouse
// events, the position display in each unit, scrolling with the rulers, focus, commands, context
// help and painting while a print job runs.
#include "storage/ui/TStockView.h"

#include "core/HelpUtilities.h"
#include "label/LabelStockLayout.h"
#include "label/TLabel.h"
#include "platform/TScroller.h"
#include "printer/TVoraPrinter.h"
#include "storage/TStockDocument.h"
#include "storage/voraAppServices.h"
#include "support/ErrorServerSandbox.h"
#include "support/HelpPageRecorder.h"
#include "support/ShippedLabelPrinters.h"
#include "support/ViewWindows.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

class StockViewFixture : public ::testing::Test, protected ErrorServerSandbox {
protected:
  // Sheets of 50 x 30 mm labels without a gap across, the page fitted into the view.
  void SetUp() override {
    // Lengths are in hundredths of a millimetre: 5000 is 50 mm, and 21000 by 29700 is a page of
    // 210 x 297 mm.
    TLabelSettings& s = label().GetSettings();
    s.bSheetLayout = true;
    s.PhysPageSizeX = s.PageSizeX = s.PaperSizeX = 21000;
    s.PhysPageSizeY = s.PageSizeY = s.PaperSizeY = 29700;
    s.LabelOffsetX = s.LabelOffsetY = 500;
    s.LabelSizeX = 5000;
    s.LabelSizeY = 3000;
    // Without a gap the right edge of one label and the left edge of the next lie on the same
    // line, which is the case the gap toggle tests need.
    s.GapX = 0;
    s.GapY = 200;
    view.GetViewData().SetChild(&child);
    view.resize(600, 500);
    view.show();
    // The zoom comes last because it fits the page from the sizes set above into the view as
    // resized and shown. The points that at() works out depend on this zoom.
    ASSERT_TRUE(view.ExecuteCommand(TStockView::CmZoomToPageId));
  }

  TLabel& label() { return *document.GetLabel(); }
  // Label units in a number of screen pixels across.
  int32_t pixels(int count) { return label().GetScreenXY().DPtoLP(TSize(count, 0)).cx; }

  // The view point of a point in label units.
  QPoint at(const TLPoint& point) {
    // LPtoDP counts pixels from the origin of the scrolled content, so the scroll offset is taken
    // off to get a point inside the viewport.
    const TPoint device = label().GetScreenXY().LPtoDP(point);
    const TSize origin = view.GetScrollerSize();
    return QPoint(device.x - origin.cx, device.y - origin.cy);
  }
  // The handle of the right label edge above the page.
  QPoint rightEdgeHandle() {
    const TLabelSettings& s = label().GetSettings();
    // Label units start at the top-left corner of the label, so the page's top edge is at y =
    // -500. The handle is taken 1000 units further up, at (5000, -1500), which is 10 mm above the
    // page.
    return at(TLPoint(s.LabelSizeX, -s.LabelOffsetY - 1000));
  }

  // Qt tells the button that caused an event from the buttons held during it. A move has no
  // causing button, so only the held ones show whether it belongs to a drag.
  void mouse(QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons = Qt::LeftButton) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, view.viewport()->mapToGlobal(point), button, buttons, {});
    QApplication::sendEvent(view.viewport(), &event);
  }
  // With from equal to to this is a click. The release passes no held buttons, since the left one
  // is up by then.
  void drag(const QPoint& from, const QPoint& to) {
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, to);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }

  // The view refers to the document, so the document is declared first: it is built before the
  // view and destroyed after it.
  TStockDocument document;
  ChildFrame child;
  TStockView view{document};
};

// Press, move and release at the same point change no size, so the click only flips the gap
// toggle. The frame's modified mark stays at -1, where a real drag sets it to 1, and the action
// returns to 0.
TEST_F(StockViewFixture, AClickOnAnEdgeTogglesTheZeroGapAndLeavesTheStockClean) {
  const QPoint handle = rightEdgeHandle();
  ASSERT_TRUE(view.viewport()->rect().contains(handle));
  ASSERT_FALSE(label().GetStockLayout().GetGapToggle());
  drag(handle, handle);
  EXPECT_TRUE(label().GetStockLayout().GetGapToggle());
  EXPECT_FALSE(document.IsDirty());
  EXPECT_EQ(label().GetSettings().LabelSizeX, 5000);
  EXPECT_EQ(child.modified, -1);
  EXPECT_EQ(view.GetAction(), 0);
  EXPECT_FALSE(label().GetStockLayout().IsStocking());
}

// The first press is sent alone so that the state in the middle of a drag can be checked: the
// action names the right edge and the layout is in stocking mode. The release has to end both.
TEST_F(StockViewFixture, ADragMovesTheEdgeAndMarksTheStockChanged) {
  const QPoint handle = rightEdgeHandle();
  mouse(QEvent::MouseButtonPress, handle);
  EXPECT_EQ(view.GetAction(), TLabel::kActionRightEdge);
  EXPECT_TRUE(label().GetStockLayout().IsStocking());
  // drag() begins with a press of its own at the same handle, so the view gets two presses before
  // the move. The edge still moves by 40 pixels only, counted from the handle.
  drag(handle, handle + QPoint(40, 0));
  // The expected width is converted with the zoom in force, because 40 pixels stand for a
  // different length at each zoom.
  EXPECT_EQ(label().GetSettings().LabelSizeX, 5000 + pixels(40));
  EXPECT_FALSE(label().GetStockLayout().GetGapToggle());
  EXPECT_TRUE(document.IsDirty());
  EXPECT_EQ(child.modified, 1);
  EXPECT_EQ(view.GetAction(), 0);
  EXPECT_FALSE(label().GetStockLayout().IsStocking());
}

// (2500, 1500) is the centre of the 5000 x 3000 label, well away from its edges. Moving 500 units
// from there must change neither the size nor the toggle.
TEST_F(StockViewFixture, APressBesideTheLinesStartsNoDrag) {
  drag(at(TLPoint(2500, 1500)), at(TLPoint(3000, 1500)));
  EXPECT_EQ(label().GetSettings().LabelSizeX, 5000);
  EXPECT_FALSE(document.IsDirty());
  EXPECT_FALSE(label().GetStockLayout().GetGapToggle());
}

// The mouse at 25.4 mm right and 12.7 mm below the label's top-left corner, in each unit, within a
// pixel.
struct StockUnitCase {
  std::string name;
  int unit;
  double perCentimetre;  // 0: dots, whose factor is the printer's resolution
};

class StockViewUnits : public StockViewFixture, public ::testing::WithParamInterface<StockUnitCase> {};

// The point is 2.54 cm right and 1.27 cm down, and the factor turns centimetres into the unit
// shown. Inches give 1.0 and 0.5, millimetres 25.4 and 12.7.
TEST_P(StockViewUnits, ThePositionDisplayConvertsTheUnit) {
  const StockUnitCase& c = GetParam();
  view.SetUnit(c.unit);
  mouse(QEvent::MouseMove, at(TLPoint(2540, 1270)), Qt::NoButton);
  // Dots depend on the label's printer: one with 203 dots per inch would give 203 / 2.54, about
  // 79.9 dots per centimetre.
  const double factor = c.perCentimetre ? c.perCentimetre : label().GetPrinterXY().logPixels.cx / 2.54;
  EXPECT_EQ(child.mouse.unit, c.unit);
  // A mouse event falls on a whole pixel, so the position shown may differ from the exact one by
  // up to a pixel. The tolerance is that pixel's width, from hundredths of a millimetre to
  // centimetres (0.001) and then to the unit.
  const double pixel = pixels(1) * 0.001 * factor;
  EXPECT_NEAR(child.mouse.x, 2.54 * factor, pixel);
  EXPECT_NEAR(child.mouse.y, 1.27 * factor, pixel);
  // With no button held the view reports -1 for both sizes, and only the position counts.
  EXPECT_EQ(child.mouse.width, -1.0);
  EXPECT_EQ(child.mouse.height, -1.0);
}

INSTANTIATE_TEST_SUITE_P(StockView, StockViewUnits,
                         ::testing::Values(StockUnitCase{"Centimetres", 0, 1.0}, StockUnitCase{"Inches", 1, 1 / 2.54},
                                           StockUnitCase{"Dots", 2, 0.0}, StockUnitCase{"Millimetres", 3, 10.0}),
                         [](const auto& info) { return info.param.name; });

// SetUnit takes a unit from 0 to 3 or one of two special values: the unit stored in the label's
// settings, or the one after the current. Stepping on wraps round, so 3 is followed by 0 and then
// 1.
TEST_F(StockViewFixture, TheUnitCanBeTheLabelsOrTheNext) {
  label().GetSettings().LabelDimensions = 3;
  view.SetUnit(TStockView::kLabelUnit);
  EXPECT_EQ(view.GetUnit(), 3);
  EXPECT_EQ(child.mouse.unit, 3) << "shown at once";
  view.SetUnit(TStockView::kNextUnit);
  EXPECT_EQ(view.GetUnit(), 0);
  view.SetUnit(TStockView::kNextUnit);
  EXPECT_EQ(view.GetUnit(), 1);
}

// The scroll bar, the view's scroller and the ruler in the child frame must hold the same position
// after each move, and the zoom origin must follow in the same direction.
TEST_F(StockViewFixture, ScrollingMovesTheZoomOriginAndTheRulers) {
  const TLPoint before = label().GetZoomOrigin();
  QScrollBar& horizontal = *view.horizontalScrollBar();
  QScrollBar& vertical = *view.verticalScrollBar();
  EXPECT_EQ(horizontal.value(), view.GetScroller()->XPos) << "the bars show where the label scrolled to";
  EXPECT_EQ(horizontal.maximum(), view.GetScroller()->XRange);

  // QScrollBar limits a value to its range, so this needs three steps of room to the right, as the
  // vertical move below needs two steps upwards. At the end of the range nothing would move.
  horizontal.setValue(horizontal.value() + 3);
  EXPECT_EQ(view.GetScroller()->XPos, horizontal.value());
  EXPECT_EQ(child.horizontal.scroller->XPos, horizontal.value());
  EXPECT_GT(label().GetZoomOrigin().x, before.x);

  vertical.setValue(vertical.value() - 2);
  EXPECT_EQ(view.GetScroller()->YPos, vertical.value());
  EXPECT_EQ(child.vertical.scroller->YPos, vertical.value());
  EXPECT_LT(label().GetZoomOrigin().y, before.y);
}

TEST_F(StockViewFixture, FocusShowsThePrinterAndMakesTheFrameActive) {
  // The printers must exist before the label is told to use one of them by name, and they last
  // until the test ends.
  const ShippedLabelPrinters printers;
  label().GetPrinter().SetVoraPrinter("Tandrel Thermal 203");
  QFocusEvent focus(QEvent::FocusIn);
  // The focus event is sent straight to the view, so the test does not depend on the platform
  // activating a window.
  QApplication::sendEvent(&view, &focus);
  EXPECT_TRUE(child.active);
  EXPECT_TRUE(child.printer.startsWith("Tandrel Thermal 203")) << child.printer.toStdString();
}

// The page is much larger than one label, so fitting it needs the smaller zoom factor. An id that
// is no command of the view, such as 1, returns false.
TEST_F(StockViewFixture, ZoomCommandsFitTheLabelOrThePage) {
  ASSERT_TRUE(view.ExecuteCommand(TStockView::CmZoomToLabelId));
  const int labelZoom = label().GetZoomFactor();
  ASSERT_TRUE(view.ExecuteCommand(TStockView::CmZoomToPageId));
  const int pageZoom = label().GetZoomFactor();
  EXPECT_LT(pageZoom, labelZoom);
  ASSERT_TRUE(view.ExecuteCommand(TStockView::CmZoomInId));
  EXPECT_GT(label().GetZoomFactor(), pageZoom);
  EXPECT_FALSE(view.ExecuteCommand(1));
}

class StockViewBusyApplication : public voraAppServices {
public:
  int GetBusyCount() const override { return 1; }
};

// While a print job holds the application the view shows its background alone.
TEST_F(StockViewFixture, NothingIsPaintedWhileAPrintJobRuns) {
  // The normal picture is taken first. Without the comparison with it, a view that never paints
  // anything would pass the check for an even background.
  const QImage shown = view.viewport()->grab().toImage();
  StockViewBusyApplication busy;
  InstallAppServices(&busy);
  const QImage held = view.viewport()->grab().toImage();
  // The installed services point to a local object, so they are taken out again before it goes out
  // of scope.
  InstallAppServices(nullptr);
  EXPECT_NE(shown, held);
  // The corner pixel stands for the background, and every seventh pixel both ways is compared with
  // it.
  const QRgb background = held.pixel(0, 0);
  for (int y = 0; y < held.height(); y += 7)
    for (int x = 0; x < held.width(); x += 7)
      ASSERT_EQ(held.pixel(x, y), background) << x << "," << y;
}

struct StockHelpCase {
  std::string name;
  int command;
};

class StockViewHelp : public StockViewFixture, public ::testing::WithParamInterface<StockHelpCase> {
protected:
  void SetUp() override {
    // The base set-up runs a zoom command, so it has to come before the test switches context-help
    // mode on; otherwise that command would show help and use up the mode.
    StockViewFixture::SetUp();
    ASSERT_TRUE(help.isValid());
    // An empty page named after the command's number is enough, since the test checks which page
    // is asked for and not what it holds.
    QFile page(help.filePath(QStringLiteral("%1.html").arg(GetParam().command)));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  }
  // The mode is a global flag. It is cleared here so that a test that fails before the command
  // clears it does not disturb the next one.
  void TearDown() override { tfF1Pressed = false; }
  QTemporaryDir help;
  // Members are built in the order they are declared, so the folder must stand above the recorder
  // that is given its path.
  HelpPageRecorder pages{help.path()};
};

// In context-help mode the command shows its own help page instead of running, once.
TEST_P(StockViewHelp, ContextHelpModeShowsTheCommandsHelpInstead) {
  // The zoom is compared afterwards to show that the zoom commands did not run besides showing
  // their help.
  const int zoom = label().GetZoomFactor();
  tfF1Pressed = true;
  EXPECT_TRUE(view.ExecuteCommand(GetParam().command));
  EXPECT_FALSE(tfF1Pressed);
  EXPECT_EQ(pages.pages, QStringList{help.filePath(QStringLiteral("%1.html").arg(GetParam().command))});
  EXPECT_EQ(label().GetZoomFactor(), zoom);
}

INSTANTIATE_TEST_SUITE_P(StockView, StockViewHelp,
                         ::testing::Values(StockHelpCase{"ZoomIn", TStockView::CmZoomInId},
                                           StockHelpCase{"ZoomOut", TStockView::CmZoomOutId},
                                           StockHelpCase{"LabelSetup", TStockView::CmFileLabelSetupId}),
                         [](const auto& info) { return info.param.name; });

// The second view takes the label over from the fixture's view as soon as it is built. When it
// goes, both pointers become null; they are not handed back to the first view, although that one
// still exists.
TEST_F(StockViewFixture, TheLabelForgetsAViewThatGoes) {
  {
    TStockView second(document);
    EXPECT_EQ(label().GetParentWindow(), &second);
  }
  EXPECT_EQ(label().GetParentWindow(), nullptr);
  EXPECT_EQ(label().GetViewData(), nullptr);
}

}  // namespace

