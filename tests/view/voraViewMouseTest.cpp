// Mouse editing of the design view on Qt's offscreen platform, with real mouse events on a label
// with a box and two texts: selecting by click and band, moving and resizing, creating by tool,
// the zoom rectangle, the wheel, the context menus, guide lines, margin lines and the position
// display (voraViewMouse.cpp, voraViewPointer.cpp), checked on the label and on the grabbed window.
#include "support/DesignViewFixture.h"

#include "label/LabelStockLayout.h"
#include "label/TLabel.h"
#include "platform/TScroller.h"
#include "view/ViewMouseRules.h"

#include <QImage>
#include <QMenu>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Positions are given in pixels of the surface and results in label units, ten to the pixel at the
// fixture's zoom. The box at 1000, 1000, 3000, 2000 therefore covers the pixels 100 to 300 across
// and 100 to 200 down.
class DesignViewMouse : public DesignViewFixture {
protected:
  // The middle of the box, well away from its edges and handles. Once the box is selected, a press
  // here starts a move.
  QPoint insideBox() const { return QPoint(200, 150); }
  void selectBox() {
    click(onBoxEdge());
    ASSERT_EQ(selectedNames(), Names{"Box"});
  }
  void wheel(int delta, Qt::KeyboardModifiers modifiers) {
    // Lives until the function returns, so the modifiers are in force for the whole delivery of
    // the event, which also carries them itself.
    const HeldModifiers held(modifiers);
    const QPoint point(200, 150);
    QWheelEvent event(point, surface()->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers at once and returns after the handling, so a test can check the result
    // directly. A delta of 120 is one notch of a usual wheel.
    QApplication::sendEvent(surface(), &event);
  }
  QImage grabbed() { return surface()->grab().toImage(); }
  // Whether a pixel within 2 of the point, across a vertical edge, is dark.
  static bool darkNear(const QImage& image, int x, int y) {
    // Looks at five pixels side by side, so that rounding or the width of the pen does not matter.
    // The point must lie at least 2 pixels inside the image.
    for (int dx = -2; dx <= 2; ++dx)
      if (qGray(image.pixel(x + dx, y)) < 128)
        return true;
    return false;
  }
};

// --- Selecting -----------------------------------------------------------------------------------

TEST_F(DesignViewMouse, AClickSelectsThroughABandOfNoArea) {
  // The press alone already starts a band. Released on the same spot, the band has no area and
  // selects what lies under it.
  press(onBoxEdge());
  EXPECT_EQ(view.GetState(), voraView::StateBand);
  release(onBoxEdge());
  EXPECT_EQ(selectedNames(), Names{"Box"});
  EXPECT_EQ(view.GetState(), voraView::StateSelected);
  // A click on the empty label takes the selection away.
  click(QPoint(550, 50));
  EXPECT_TRUE(selectedNames().empty());
  EXPECT_EQ(view.GetState(), voraView::StateSelect);
}

TEST_F(DesignViewMouse, ShiftClickTogglesAnObjectInTheSelection) {
  selectBox();
  const QPoint onFirst = shown(*firstText).center();
  // Shift adds the text to the box; the same click on the box then takes it out again, which
  // leaves the text alone.
  click(onFirst, Qt::ShiftModifier);
  EXPECT_EQ(selectedNames().size(), 2u);
  click(onBoxEdge(), Qt::ShiftModifier);
  EXPECT_EQ(selectedNames(), Names{"First"});
}

TEST_F(DesignViewMouse, ShiftPressInsideTheSelectionStartsAnAddingBandAndMovesNothing) {
  selectBox();
  // The same press without Shift would start a move of the selected box. The rectangle at the end
  // shows that the 40 by 30 pixels went to the band instead.
  press(insideBox(), Qt::ShiftModifier);
  EXPECT_EQ(view.GetState(), voraView::StateAddBand);
  moveTo(insideBox() + QPoint(40, 30), Qt::ShiftModifier);
  release(insideBox() + QPoint(40, 30), Qt::ShiftModifier);
  EXPECT_EQ(box->GetRect(), TLRect(1000, 1000, 3000, 2000));
}

TEST_F(DesignViewMouse, CtrlPressOnAHandleSetsTheAnchorInsteadOfResizing) {
  selectBox();
  // Searches the 20 by 20 pixels around the box's bottom right corner, at 300, 200, for a point
  // the label answers with this handle. A result of -1, -1 means that none was found, and the test
  // stops there.
  const QPoint handle = pointWithAction(TLabel::kActionFirstHandle + 8, QRect(290, 190, 20, 20));
  ASSERT_NE(handle, QPoint(-1, -1));
  const auto before = box->AnchorPoint;
  press(handle, Qt::ControlModifier);
  EXPECT_EQ(view.GetState(), voraView::StateSelected);
  // Moving on with the button down would resize if the press had started that, so the unchanged
  // rectangle is checked after it.
  moveTo(handle + QPoint(30, 30), Qt::ControlModifier);
  release(handle + QPoint(30, 30), Qt::ControlModifier);
  EXPECT_NE(box->AnchorPoint, before);
  EXPECT_EQ(box->GetRect(), TLRect(1000, 1000, 3000, 2000));
}

// --- Moving and resizing -------------------------------------------------------------------------

TEST_F(DesignViewMouse, ADragMovesTheBoxAndTheWindowShowsItsEdgesThere) {
  selectBox();
  // 50 by 30 pixels are 500 by 300 units, added to all four sides.
  drag(insideBox(), insideBox() + QPoint(50, 30));
  EXPECT_EQ(box->GetRect(), TLRect(1500, 1300, 3500, 2300));
  EXPECT_EQ(view.GetState(), voraView::StateSelected);
  EXPECT_TRUE(document.IsDirty());
  EXPECT_EQ(child.modified, 1);
  // A click on the empty label drops the selection, so that the dark pixels found come from the
  // box and not from its handles.
  click(QPoint(550, 380));
  const QImage image = grabbed();
  // The box now spans 150 to 350 across and 130 to 230 down, so row 180 crosses both vertical
  // edges. Row 120 at the old left edge lies above the new top and must be light, which shows that
  // the old drawing is gone.
  EXPECT_TRUE(darkNear(image, 150, 180));
  EXPECT_TRUE(darkNear(image, 350, 180));
  EXPECT_FALSE(darkNear(image, 100, 120));
}

// A second click on the selected box moves nothing: the clean label stays clean, with no step to
// undo.
TEST_F(DesignViewMouse, AClickOnTheSelectionIsNoChange) {
  selectBox();
  const int steps = label().GetUndoCount();
  click(insideBox());
  EXPECT_EQ(box->GetRect(), TLRect(1000, 1000, 3000, 2000));
  EXPECT_FALSE(document.IsDirty());
  EXPECT_NE(child.modified, 1);
  EXPECT_EQ(label().GetUndoCount(), steps);
  // The drag after it is a change again, one step to undo.
  drag(insideBox(), insideBox() + QPoint(50, 30));
  EXPECT_TRUE(document.IsDirty());
  EXPECT_EQ(label().GetUndoCount(), steps + 1);
}

TEST_F(DesignViewMouse, CtrlWhileMovingKeepsTheAxisOfTheLargerDistance) {
  selectBox();
  press(insideBox());
  // The axis is chosen anew at each move from the distance to the press. The first move, 10 by 40,
  // is vertical; the second, 60 by 10, is horizontal and undoes the first, leaving 600 units to
  // the right and none down.
  moveTo(insideBox() + QPoint(10, 40), Qt::ControlModifier);
  moveTo(insideBox() + QPoint(60, 10), Qt::ControlModifier);
  release(insideBox() + QPoint(60, 10), Qt::ControlModifier);
  EXPECT_EQ(box->GetRect(), TLRect(1600, 1000, 3600, 2000));
}

TEST_F(DesignViewMouse, DraggingAHandleResizesFromTheDraggedEdge) {
  selectBox();
  const QPoint handle = pointWithAction(TLabel::kActionFirstHandle + 8, QRect(290, 190, 20, 20));
  ASSERT_NE(handle, QPoint(-1, -1));
  press(handle);
  EXPECT_EQ(view.GetState(), voraView::StateResizing);
  // The top left corner stays and the dragged corner ends at the release point: pixel 350, 260 is
  // 3500, 2600.
  moveTo(QPoint(350, 260));
  release(QPoint(350, 260));
  EXPECT_EQ(box->GetRect(), TLRect(1000, 1000, 3500, 2600));
}

// --- Creating by tool ----------------------------------------------------------------------------

TEST_F(DesignViewMouse, TheRectangleToolJumpsThePointerPastTheCornerAndTheDragSizesTheBox) {
  view.CmObjectBox();
  EXPECT_EQ(view.GetState(), voraView::StateRectangleTool);
  const QPoint start(420, 40);
  // The view moves the real pointer, so that is placed first where the press will be; otherwise
  // the jump would start from an unrelated position.
  QCursor::setPos(surface()->mapToGlobal(start));
  press(start);
  ASSERT_EQ(view.GetState(), voraView::StateResizing);
  const TRect made = label().GetSelRect(0);
  // The press has already made a box of a default size with its corner at the start. The pointer
  // is expected 2 pixels beyond the opposite corner, so that a drag from there changes the size
  // from that corner.
  const QPoint corner = start + QPoint(made.right - made.left + 2, made.bottom - made.top + 2);
  EXPECT_EQ(surface()->mapFromGlobal(QCursor::pos()), corner);
  moveTo(corner + QPoint(30, 20));
  release(corner + QPoint(30, 20));
  const TRect sized = label().GetSelRect(0);
  // Measured against the size made by the press: the drag of 30 by 20 pixels adds exactly that,
  // and the 2 pixels of the jump do not count.
  EXPECT_EQ(sized.right - sized.left, made.right - made.left + 30);
  EXPECT_EQ(sized.bottom - sized.top, made.bottom - made.top + 20);
  EXPECT_EQ(view.GetState(), voraView::StateSelected);
  EXPECT_EQ(label().GetObjects().size(), 4u);
}

TEST_F(DesignViewMouse, AReleaseWithoutMovingKeepsTheNewBoxsSize) {
  view.CmObjectBox();
  const QPoint start(420, 40);
  QCursor::setPos(surface()->mapToGlobal(start));
  press(start);
  const TRect made = label().GetSelRect(0);
  // Released at the start, not at the corner the pointer jumped to. Taken as a drag, that would
  // shrink the new box to almost nothing, so a release without a move must leave its size alone.
  release(start);
  const TRect kept = label().GetSelRect(0);
  EXPECT_EQ(kept.right - kept.left, made.right - made.left);
  EXPECT_EQ(kept.bottom - kept.top, made.bottom - made.top);
  EXPECT_EQ(view.GetState(), voraView::StateSelected);
}

// --- Zoom and the wheel --------------------------------------------------------------------------

struct ZoomClickCase {
  std::string name;
  Qt::KeyboardModifiers modifiers;
  // How far the pointer goes from the press to the release, in pixels.
  QPoint extent;
  int direction;  // 1 zoomed in a step, -1 out a step
};

class ViewZoomClicks : public DesignViewMouse, public testing::WithParamInterface<ZoomClickCase> {};

TEST_P(ViewZoomClicks, ASmallZoomRectangleZoomsOneStepAndKeepsTheTool) {
  view.SetState(voraView::StateZoomTool);
  const int before = label().GetZoomFactor();
  const QPoint from(200, 150);
  press(from, GetParam().modifiers);
  EXPECT_EQ(view.GetState(), voraView::StateZoomBand);
  moveTo(from + GetParam().extent, GetParam().modifiers);
  release(from + GetParam().extent, GetParam().modifiers);
  // The tool stays active after a single step, ready for the next click. A larger rectangle ends
  // it, as a later test shows.
  EXPECT_EQ(view.GetState(), voraView::StateZoomTool);
  if (GetParam().direction > 0)
    EXPECT_GT(label().GetZoomFactor(), before);
  else
    EXPECT_LT(label().GetZoomFactor(), before);
}

// A rectangle is small if it is three pixels or less in just one direction; the other may be 80.
// Alt turns the step around.
INSTANTIATE_TEST_SUITE_P(Steps, ViewZoomClicks,
                         testing::Values(ZoomClickCase{"Click", {}, QPoint(0, 0), 1},
                                         ZoomClickCase{"ThreePixelsHigh", {}, QPoint(80, 3), 1},
                                         ZoomClickCase{"ThreePixelsWideWithAlt", Qt::AltModifier, QPoint(3, 80), -1}),
                         [](const testing::TestParamInfo<ZoomClickCase>& info) { return info.param.name; });

TEST_F(DesignViewMouse, ALargerZoomRectangleZoomsToItAndEndsTheTool) {
  view.SetState(voraView::StateZoomTool);
  const int before = label().GetZoomFactor();
  // 100 by 70 pixels, large enough in both directions to be zoomed to.
  drag(QPoint(100, 100), QPoint(200, 170));
  EXPECT_GT(label().GetZoomFactor(), before);
  EXPECT_EQ(view.GetState(), voraView::StateSelect);
}

TEST_F(DesignViewMouse, CtrlWheelZoomsInFinerStepsThanTheZoomCommand) {
  const int before = label().GetZoomFactor();
  wheel(120, Qt::ControlModifier);
  const int fine = label().GetZoomFactor() - before;
  EXPECT_GT(fine, 0);
  const int zoomedIn = label().GetZoomFactor();
  wheel(-120, Qt::ControlModifier);
  EXPECT_LT(label().GetZoomFactor(), zoomedIn);
  // Taken again after the wheel went both ways, so the command is compared from where the zoom
  // really stands and not from an assumed return to the start.
  const int back = label().GetZoomFactor();
  view.CmZoomIn();
  EXPECT_GT(label().GetZoomFactor() - back, fine);
}

TEST_F(DesignViewMouse, ShiftWheelScrollsSidewaysThreeLines) {
  TScroller& scroller = *view.GetScroller();
  // Without a range there would be nowhere to scroll to. One notch of the wheel moves three lines,
  // across with Shift and down without; the vertical position must still be 0 after the first.
  scroller.SetRange(100, 100);
  wheel(-120, Qt::ShiftModifier);
  EXPECT_EQ(scroller.XPos, 3);
  EXPECT_EQ(scroller.YPos, 0);
  wheel(-120, {});
  EXPECT_EQ(scroller.YPos, 3);
}

// --- Context menus -------------------------------------------------------------------------------

struct MenuCase {
  std::string name;
  // 0: the box, 1: a line added for the case, 2: the empty label, 3: a guide line.
  int target;
  // The expected items in order, with "-" for a separator and the ampersands of the shortcut
  // letters kept.
  QStringList texts;
};

class ViewContextMenus : public DesignViewMouse, public testing::WithParamInterface<MenuCase> {};

TEST_P(ViewContextMenus, TheMenuComesFromTheLanguageModuleByWhatLiesUnderThePointer) {
  QPoint point(550, 350);
  if (GetParam().target == 0)
    point = onBoxEdge();
  if (GetParam().target == 1) {
    auto* line = new TRectangle(&label(), label().IncObjectCount(), 1000, 2400, 3000, 100, true, false, false);
    line->Name = "Line";
    label().AttachObject(line);
    // The line begins 2400 units down and is 100 high, so pixel row 245 runs through its middle.
    point = QPoint(200, 245);
  }
  if (GetParam().target == 3) {
    label().AddGuideLine(true, TLPoint(0, 3800));
    // The guide line lies at 3800 units, which is pixel row 380; across, any place would do.
    point = QPoint(550, 380);
  }
  QTest::mouseClick(surface(), Qt::RightButton, {}, point);
  QMenu* menu = view.GetContextMenu();
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (const QAction* action : menu->actions())
    texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  EXPECT_EQ(texts, GetParam().texts);
  // The menu is still open here. The right click must leave no mouse action behind that a later
  // move could continue.
  EXPECT_EQ(view.GetAction(), 0);
  menu->close();
}

// A line's menu lacks the variable and function items. Counted from zero these are numbers 7 and 8
// of the box's menu, with the separator included in the count.
INSTANTIATE_TEST_SUITE_P(
    Targets, ViewContextMenus,
    testing::Values(MenuCase{"Box",
                             0,
                             {"Cu&t", "&Copy", "&Paste", "&Delete", "-", "P&roperties...", "&Anchoring...",
                              "&Variable...", "&Function...", "-", "&Select", "&Unselect"}},
                    MenuCase{"LineLosesItemsSevenAndEight",
                             1,
                             {"Cu&t", "&Copy", "&Paste", "&Delete", "-", "P&roperties...", "&Anchoring...", "-",
                              "&Select", "&Unselect"}},
                    MenuCase{"LabelArea",
                             2,
                             {"&Paste", "-", "Select &all", "Add &guide line", "-", "&Label setup..."}},
                    MenuCase{"GuideLine",
                             3,
                             {"&Edit guide line...", "&Delete guide line", "Delete &all guide lines"}}),
    [](const testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

TEST_F(DesignViewMouse, AMenuCommandReachesTheView) {
  selectBox();
  QTest::mouseClick(surface(), Qt::RightButton, {}, onBoxEdge());
  QMenu* menu = view.GetContextMenu();
  ASSERT_NE(menu, nullptr);
  // Item 3 counted from zero is "&Delete", after cut, copy and paste. Triggering the action takes
  // the same way as choosing it, and three objects become two.
  menu->actions().at(3)->trigger();
  EXPECT_EQ(label().GetObjects().size(), 2u);
  EXPECT_EQ(view.GetState(), voraView::StateSelect);
}

// --- Cursors -------------------------------------------------------------------------------------

TEST_F(DesignViewMouse, TheCursorFollowsTheToolAndWhatLiesUnderThePointer) {
  view.CmObjectBox();
  EXPECT_EQ(view.GetCursorIndex(), ViewMouse::CursorRectangle);
  view.CmObjectSelect();
  selectBox();
  // A move with no button held, over the selected box, so the cursor shows what a press would do
  // there.
  moveTo(QPoint(200, 150), {}, Qt::NoButton);
  EXPECT_EQ(view.GetCursorIndex(), ViewMouse::CursorMove);
  view.SetState(voraView::StateZoomTool);
  // Changing the state sends no mouse event, so the view is asked directly to choose the cursor
  // again.
  view.EvSetCursor();
  EXPECT_EQ(view.GetCursorIndex(), ViewMouse::CursorZoom);
}

// --- Guide lines and margins ---------------------------------------------------------------------

TEST_F(DesignViewMouse, AGuideLineIsDraggedInvertedAndPlacedWhereReleased) {
  view.SetState(voraView::StateHorzGuide);
  press(QPoint(500, 250));
  moveTo(QPoint(500, 270));
  const QImage dragging = grabbed();
  // Checked 20 pixels beside the pointer, so the dark pixel comes from the line drawn across the
  // window. Inverting the light label makes it dark.
  EXPECT_LT(qGray(dragging.pixel(520, 270)), 128);
  release(QPoint(500, 270));
  ASSERT_EQ(label().GetGuideLines().size(), 1u);
  EXPECT_EQ(view.GetState(), voraView::StateSelect);
  // Dragged again from where it lies.
  const QPoint on = pointWithAction(TLabel::kActionHorizontalGuideLine, QRect(500, 265, 1, 10));
  ASSERT_NE(on, QPoint(-1, -1));
  press(on);
  EXPECT_EQ(view.GetState(), voraView::StateHorzGuide);
  // While it is dragged the line is out of the label's list; the release puts it back at its new
  // place, pixel row 320 or 3200 units.
  EXPECT_TRUE(label().GetGuideLines().empty());
  moveTo(QPoint(500, 320));
  release(QPoint(500, 320));
  ASSERT_EQ(label().GetGuideLines().size(), 1u);
  EXPECT_EQ(label().GetGuideLines().front().Point.y, 3200);
}

TEST_F(DesignViewMouse, AGuideLineReleasedOutsideTheWindowGoes) {
  view.SetState(voraView::StateVertGuide);
  press(QPoint(500, 250));
  moveTo(QPoint(-20, 250));
  // The release lies 20 pixels left of the surface. Since a dragged line is added only by the
  // release, dropping it outside leaves none.
  release(QPoint(-20, 250));
  EXPECT_TRUE(label().GetGuideLines().empty());
}

TEST_F(DesignViewMouse, AMarginDragChangesTheGapAndAClickTogglesIt) {
  // Sheets of 60 x 40 mm labels, the page fitted into the view.
  TLabelSettings& s = label().GetSettings();
  s.bSheetLayout = true;
  // Sizes are in hundredths of a millimetre, so 21000 by 29700 is an A4 page.
  s.PhysPageSizeX = s.PageSizeX = s.PaperSizeX = 21000;
  s.PhysPageSizeY = s.PageSizeY = s.PaperSizeY = 29700;
  s.LabelOffsetX = s.LabelOffsetY = 500;
  s.GapX = 0;
  s.GapY = 200;
  // Fitting the page changes the scale, so ten units to a pixel no longer holds. The edge is
  // therefore searched for over the whole surface, and the distance is converted by the label
  // below.
  view.CmZoomToPage();
  view.CmViewMargins();
  ASSERT_TRUE(view.GetMode());
  const QPoint edge = pointWithAction(TLabel::kActionRightEdge, QRect(0, 0, 700, 500));
  ASSERT_NE(edge, QPoint(-1, -1));
  const int32_t moved = label().GetScreenXY().DPtoLP(TSize(40, 0)).cx;
  drag(edge, edge + QPoint(40, 0));
  // The label was 6000 units wide, and the 40 pixels dragged are added to that.
  EXPECT_EQ(label().GetSettings().LabelSizeX, 6000 + moved);
  EXPECT_TRUE(document.IsDirty());
  EXPECT_EQ(view.GetAction(), 0);
  EXPECT_FALSE(label().GetStockLayout().IsStocking());
  // A click on the moved edge switches which line of the zero gap shows, and changes nothing.
  const bool toggled = label().GetStockLayout().GetGapToggle();
  // The edge moved along with the drag, so it is now 40 pixels further right.
  click(edge + QPoint(40, 0));
  EXPECT_NE(label().GetStockLayout().GetGapToggle(), toggled);
  EXPECT_EQ(label().GetSettings().LabelSizeX, 6000 + moved);
  EXPECT_EQ(view.GetAction(), 0);
}

// --- The position display ------------------------------------------------------------------------

struct UnitCase {
  std::string name;
  int unit;
  double perCentimetre;  // 0: dots, the label's resolution per inch
};

class ViewPositionUnits : public DesignViewMouse, public testing::WithParamInterface<UnitCase> {};

TEST_P(ViewPositionUnits, TheMousePositionIsShownInTheUnit) {
  view.SetUnit(GetParam().unit);
  // The point is 2.54 cm across and 1.27 cm down, one inch and half an inch. Expected are 2.54 and
  // 1.27 in centimetres, 1 and 0.5 in inches, and 25.4 and 12.7 in millimetres.
  moveTo(at(TLPoint(2540, 1270)), {}, Qt::NoButton);
  // For dots the factor is the horizontal resolution per centimetre, so x comes to exactly one
  // inch of dots. The vertical resolution may differ, and the ratio below corrects y for that.
  const double factor = GetParam().perCentimetre ? GetParam().perCentimetre : label().GetResX() / 2.54;
  EXPECT_EQ(child.mouse.unit, GetParam().unit);
  EXPECT_NEAR(child.mouse.x, 2.54 * factor, 1e-9);
  EXPECT_NEAR(child.mouse.y, 1.27 * factor * (GetParam().perCentimetre ? 1 : double(label().GetResY()) / label().GetResX()),
              1e-9);
  // A width of -1 means that no size is shown.
  EXPECT_EQ(child.mouse.width, -1.0);
}

INSTANTIATE_TEST_SUITE_P(Units, ViewPositionUnits,
                         testing::Values(UnitCase{"Centimetres", 0, 1.0}, UnitCase{"Inches", 1, 1 / 2.54},
                                         UnitCase{"Dots", 2, 0.0}, UnitCase{"Millimetres", 3, 10.0}),
                         [](const testing::TestParamInfo<UnitCase>& info) { return info.param.name; });

TEST_F(DesignViewMouse, ASizeIsShownOnlyWhileResizingOrWithShift) {
  selectBox();
  moveTo(QPoint(450, 300), {}, Qt::NoButton);
  EXPECT_EQ(child.mouse.width, -1.0);
  EXPECT_NEAR(child.mouse.x, 4.5, 1e-9);
  moveTo(QPoint(450, 300), Qt::ShiftModifier, Qt::NoButton);
  // With Shift the display turns from the pointer to the selected box: its left at 1000 units is
  // 1.0 cm, and its 2000 by 1000 units are 2.0 by 1.0 cm.
  EXPECT_NEAR(child.mouse.x, 1.0, 1e-9);
  EXPECT_NEAR(child.mouse.width, 2.0, 1e-9);
  EXPECT_NEAR(child.mouse.height, 1.0, 1e-9);
  // Ctrl shows where the selection lies, without its size.
  moveTo(QPoint(450, 300), Qt::ControlModifier, Qt::NoButton);
  // The box's top is at 1.0 cm while the pointer is at 3.0, so the value must come from the
  // selection.
  EXPECT_NEAR(child.mouse.y, 1.0, 1e-9);
  EXPECT_EQ(child.mouse.width, -1.0);
}

}  // namespace
