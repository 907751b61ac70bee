// The colour controls (ColorControls: TColorComboBox, TCustomColorDialog, TSetColorsDialog on
// TColorButton) and the flat toolbar pieces (FlatControlBar: TVControlBar, TFlatButtonGadget,
// TFlatSeparatorGadget) on Qt's offscreen platform: swatches, edges and images checked on grabbed
// pixels, the choices written back only on OK.
#include "dialogs/ui/ColorControls.h"
#include "dialogs/ui/FlatControlBar.h"

#include "core/ResourceModule.h"
#include "outside/common/ui/TColorButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the colour dialogs and flat gadgets without a user, by calling a delegate, clicking
// buttons and sending hover events, then reading single pixels back. The dialogs take the caller's
// index or colour table and change it in accept, so the tests look at those variables afterwards.
// The colour picker is replaced by a function set on TSetColorsDialog. The gadget tests need
// neither the language module nor the table and run without the fixture.
class ColorControls : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL"))); }
  void TearDown() override {
    // The chooser is shared by all TSetColorsDialog objects and captures a test's local variables
    // by reference, so it must not outlive the test.
    TSetColorsDialog::SetChooser({});
    FreeResourceModule();
  }
  // TCustomColorDialog is given the first three entries through its count. TSetColorsDialog works
  // on entries 7 to 9, its button n standing for entry 7 + n.
  TColor table[10] = {TColor(255, 0, 0), TColor(0, 128, 0), TColor(0, 0, 255), {}, {}, {}, {},
                      TColor(10, 20, 30), TColor(40, 50, 60), TColor(70, 80, 90)};
};

TEST_F(ColorControls, ASelectedSwatchKeepsItsColourInsideAWindowColouredFrame) {
  int index = 1;
  TCustomColorDialog dialog(nullptr, index, 3, table);
  EXPECT_EQ(dialog.windowTitle(), ResourceText(TCustomColorDialog::kCaptionText));
  EXPECT_EQ(dialog.Combo()->currentIndex(), 1);
  EXPECT_EQ(dialog.Combo()->itemText(2), QStringLiteral("2"));
  QImage item(20, 12, QImage::Format_RGB32);
  QPainter painter(&item);
  QStyleOptionViewItem option;
  option.rect = item.rect();
  option.state |= QStyle::State_Selected;
  option.palette = dialog.Combo()->palette();
  // Row 2 is blue in the table. The delegate paints straight into the image, so no list has to be
  // opened: pixel (10, 6) lies in the swatch and (0, 0) in the frame.
  dialog.Combo()->itemDelegate()->paint(&painter, option, dialog.Combo()->model()->index(2, 0));
  painter.end();
  EXPECT_EQ(QColor(item.pixel(10, 6)), QColor(0, 0, 255));
  EXPECT_EQ(QColor(item.pixel(0, 0)), option.palette.color(QPalette::Base));
  // OK stores the selection.
  dialog.Combo()->setCurrentIndex(0);
  dialog.accept();
  EXPECT_EQ(index, 0);
}

// The index starts at 3 so that the -1 can only come from accept; an empty combo box has no
// current item.
TEST_F(ColorControls, AnEmptyTableStoresMinusOne) {
  int index = 3;
  TCustomColorDialog dialog(nullptr, index, 0, table);
  EXPECT_EQ(dialog.Combo()->count(), 0);
  dialog.accept();
  EXPECT_EQ(index, -1);
}

TEST_F(ColorControls, SetColorsWritesEntriesSevenToNineOnlyOnOk) {
  std::vector<TColor> offered;
  // Stands in for the user's pick: it notes the colour it was offered, replaces it and returns
  // true for OK.
  TSetColorsDialog::SetChooser([&](QWidget*, TColor& color) {
    offered.push_back(color);
    color = TColor(200, 100, 0);
    return true;
  });
  {
    // The button takes the new colour at once, but reject leaves table[8] as it was.
    TSetColorsDialog dialog(nullptr, table);
    dialog.show();
    QTest::mouseClick(dialog.Button(1), Qt::LeftButton);
    EXPECT_EQ(offered, std::vector<TColor>{TColor(40, 50, 60)});
    EXPECT_EQ(dialog.Button(1)->GetColor(), TColor(200, 100, 0));
    const QImage face = dialog.Button(1)->grab().toImage();
    EXPECT_EQ(QColor(face.pixel(face.rect().center())), QColor(200, 100, 0));
    dialog.reject();
  }
  EXPECT_EQ(table[8], TColor(40, 50, 60));
  // A new dialog starts from the unchanged table. Only its button 2 is clicked, so accept must
  // change entry 9 and leave entry 7 alone.
  TSetColorsDialog dialog(nullptr, table);
  QTest::mouseClick(dialog.Button(2), Qt::LeftButton);
  dialog.accept();
  EXPECT_EQ(table[7], TColor(10, 20, 30));
  EXPECT_EQ(table[9], TColor(200, 100, 0));
}

