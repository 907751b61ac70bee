// Dragging the selection between label windows on Qt's offscreen platform, with QTest events on
// two design views in an MDI client: copying into another view at its own zoom, coming back into
// the view, dropping outside every view and Ctrl refusing the drop; and what stays of OLE parts:
// the site rectangles and the label's own format arriving by a paste, which the paste command
// pastes (voraViewDrag.cpp and voraViewParts.cpp).
#include "view/voraView.h"

#include "support/LabelWindows.h"
#include "support/QuietMainFrame.h"

#include <QTest>

namespace {

class ViewDrag : public LabelWindowsFixture {
protected:
  void SetUp() override {
    LabelWindowsFixture::SetUp();
    source = &open(QPoint(0, 0), QSize(500, 400));
    target = &open(QPoint(520, 0), QSize(420, 400));
    // The target shows the label at half the size: a pixel is 20 label units there.
    target->label().GetScreenXY().SetZoomFactor(50);
    box = addBox(source->label(), TLRect(1000, 1000, 3000, 2000));
    box->Name = "Box";
    QApplication::processEvents();
    // A box without fill is picked by its edges.
    click(kOnBoxEdge);
    ASSERT_EQ(source->label().GetSelectedObjects().size(), 1u);
  }
  void TearDown() override {
    KeyState::SetAltHeld(std::nullopt);
    KeyState::SetCtrlHeld(std::nullopt);
    LabelWindowsFixture::TearDown();
  }

  static constexpr QPoint kOnBoxEdge{101, 150};

  QWidget* surface() { return source->view->viewport(); }
  // A point of another window in the source view's coordinates.
  QPoint fromWindow(const LabelWindow& window, const QPoint& point) {
    return surface()->mapFromGlobal(window.view->viewport()->mapToGlobal(point));
  }
  QPoint fromClient(const QPoint& point) { return surface()->mapFromGlobal(client->viewport()->mapToGlobal(point)); }

  struct Held {
    explicit Held(Qt::KeyboardModifiers modifiers) {
      KeyState::SetAltHeld(modifiers.testFlag(Qt::AltModifier));
      KeyState::SetCtrlHeld(modifiers.testFlag(Qt::ControlModifier));
      KeyState::SetShiftHeld(false);
    }
    ~Held() {
      KeyState::SetAltHeld(std::nullopt);
      KeyState::SetCtrlHeld(std::nullopt);
      KeyState::SetShiftHeld(std::nullopt);
    }
  };
  void press(const QPoint& point, Qt::KeyboardModifiers modifiers = {}) {
    const Held held(modifiers);
    QTest::mousePress(surface(), Qt::LeftButton, modifiers, point);
  }
  void moveTo(const QPoint& point, Qt::KeyboardModifiers modifiers = {}) {
    const Held held(modifiers);
    QCursor::setPos(surface()->mapToGlobal(point));
    QMouseEvent event(QEvent::MouseMove, point, surface()->mapToGlobal(point), Qt::NoButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(surface(), &event);
  }
  void release(const QPoint& point, Qt::KeyboardModifiers modifiers = {}) {
    const Held held(modifiers);
    QTest::mouseRelease(surface(), Qt::LeftButton, modifiers, point);
  }
  void click(const QPoint& point) {
    press(point);
    release(point);
  }

  LabelWindow* source = nullptr;
  LabelWindow* target = nullptr;
  TRectangle* box = nullptr;
};

TEST_F(ViewDrag, AltCtrlCopiesIntoAnotherViewAtItsZoom) {
  const Qt::KeyboardModifiers copy = Qt::AltModifier | Qt::ControlModifier;
  const QPoint there = fromWindow(*target, QPoint(50, 60));
  press(kOnBoxEdge);
  moveTo(there, copy);
  EXPECT_EQ(source->view->GetDragDropState(), voraView::DropCopy);
  EXPECT_EQ(source->view->GetDropTarget(), target->view);
  release(there, copy);

  EXPECT_EQ(source->view->GetDragDropState(), voraView::DropNone);
  EXPECT_EQ(source->label().GetObjects().size(), 1u) << "the source keeps its box";
  ASSERT_EQ(target->label().GetObjects().size(), 1u);
  // The pointer is at (1000, 1200) of the target's label; the box's corner was 10 units left of
  // it and 500 above, a pixel of the target's zoom either way.
  const TLRect copied = target->label().GetObjects().front()->GetRect();

  EXPECT_NEAR(copied.left, 990, 20);
  EXPECT_NEAR(copied.top, 700, 20);
  EXPECT_EQ(copied.Width(), 2000);
  EXPECT_EQ(copied.Height(), 1000);
  EXPECT_EQ(target->view->GetState(), voraView::StateSelected);
  EXPECT_TRUE(target->document.IsDirty());
}

TEST_F(ViewDrag, AltBackInsideGoesOnAsAMove) {
  press(kOnBoxEdge);
  moveTo(fromWindow(*target, QPoint(50, 60)), Qt::AltModifier);
  EXPECT_EQ(source->view->GetDragDropState(), voraView::DropMove);
  moveTo(QPoint(151, 150), Qt::AltModifier);
  EXPECT_EQ(source->view->GetDragDropState(), voraView::DropNone);
  release(QPoint(151, 150), Qt::AltModifier);
  EXPECT_TRUE(target->label().GetObjects().empty());
  ASSERT_EQ(source->label().GetObjects().size(), 1u);
  EXPECT_EQ(source->label().GetObjects().front()->GetRect().left, 1500);
}

TEST_F(ViewDrag, OutsideEveryViewDeletesAndCtrlRefuses) {
  // Below both windows, in the client's empty area.
  const QPoint nowhere = fromClient(QPoint(300, 520));
  press(kOnBoxEdge);
  moveTo(nowhere, Qt::AltModifier);
  EXPECT_EQ(source->view->GetDragDropState(), voraView::DropDelete);
  // Ctrl pressed before the release: no drop at all.
  {
    const Held held(Qt::AltModifier | Qt::ControlModifier);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Control, Qt::AltModifier | Qt::ControlModifier);
    QApplication::sendEvent(source->view, &down);
  }
  EXPECT_EQ(source->view->GetDragDropState(), voraView::DropRefused);
  release(nowhere, Qt::AltModifier | Qt::ControlModifier);
  EXPECT_EQ(source->label().GetObjects().size(), 1u);

