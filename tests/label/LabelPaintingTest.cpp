// The label page painted into an image: which layers show for which device, in which order, and
// which objects each layer draws.

#include "core/TDeskTop.h"
#include "objects/TOleObject.h"
#include "objects/TRectangle.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "printing/TProduction.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"

#include <QImage>

#include <functional>
#include <optional>

namespace {

// A 10 x 8 mm label painted on a 254-dpi screen: one pixel is ten label units.
class LabelPainting : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    label.GetScreenXY().SetupRes(254, 254);
    label.SetSize(1000, 800);
    // The printer draws at the screen's scale too.
    label.SetRes(254, 254);
  }
  void TearDown() override {
    DeskTop.bPrintInvalidElements = savedPrintInvalid;
    DeskTop.bShowPhantomElements = savedShowPhantoms;
    DeskTop.bGuidelinesVisible = savedGuidelines;
    ObjectFixture::TearDown();
  }

  // A solid black box with edges of a pixel.
  TRectangle* box(const TLRect& rect) {
    TRectangle* shape = addShape(rect);
    shape->FillStyle = TRectangle::kSolidFill;
    shape->ThicknessX = shape->ThicknessY = 10;  // a pixel
    return shape;
  }

  // The label painted whole under the current transform on a white image.
  QImage paint(const std::function<void(TDC&, const TRect&)>& layers = {}) {
    TBitmap bitmap(kSize, kSize, 32);
    TMemoryDC dc(bitmap, 254, 254);
    dc.FillRect(TRect(0, 0, kSize, kSize), TBrush(TColor::White));
    const TRect all(0, 0, kSize, kSize);
    if (layers)
      layers(dc, all);
    else
      label.Paint(dc, all);
    return dc.RasterImage()->copy();
  }
  QImage paintObjects() {
    return paint([&](TDC& dc, const TRect& all) { label.PaintAllObjects(dc, label.GetCurrentXY().DPtoLP(all)); });
  }

  // The pixel where a label point is drawn under the current transform.
  QColor at(const QImage& image, const TLPoint& point) const {
    const TPoint device = label.GetCurrentXY().LPtoDP(point);
    const TSize scroll = label.GetScrollerSize();
    return image.pixelColor(device.x - scroll.cx, device.y - scroll.cy);
  }
  static bool Holds(const QImage& image, const QColor& color) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == color)
          return true;
    return false;
  }
  // Something is drawn within the label rectangle, under the current transform.
  bool MarkedWithin(const QImage& image, const TLRect& rect) const {
    const TRect device = label.GetCurrentXY().LPtoDP(rect);
    const TSize scroll = label.GetScrollerSize();
    const QImage part = image.copy(device.left - scroll.cx, device.top - scroll.cy, device.Width(), device.Height());
    for (int y = 0; y < part.height(); ++y)
      for (int x = 0; x < part.width(); ++x)
        if (part.pixelColor(x, y) != QColor(Qt::white))
          return true;
    return false;
  }

  static constexpr int kSize = 150;
  static inline const QColor kBlue{0, 0, 255};
  static inline const QColor kRed{255, 0, 0};
  static inline const QColor kGrey{128, 128, 128};
  const bool savedPrintInvalid = DeskTop.bPrintInvalidElements;
  const bool savedShowPhantoms = DeskTop.bShowPhantomElements;
  const bool savedGuidelines = DeskTop.bGuidelinesVisible;
};

TEST_F(LabelPainting, LayersFollowOneAnother) {
  box(TLRect(100, 100, 500, 500));
  addShape(TLRect(300, 100, 700, 500), false, true)->Update();  // an inverse area over half of it
  label.GetSettings().GuideLines.push_back(TGuideLine{TLPoint(200, 0), {}, false});
  DeskTop.bGuidelinesVisible = true;
  const QImage image = paint();
  EXPECT_EQ(at(image, TLPoint(250, 300)), QColor(Qt::black)) << "the box";
  EXPECT_EQ(at(image, TLPoint(400, 300)), QColor(Qt::white)) << "the inverse area inverts the box under it";
  EXPECT_EQ(at(image, TLPoint(600, 300)), QColor(Qt::black)) << "and the white beside it";
  EXPECT_EQ(at(image, TLPoint(200, 300)), kGrey) << "the guide line over the box";
  EXPECT_EQ(at(image, TLPoint(200, 700)), kGrey);
}