// Four 8 x 8 images: hovered, normal, and the same two of the second state.
QPixmap Glyph() {
  QPixmap glyph(32, 8);
  QPainter painter(&glyph);
  // From the left: first state hovered and normal, then second state hovered and normal. The
  // colours differ so that one pixel tells which image was drawn.
  const QColor cels[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  for (int i = 0; i < 4; ++i)
    painter.fillRect(i * 8, 0, 8, 8, cels[i]);
  return glyph;
}

QColor Centre(QWidget& widget) {
  const QImage image = widget.grab().toImage();
  return image.pixel(image.rect().center());
}

// Sends the events directly, so the result does not depend on where the pointer is; sendEvent
// returns after the widget has handled them.
void Hover(QWidget& widget, bool in) {
  if (in) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&widget, &enter);
  } else {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
  }
}

// The button has one state, so it gets only the left 16 pixels, red for hovered and green for
// normal. Its corner pixel shows the edge: the face colour when flat, the highlight when raised.
TEST(FlatGadgets, AHoveredCommandButtonRaisesAndLeavingFlattensIt) {
  TVControlBar bar;
  auto* button = new TFlatButtonGadget(&bar, Glyph().copy(0, 0, 16, 8), 501);
  bar.addWidget(button);
  bar.show();
  const QColor face = button->palette().color(QPalette::Button);
  EXPECT_EQ(Centre(*button), QColor(Qt::green));
  EXPECT_EQ(button->grab().toImage().pixel(0, 0), face.rgb());
  Hover(*button, true);
  EXPECT_EQ(button->BorderStyle(), TFlatButtonGadget::Raised);
  EXPECT_EQ(Centre(*button), QColor(Qt::red));
  EXPECT_EQ(button->grab().toImage().pixel(0, 0), button->palette().color(QPalette::Light).rgb());
  Hover(*button, false);
  EXPECT_EQ(Centre(*button), QColor(Qt::green));
  EXPECT_EQ(button->grab().toImage().pixel(0, 0), face.rgb());
  // The bar's etched edge: shadow along the top, highlight along the bottom.
  const QImage edge = bar.grab().toImage();
  EXPECT_EQ(edge.pixel(edge.width() / 2, 0), bar.palette().color(QPalette::Dark).rgb());
  EXPECT_EQ(edge.pixel(edge.width() / 2, edge.height() - 1), bar.palette().color(QPalette::Light).rgb());
}

// The first click presses the button and sends 601. The second finds it down, moves it to the
// second state and sends 602; the third returns it to the first state and sends 601 again.
TEST(FlatGadgets, ATwoStateExclusiveButtonClickedWhileDownSendsItsSecondCommand) {
  TFlatButtonGadget button(nullptr, Glyph(), 601, TFlatButtonGadget::Exclusive, true, TFlatButtonGadget::Up, true, 602);
  button.resize(button.sizeHint());
  button.show();
  std::vector<int> sent;
  QObject::connect(&button, &TFlatButtonGadget::CommandSent, [&](int command) { sent.push_back(command); });
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_TRUE(button.IsSecond());
  // Without the leave event the hovered blue image could be showing instead of the normal yellow
  // one.
  Hover(button, false);
  EXPECT_EQ(Centre(button), QColor(Qt::yellow));
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(sent, (std::vector<int>{601, 602, 601}));
  EXPECT_FALSE(button.IsSecond());
  EXPECT_EQ(Centre(button), QColor(Qt::green));
}

// The frame height is asked for at run time instead of being written as a number. A height other
// than zero, such as 9, is taken as it is.
TEST(FlatGadgets, ASeparatorOfHeightZeroIsFiveSizingFramesTall) {
  TFlatSeparatorGadget separator(nullptr, 6, 0, 700);
  EXPECT_EQ(separator.height(), 5 * TFlatSeparatorGadget::SizingFrameHeight(separator));
  EXPECT_EQ(separator.width(), 6);
  EXPECT_EQ(TFlatSeparatorGadget(nullptr, 6, 9, 701).height(), 9);
}

}  // namespace