  click(kOnBoxEdge);
  press(kOnBoxEdge);
  moveTo(nowhere, Qt::AltModifier);
  release(nowhere, Qt::AltModifier);
  EXPECT_TRUE(source->label().GetObjects().empty());
  EXPECT_TRUE(target->label().GetObjects().empty());
  ASSERT_TRUE(source->label().Undo());
  EXPECT_EQ(source->label().GetObjects().size(), 1u);
}

TEST_F(ViewDrag, SiteRectanglesBetweenTenthsOfAMillimetreAndPixels) {
  voraView& view = *source->view;
  // At ten times the size a pixel is a label unit: 0.1 mm become label units (x 10) and so pixels.
  source->label().GetScreenXY().SetZoomFactor(1000);
  TRect site(12, 34, 56, 78);
  EXPECT_TRUE(view.EvOcViewGetSiteRect(site));
  EXPECT_EQ(site, TRect(120, 340, 560, 780));
  // Back in 0.1 mm, truncating: 1239 label units are 123.
  TRect back(0, 0, 1239, 1239);
  EXPECT_TRUE(view.EvOcViewSetSiteRect(back));
  EXPECT_EQ(back, TRect(0, 0, 123, 123));
  TRect empty;
  EXPECT_TRUE(view.EvOcViewSetSiteRect(empty));
  EXPECT_EQ(empty, TRect());
}

// The frame's bars are offered every command first: they show what reached the view.
class OfferedCommands : public QuietMainFrame {
public:
  bool OfferCommand(int id) override {
    offered.push_back(id);
    return false;
  }
  std::vector<int> offered;
};

TEST_F(ViewDrag, TheLabelFormatArrivingByPasteIsPastedByThePasteCommand) {
  voraView& view = *source->view;
  ASSERT_TRUE(view.EvCommand(voraView::CmEditCopyId));
  OfferedCommands frame;
  InstallMainFrame(&frame);
  EXPECT_FALSE(view.EvOcViewPasteObject({0, voraView::kInitHandle, QString::fromLatin1(TLabel::kClipboardFormat)}));
  // Posted: the command runs when the event loop turns.
  EXPECT_TRUE(frame.offered.empty());
  EXPECT_EQ(source->label().GetObjects().size(), 1u);
  QApplication::processEvents();
  InstallMainFrame(nullptr);
  EXPECT_EQ(frame.offered, std::vector<int>{voraView::CmEditPasteId});
  EXPECT_EQ(source->label().GetObjects().size(), 2u);
  // Another format of a handle makes no part.
  EXPECT_FALSE(view.EvOcViewPasteObject({0, voraView::kInitHandle, QStringLiteral("Rich Text Format")}));
  QApplication::processEvents();
  EXPECT_EQ(source->label().GetObjects().size(), 2u);
}

}  // namespace