TEST_F(LabelPainting, ABadPrinterPaintsNothing) {
  box(TLRect(100, 100, 500, 500));
  label.SetBadPrinter();
  EXPECT_FALSE(Holds(paint(), QColor(Qt::black)));
}

TEST_F(LabelPainting, StocksAndMarginModeShowNoObjects) {
  box(TLRect(100, 100, 500, 500));
  label.SetMarginMode(true);
  EXPECT_EQ(at(paint(), TLPoint(300, 300)), QColor(Qt::white));
  // The printer draws the objects all the same.
  label.SetCurrentXY(label.GetPrinterXY());
  EXPECT_EQ(at(paint(), TLPoint(300, 300)), QColor(Qt::black));
  label.SetCurrentXY(label.GetScreenXY());
}

// --- Draw modes and the clipboard copy ------------------------------------------------------------

struct ModeCase {
  const char* name;
  const char* driverDrawMode;  // none: no maker's driver
  bool copying;
  // Where two boxes overlap, and the unselected box alone.
  QColor overlap;
  QColor unselected;
};

class DrawModes : public LabelPainting, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(DrawModes, DecideHowAndWhichObjectsAreDrawn) {
  std::optional<LabelPrinter> printer;
  if (GetParam().driverDrawMode) {
    printer.emplace(QMap<QString, QString>{{QStringLiteral("Capabilities/DrawMode"), GetParam().driverDrawMode}});
    printer->bind(label);
    label.SetCurrentXY(label.GetScreenXY());
    ASSERT_EQ(label.GetSupervisor().GetDrawMode(), 1);
  }
  TRectangle* selected = box(TLRect(100, 100, 500, 500));
  box(TLRect(300, 300, 700, 700));
  label.Select(selected, true);
  label.SetCopying(GetParam().copying);
  const QImage image = paintObjects();
  EXPECT_EQ(at(image, TLPoint(250, 250)), QColor(Qt::black)) << "the selected box";
  EXPECT_EQ(at(image, TLPoint(400, 400)), GetParam().overlap);
  EXPECT_EQ(at(image, TLPoint(600, 600)), GetParam().unselected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawModes,
    ::testing::Values(
        // In z-order, copying: the later box covers the earlier.
        ModeCase{"ZOrder", nullptr, false, QColor(Qt::black), QColor(Qt::black)},
        // Draw mode 1 draws shapes inverting what lies under them.
        ModeCase{"Inverting", "1 1", false, QColor(Qt::white), QColor(Qt::black)},
        // A copy for the clipboard holds the selection only, in either mode.
        ModeCase{"ZOrderCopy", nullptr, true, QColor(Qt::black), QColor(Qt::white)},
        ModeCase{"InvertingCopy", "1 1", true, QColor(Qt::black), QColor(Qt::white)}),
    [](const auto& info) { return info.param.name; });

// --- Status of the objects -------------------------------------------------------------------------

struct StatusCase {
  const char* name;
  int status;
  bool printing;
  bool run;
  bool preview;
  bool printInvalid;
  bool showPhantoms;
  bool drawn;
};

class StatusRules : public LabelPainting, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusRules, DecideWhetherAnObjectIsDrawn) {
  const StatusCase& c = GetParam();
  box(TLRect(100, 100, 900, 700))->Status = c.status;
  DeskTop.bPrintInvalidElements = c.printInvalid;
  DeskTop.bShowPhantomElements = c.showPhantoms;
  label.SetPreviewFlag(c.preview);
  TProdInfo job;
  std::optional<TProduction> run;
  if (c.run)
    run.emplace(label, PrintInteractive, job, 1);
  if (c.printing)
    label.SetCurrentXY(label.GetPrinterXY());
  const QImage image = paintObjects();
  // The design shows objects in error in a colour of their own.
  EXPECT_EQ(at(image, TLPoint(500, 400)) != QColor(Qt::white), c.drawn);
  label.SetCurrentXY(label.GetScreenXY());
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusRules,
    ::testing::Values(
        StatusCase{"ValidPrints", 0, true, true, false, false, false, true},
        // The design shows objects in error; printing only when the preferences ask for it.
        StatusCase{"InvalidShowsInTheDesign", 1, false, false, false, false, false, true},
        StatusCase{"InvalidIsNotPrinted", 1, true, true, false, false, false, false},
        StatusCase{"InvalidPrintsWhenAsked", 1, true, true, false, true, false, true},
        StatusCase{"InvalidStaysOutOfPreviews", 1, false, false, true, false, false, false},
        StatusCase{"InvalidStaysOffTheScreenDuringARun", 1, false, true, false, false, false, false},
        // Phantom elements show in previews only when asked for.
        StatusCase{"PhantomInAPreviewWhenAsked", 2, false, false, true, false, true, true},
        StatusCase{"PhantomNotInAPreview", 2, false, false, true, false, false, false},
        StatusCase{"PhantomIsNotPrinted", 2, true, true, false, false, true, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(LabelPainting, ObjectsOfAnotherPartOrSideOrBeingDraggedAreLeftToTheirLayers) {
  box(TLRect(100, 100, 300, 300))->Side = 1;
  box(TLRect(400, 100, 600, 300))->PageNumber = 2;
  TRectangle* moving = box(TLRect(700, 100, 900, 300));
  label.Select(moving, true);
  moving->SelState = TObject::Moving;
  QImage image = paintObjects();
  EXPECT_FALSE(Holds(image, QColor(Qt::black)));
  image = paint([&](TDC& dc, const TRect& all) { label.PaintMovingObjects(dc, label.GetCurrentXY().DPtoLP(all)); });
  EXPECT_TRUE(MarkedWithin(image, TLRect(700, 100, 900, 300))) << "the dragged object has its own layer";
  EXPECT_EQ(at(image, TLPoint(800, 200)), QColor(Qt::white)) << "a dragged box shows its outline only";
  EXPECT_EQ(at(image, TLPoint(200, 200)), QColor(Qt::white));
}

TEST_F(LabelPainting, ADraggedObjectShowsItsDragBitmapUnderIt) {
  TRectangle* moving = box(TLRect(700, 100, 900, 300));
  label.Select(moving, true);
  moving->SelState = TObject::Moving;
  // A drag bitmap of half the object's width, black on the left and white on the right, stretched over it.
  moving->ObjectBitmap = TBitmap(10, 20, 32);
  {
    TMemoryDC bitmapDC(moving->ObjectBitmap, 254, 254);
    bitmapDC.FillRect(TRect(0, 0, 5, 20), TBrush(TColor::Black));
    bitmapDC.FillRect(TRect(5, 0, 10, 20), TBrush(TColor::White));
  }
  const QImage image =
      paint([&](TDC& dc, const TRect& all) { label.PaintMovingObjects(dc, label.GetCurrentXY().DPtoLP(all)); });
  EXPECT_EQ(at(image, TLPoint(750, 200)), QColor(Qt::black));
  EXPECT_EQ(at(image, TLPoint(850, 200)), QColor(Qt::white));
}

TEST_F(LabelPainting, OleObjectsOfNoSizeAreDrawnWhereverTheClipIs) {
  auto* ole = new TOleObject(&label, label.IncObjectCount());
  label.AttachObject(ole);
  const TRect corner(0, 0, 5, 5);
  TBitmap bitmap(10, 10, 32);
  TMemoryDC dc(bitmap, 254, 254);
  ole->Rect = TLRect(900, 700, 900, 700);
  label.PaintAllObjects(dc, label.GetCurrentXY().DPtoLP(corner));
  EXPECT_TRUE(ole->bEmptyPart) << "shown, and found to have nothing to show";
  // One whose part went away leaves the label at the next paint.
  ole->bDeleteMark = true;
  paint();
  EXPECT_TRUE(label.GetObjects().empty());
}

// --- Background picture ----------------------------------------------------------------------------

struct BackgroundCase {
  const char* name;
  std::function<void(TLabelSettings&)> arrange;
  bool drawn;
};

class BackgroundPicture : public LabelPainting, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundPicture, ShowsOnTheFrontOfTheMainPartOnly) {
  auto picture = std::make_unique<TRectangle>(&label, 9876, 0, 0, 1000, 800, false, false, false);
  picture->FillStyle = TRectangle::kSolidFill;
  label.SetBgPictureObject(std::move(picture));
  label.SetBgPicture(true);
  GetParam().arrange(label.GetSettings());
  EXPECT_EQ(at(paint(), TLPoint(500, 400)), GetParam().drawn ? QColor(Qt::black) : QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackgroundPicture,
    ::testing::Values(BackgroundCase{"Front", [](TLabelSettings&) {}, true},
                      BackgroundCase{"BackSide", [](TLabelSettings& s) { s.bDoubleSided = true, s.CurrentSide = 1; }, false},
                      BackgroundCase{"HeaderPart", [](TLabelSettings& s) { s.bHeaderLabel = true, s.CurrentPart = 2; }, false},
                      BackgroundCase{"TailPart", [](TLabelSettings& s) { s.bTailLabel = true, s.CurrentPart = 3; }, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(LabelPainting, TheBackgroundPictureIsPrintedOnlyWhenAsked) {
  auto picture = std::make_unique<TRectangle>(&label, 9876, 0, 0, 1000, 800, false, false, false);
  picture->FillStyle = TRectangle::kSolidFill;
  label.SetBgPictureObject(std::move(picture));
  label.SetBgPicture(true);
  label.SetCurrentXY(label.GetPrinterXY());
  EXPECT_EQ(at(paint(), TLPoint(500, 400)), QColor(Qt::white));
  label.SetPrintBgPicture(true);
  EXPECT_EQ(at(paint(), TLPoint(500, 400)), QColor(Qt::black));
  label.SetCurrentXY(label.GetScreenXY());
}

// --- Multiband and guide lines ---------------------------------------------------------------------

// Two bands across a 10 mm label on a page whose non-printing margin is 1 mm.
class Multiband : public LabelPainting {
protected:
  void SetUp() override {
    LabelPainting::SetUp();
    TLabelSettings& s = label.GetSettings();
    s.bMultiband = true, s.nBands = 2;
    s.PhysPageSizeX = 1200, s.PageSizeX = 1000, s.PageOffsetX = 100;
  }
};

TEST_F(Multiband, BandEdgesAreBlueAndPrintableLimitsRed) {
  const QImage image = paint();
  // Band width 5 mm: the edge at 5 mm, the limits 1 mm to either side of it.
  EXPECT_EQ(at(image, TLPoint(500, 400)), kBlue);
  EXPECT_EQ(at(image, TLPoint(400, 400)), kRed);
  EXPECT_EQ(at(image, TLPoint(600, 400)), kRed);
}

TEST_F(Multiband, AnOverlapAsWideAsTheMarginLeavesOutTheLimits) {
  label.GetSettings().Overlap = 100;
  const QImage image = paint();
  // Band width 5.5 mm: one band ends at 5.5 mm, the next begins 1 mm before it.
  EXPECT_EQ(at(image, TLPoint(550, 400)), kBlue);
  EXPECT_EQ(at(image, TLPoint(450, 400)), kBlue);
  EXPECT_FALSE(Holds(image, kRed));
}

TEST_F(Multiband, LinesAreNotPrinted) {
  label.GetSettings().GuideLines.push_back(TGuideLine{TLPoint(0, 200), {}, true});
  label.SetCurrentXY(label.GetPrinterXY());
  const QImage image = paint();
  label.SetCurrentXY(label.GetScreenXY());
  EXPECT_FALSE(Holds(image, kBlue));
  EXPECT_FALSE(Holds(image, kGrey));
}

struct GuidePaintCase {
  const char* name;
  std::function<void(TLabel&)> arrange;
  bool shown;
};

class GuideLines : public LabelPainting, public ::testing::WithParamInterface<GuidePaintCase> {};

TEST_P(GuideLines, AreGreyLinesAcrossTheView) {
  label.GetSettings().GuideLines.push_back(TGuideLine{TLPoint(0, 300), {}, true});
  DeskTop.bGuidelinesVisible = true;
  GetParam().arrange(label);
  const QImage image = paint();
  EXPECT_EQ(image.pixelColor(kSize - 1, 30) == kGrey, GetParam().shown);
  EXPECT_EQ(image.pixelColor(0, 30) == kGrey, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GuideLines,
    ::testing::Values(GuidePaintCase{"Shown", [](TLabel&) {}, true},
                      GuidePaintCase{"Hidden", [](TLabel&) { DeskTop.bGuidelinesVisible = false; }, false},
                      GuidePaintCase{"NotInAPreview", [](TLabel& l) { l.SetPreviewFlag(true); }, false},
                      GuidePaintCase{"NotInASingleLabelPreview", [](TLabel& l) { l.SetSingleLabelPreview(true); }, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
