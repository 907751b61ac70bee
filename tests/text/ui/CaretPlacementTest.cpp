// The in-place editor's caret in the label's window: placed by the corner its rotation gives at
// the text's first caret position, slanted with a free angle, and gone while the window has no
// focus.

#include "support/ScrollingWindow.h"
#include "support/TextFixture.h"

#include "platform/ui/CaretWidget.h"
#include "platform/ui/WidgetEditWindow.h"
#include "text/TOnScreenEdit.h"

#include <QScrollBar>
#include <QWidget>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

struct RotationCase {
  const char* name;
  bool freeAngle;
  int rotation;
  int corner;
};

class CaretPlacement : public TextFixture, public ::testing::WithParamInterface<RotationCase> {
protected:
  void SetUp() override {
    TextFixture::SetUp();
    window.resize(800, 600);
    InstallWidgetEditWindows();
    label.SetParent(window.winId());
    label.GetScreenXY().SetupRes(96, 96);
  }
  void TearDown() override {
    editor.reset();
    SetEditWindowFinder({});
    TextFixture::TearDown();
  }

  CaretWidget* caret() { return WidgetEditWindow::Of(window).Caret(); }

  QWidget window;
  std::unique_ptr<TOnScreenEdit> editor;
};

// The text's first caret position, a corner of its box, as a label point.
TLPoint StartCorner(const TText& text, const RotationCase& c) {
  const TLRect& r = text.GetRect();
  if (c.freeAngle)
    return TLPoint(r.left, r.top + static_cast<int32_t>(text.TextSize.cx * std::sin(c.rotation * std::numbers::pi / 180)));
  switch (c.corner) {
  case 1: return TLPoint(r.left, r.bottom - 1);
  case 2: return TLPoint(r.right - 1, r.bottom - 1);
  case 3: return TLPoint(r.right - 1, r.top);
  default: return TLPoint(r.left, r.top);
  }
}

TEST_P(CaretPlacement, TheCaretsCornerLiesOnTheCaretPoint) {
  const RotationCase& c = GetParam();
  TText* text = addText(TVoraContents("abc"));
  if (c.freeAngle)
    text->RotateFlag = TObject::kFreeAngle;
  text->Rotation = c.rotation;
  layOut(*text);
  editor = std::make_unique<TOnScreenEdit>(&label, text, oseDesign, false);
  ASSERT_NE(caret(), nullptr);
  EXPECT_TRUE(caret()->isVisibleTo(&window));

  long x = 0, y = 0;
  int corner = -1;
  editor->ComputeCharPos(x, y, corner);
  EXPECT_EQ(corner, c.corner);
  EXPECT_EQ(TLPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)), StartCorner(*text, c));
  const TPoint point = label.GetScreenXY().LPtoDP(TLPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)));
  const QRect box = caret()->geometry();
  const QPoint corners[] = {box.topLeft(), QPoint(box.left(), box.top() + box.height()),
                            QPoint(box.left() + box.width(), box.top() + box.height()),
                            QPoint(box.left() + box.width(), box.top())};
  EXPECT_EQ(corners[c.corner], QPoint(point.x, point.y));

  editor->KillFocus();
  EXPECT_EQ(caret(), nullptr) << "no caret without the focus";
  editor->SetFocus();
  ASSERT_NE(caret(), nullptr);
  EXPECT_TRUE(caret()->isVisibleTo(&window));
}

INSTANTIATE_TEST_SUITE_P(Rotations, CaretPlacement,
                         ::testing::Values(RotationCase{"Upright", false, 0, 0}, RotationCase{"QuarterTurn", false, 1, 1},
                                           RotationCase{"HalfTurn", false, 2, 2},
                                           RotationCase{"ThreeQuarters", false, 3, 3},
                                           RotationCase{"ThirtyDegrees", true, 30, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The caret leans with the text: its line runs from the top left towards the bottom right.
TEST_F(CaretPlacement, LeansWithAFreeAngle) {
  TText* text = addText(TVoraContents("abc"));
  text->RotateFlag = TObject::kFreeAngle;
  text->Rotation = 30;
  layOut(*text);
  editor = std::make_unique<TOnScreenEdit>(&label, text, oseDesign, false);
  const QImage picture = editor->GetCaretBitmap()->ToImage();
  ASSERT_GT(picture.width(), 4);
  EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(picture.width() - 3, picture.height() - 3), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(picture.width() - 1, 0), QColor(Qt::black));
  EXPECT_EQ(picture.pixelColor(0, picture.height() - 1), QColor(Qt::black));
}

// A caret beyond the window's bottom right scrolls the view towards it, by at least a line and at
// most a page on each axis.
TEST_F(CaretPlacement, ACaretOutsideTheWindowScrollsTheView) {
  ScrollingWindow scrolling;
  label.SetParent(scrolling.viewport().winId());
  TText* text = addText(TVoraContents("far"));
  layOut(*text);
  text->Rect = TLRect(60000, 60000, 60000 + text->W(), 60000 + text->H());
  editor = std::make_unique<TOnScreenEdit>(&label, text, oseDesign, false);
  for (QScrollBar* bar : {scrolling.area.horizontalScrollBar(), scrolling.area.verticalScrollBar()}) {
    EXPECT_GE(bar->value(), bar->singleStep());
    EXPECT_LE(bar->value(), bar->pageStep());
  }
}

}  // namespace
