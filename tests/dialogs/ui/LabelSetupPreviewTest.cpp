// The label set-up's preview widgets on grabbed pixels: the layout picture (TPrinterLayout), the
// page outline (TLabelPreview), the buttons of LabelButtons and the transparent drawing of
// SetupPictures.

#include "dialogs/LabelSetupIds.h"
#include "dialogs/ui/LabelButtons.h"
#include "dialogs/ui/SetupPictures.h"
#include "dialogs/ui/TLabelPreview.h"
#include "dialogs/ui/TPrinterLayout.h"
#include "label/TLabel.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// One row of the table: the arguments of GetLayoutNum and the picture number it must give.
// nullLayout is the driver's origin, 0 or 1, or -1 where the driver has no such parameter. The
// name ends up in the test's name, so it must be unique and made of letters and digits.
struct LayoutCase {
  const char* name;
  bool landscape;
  int rotated;
  int nullLayout;
  int picture;
};

class LayoutPicture : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutPicture, FollowsOrientationRotationAndOrigin) {
  const LayoutCase& c = GetParam();
  EXPECT_EQ(TPrinterLayout::GetLayoutNum(c.landscape, c.rotated, c.nullLayout), c.picture);
}

// Landscape picks picture 0 or 1, and 2 is added when origin and rotation differ. LandscapeRotated
// has rotation 1 and origin 0, so 1 + 2 = 3; PortraitOriginOneRotated has both at 1, so it stays
// 0.
INSTANTIATE_TEST_SUITE_P(
    Pictures, LayoutPicture,
    testing::Values(LayoutCase{"Portrait", false, 0, 0, 0}, LayoutCase{"Landscape", true, 0, 0, 1},
                    // An origin of 1 turns the picture; the rotation turns it back.
                    LayoutCase{"PortraitOriginOne", false, 0, 1, 2}, LayoutCase{"PortraitOriginOneRotated", false, 1, 1, 0},
                    LayoutCase{"LandscapeOriginOne", true, 0, 1, 3}, LayoutCase{"LandscapeRotated", true, 1, 0, 3},
                    // A driver without the origin parameter never turns it.
                    LayoutCase{"NoOriginRotated", false, 1, -1, 0}, LayoutCase{"NoOriginLandscapeRotated", true, 1, -1, 1}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A widget painted on black, grabbed.
QImage Grab(QWidget& widget, QSize size) {
  // The widget is never shown, so no layout or window gives it a size; it has to be set before the
  // grab.
  widget.resize(size);
  QPalette palette = widget.palette();
  // Window and Button are both black because buttons take their background from the Button role.
  // With the background filled, a pixel the widget leaves alone comes out black.
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::Button, Qt::black);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
  // RGB32 makes the pixels opaque, so they can be compared directly with qRgb values.
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(LayoutPictureWidget, DrawsTheChosenPictureCentredAndTransparent) {
  TPrinterLayout layout(nullptr, labelsetup::kFirstLayoutBitmap);
  layout.SetNullLayout(1);
  // Portrait without rotation at origin 1 is the PortraitOriginOne row, hence picture 2.
  layout.SetLayout(0, false);
  const QImage shown = Grab(layout, QSize(64, 64));
  EXPECT_EQ(layout.ShownPicture(), 2);
  const QImage picture = ModulePicture(labelsetup::kFirstLayoutBitmap + 2);
  ASSERT_FALSE(picture.isNull());
  const QPoint origin((64 - picture.width()) / 2, (64 - picture.height()) / 2);
  int compared = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      // The colour at (1, 1) is the picture's transparent one: wherever it occurs, the black
      // background must show through.
      const QRgb want = picture.pixel(x, y) == picture.pixel(1, 1) ? qRgb(0, 0, 0) : picture.pixel(x, y);
      ASSERT_EQ(shown.pixel(origin + QPoint(x, y)), want) << x << "," << y;
      ++compared;
    }
  EXPECT_EQ(compared, picture.width() * picture.height());
}

TEST(PageOutline, LiesOrStandsWithThePage) {
  TLabelPreview outline(nullptr, nullptr);
  // Twice as wide as high, so the outline lies until SetOrientation(true) exchanges the sides.
  outline.DimChanged(QSize(10000, 5000));
  QImage shown = Grab(outline, QSize(120, 120));
  // Lying: the top edge at a sixth of the height, nothing at a sixth of the width.
  EXPECT_EQ(shown.pixel(60, 20), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(20, 60), qRgb(0, 0, 0));
  outline.SetOrientation(true);
  EXPECT_EQ(outline.ShownSize(), QSize(5000, 10000));
  // A grab is a snapshot, so the turned outline needs a new one; the two sampled points then
  // change roles.
  shown = Grab(outline, QSize(120, 120));
  EXPECT_EQ(shown.pixel(20, 60), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(60, 20), qRgb(0, 0, 0));
}

TEST(LabelButton, StretchesThePictureOverTheButton) {
  TLabelButton button(nullptr);
  QImage picture(100, 100, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  // The temporary painter ends with this statement, before the picture is handed to the button.
  QPainter(&picture).fillRect(0, 0, 50, 25, Qt::red);
  // Only the 50 x 25 part is to be stretched, by 1.6 to 80 x 40. Were the whole picture used, the
  // corner (79, 39) would be blue.
  button.SetMemDC(picture, QSize(50, 25));
  const QImage shown = Grab(button, QSize(80, 40));
  // Only the red part is shown, over the whole button.
  for (const QPoint at : {QPoint(0, 0), QPoint(79, 39), QPoint(40, 20)})
    EXPECT_EQ(shown.pixel(at), qRgb(255, 0, 0)) << at.x() << "," << at.y();
}

TEST(StoredPreviewButton, EmptyWithoutALabelAndBlackAroundAPreview) {
  TLabelPreviewButton empty(nullptr, nullptr);
  const QImage none = Grab(empty, QSize(60, 60));
  for (const QPoint at : {QPoint(0, 0), QPoint(30, 30), QPoint(59, 59)})
    EXPECT_EQ(none.pixel(at), qRgb(0, 0, 0));

  TLabel label;
  // Page, physical page and label share one size, in hundredths of a millimetre: 100 x 50 mm.
  label.GetSettings().PageSizeX = label.GetSettings().PhysPageSizeX = label.GetSettings().LabelSizeX = 10000;
  label.GetSettings().PageSizeY = label.GetSettings().PhysPageSizeY = label.GetSettings().LabelSizeY = 5000;
  TLabelPreviewButton button(nullptr, &label);
  const QImage shown = Grab(button, QSize(60, 60));
  // Counting pixels that are not black shows that a preview is drawn without fixing its exact
  // look.
  int lit = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      lit += shown.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0;
  EXPECT_GT(lit, 0);
}

TEST(IconButton, DrawsTheProgramIcon) {
  TLabelIconButton button(nullptr);
  const QImage shown = Grab(button, QSize(40, 40));
  const QImage icon = ModulePicture(labelsetup::kProgramIcon).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(icon.isNull());
  // Button and icon are read at the same coordinates, so the icon must be drawn unscaled from the
  // top left corner.
  for (const QPoint at : {QPoint(4, 6), QPoint(10, 10), QPoint(8, 22)})
    EXPECT_EQ(shown.pixel(at), icon.pixel(at));
}

TEST(TransparentDrawing, LeavesTheKeyColourOut) {
  QImage source(4, 4, QImage::Format_RGB32);
  source.fill(Qt::blue);
  source.setPixel(1, 1, qRgb(255, 0, 255));
  // A second key pixel, away from the one the colour is read from, shows that the whole source is
  // keyed.
  source.setPixel(2, 3, qRgb(255, 0, 255));
  QImage target(6, 6, QImage::Format_RGB32);
  target.fill(Qt::green);
  {
    // The painter lives in its own block so that it has finished before the target's pixels are
    // read.
    QPainter painter(&target);
    TransparentBlt(painter, 1, 1, 4, 4, source, 0, 0, source.pixelColor(1, 1));
  }
  // Source pixels land one to the right and one down: the key pixels (1, 1) and (2, 3) fall on (2,
  // 2) and (3, 4), which keep the green.
  EXPECT_EQ(target.pixel(2, 2), qRgb(0, 255, 0));
  EXPECT_EQ(target.pixel(3, 4), qRgb(0, 255, 0));
  EXPECT_EQ(target.pixel(1, 1), qRgb(0, 0, 255));
  EXPECT_EQ(target.pixel(4, 4), qRgb(0, 0, 255));
  // The drawing covers 1 to 4 on both axes, so the outer corners stay untouched.
  EXPECT_EQ(target.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(target.pixel(5, 5), qRgb(0, 255, 0));
}

}  // namespace
