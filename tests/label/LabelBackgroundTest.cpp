// The page under the objects (paper, labels across, grid, lock sign), read back as pixels, and the
// placing of the background picture.
#include "core/TDeskTop.h"
#include "label/TRFIDTag.h"
#include "objects/ObjectMarks.h"
#include "objects/TGraphics.h"
#include "platform/DeviceCaps.h"
#include "platform/TBitmap.h"
#include "platform/ShippedData.h"
#include "platform/TMemoryDC.h"
#include "platform/TMetaFilePict.h"
#include "support/ObjectFixture.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

// Three 20 x 10 mm labels across a 70 x 14 mm roll, 2 mm apart; 10 label units a pixel, the label's
// top-left at pixel (50, 50).
class LabelBackground : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    label.GetScreenXY().SetupRes(254, 254);
    label.SetRes(254, 254);
    TLabelSettings& s = label.GetSettings();
    label.SetSize(2000, 1000);
    s.GapX = 200;
    s.WebX = 3;
    s.WebY = 1;
    s.RadiusX = s.RadiusY = 0;
    s.LabelOffsetX = s.LabelOffsetY = 0;
    s.PageOffsetX = s.PageOffsetY = 0;
    s.PhysPageSizeX = s.PageSizeX = 7000;
    s.PhysPageSizeY = s.PageSizeY = 1400;
    label.SetOffset(TPoint(50, 50));
    label.SetLabelColor(TColor::White);
  }
  void TearDown() override {
    DeskTop.bGridVisible = savedGrid;
    DeskTop.gridSizeX = savedGridX;
    DeskTop.gridSizeY = savedGridY;
    DeskTop.gridOffsetX = savedOffsetX;
    DeskTop.gridOffsetY = savedOffsetY;
    ObjectFixture::TearDown();
  }
  QImage paint(bool grid = false) {
    QImage image(800, 300, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    TMemoryDC dc(TBitmap::FromImage(image), 254, 254);
    label.PaintBackground(dc, label.GetLabelRect());
    if (grid)
      label.PaintGrid(dc, label.GetLabelRect());
    return dc.GetBitmap().ToImage();
  }
  // A label point on the picture.
  static QPoint at(int x, int y) { return QPoint(50 + x / 10, 50 + y / 10); }
  void setGrid(int32_t size, int32_t offset) {
    DeskTop.bGridVisible = true;
    DeskTop.gridSizeX.Setup(TUnit::Mm, size, 300);
    DeskTop.gridSizeY.Setup(TUnit::Mm, size, 300);
    DeskTop.gridOffsetX.Setup(TUnit::Mm, offset, 300);
    DeskTop.gridOffsetY.Setup(TUnit::Mm, offset, 300);
  }

  const bool savedGrid = DeskTop.bGridVisible;
  const TUnit savedGridX = DeskTop.gridSizeX, savedGridY = DeskTop.gridSizeY;
  const TUnit savedOffsetX = DeskTop.gridOffsetX, savedOffsetY = DeskTop.gridOffsetY;
  static inline const QColor kWhite{255, 255, 255};
};

TEST_F(LabelBackground, TheFirstLabelInTheLabelColourTheOthersInactive) {
  label.SetLabelColor(TColor(255, 0, 255));
  const QImage page = paint();
  EXPECT_EQ(page.pixelColor(at(1000, 500)), QColor(255, 0, 255));
  EXPECT_EQ(page.pixelColor(at(3200, 500)), DeskTop.clrInactive.ToQColor());
  EXPECT_EQ(page.pixelColor(at(5400, 500)), DeskTop.clrInactive.ToQColor());
  EXPECT_EQ(page.pixelColor(at(2100, 500)), DeskTop.clrMedia.ToQColor()) << "the gap shows the paper";
  EXPECT_EQ(page.pixelColor(at(6900, 1300)), DeskTop.clrMedia.ToQColor());
  EXPECT_EQ(page.pixelColor(at(7050, 1450)), QColor(Qt::black)) << "the shadow, 1 mm off the paper";

  label.SetSingleLabelPreview(true);
  const QImage single = paint();
  EXPECT_EQ(single.pixelColor(at(1000, 500)), QColor(255, 0, 255));
  EXPECT_EQ(single.pixelColor(at(3200, 500)), QColor(Qt::darkGray)) << "neither paper nor other labels";
  EXPECT_EQ(single.pixelColor(at(7050, 1450)), QColor(Qt::darkGray));
}

// The page stage of the print simulation draws every label in the label colour, up to the limit.
TEST_F(LabelBackground, TheSimulationShowsAsManyLabelsAsItsLimit) {
  label.SetViewMode(1);
  label.SetSimulationLimit(2);
  const QImage page = paint();
  EXPECT_EQ(page.pixelColor(at(1000, 500)), kWhite);
  EXPECT_EQ(page.pixelColor(at(3200, 500)), kWhite);
  EXPECT_EQ(page.pixelColor(at(5400, 500)), DeskTop.clrMedia.ToQColor());
}

// A device that keeps the box of every figure filled or stroked on it, to count what was drawn.
class FigureBoxes : public QPaintDevice {
public:
  static constexpr QSize kSize{800, 300};
  QPaintEngine* paintEngine() const override { return &engine_; }
  // The labels drawn: figures of a label's size (20 x 10 mm, 200 x 100 pixels), told apart by place.
  size_t Labels() const {
    std::set<std::pair<int, int>> places;
    for (const QRectF& box : engine_.boxes)
      if (std::abs(box.width() - 200) <= 2 && std::abs(box.height() - 100) <= 2)
        places.insert({qRound(box.left() / 10), qRound(box.top() / 10)});
    return places.size();
  }

protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
    case PdmWidth: return kSize.width();
    case PdmHeight: return kSize.height();
    case PdmWidthMM: return kSize.width() / 10;
    case PdmHeightMM: return kSize.height() / 10;
    case PdmDepth: return 32;
    case PdmNumColors: return std::numeric_limits<int>::max();
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return 254;
    }
  }

private:
  struct Engine : QPaintEngine {
    Engine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath& path) override { boxes.push_back(path.boundingRect()); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
      boxes.push_back(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    Type type() const override { return User; }
    std::vector<QRectF> boxes;
  };
  mutable Engine engine_;
};

class FigureBoxesDC : public TDC {
public:
  explicit FigureBoxesDC(FigureBoxes& device) : TDC(254, 254, 32, DeviceCaps::DT_RASDISPLAY) {
    Attach(&device, FigureBoxes::kSize);
  }
  ~FigureBoxesDC() override { Detach(); }
};

// A damaged record's 2000 x 2000 or 32767 x 32767 labels are bounded to what a page holds, and of
// those only the labels inside the area being painted are drawn: here 4 across and 3 down.
TEST_F(LabelBackground, OnlyTheLabelsInsideThePaintedAreaAreDrawn) {
  TLabelSettings& s = label.GetSettings();
  for (const int count : {2000, 32767}) {
    SCOPED_TRACE(count);
    s.WebX = s.WebY = count;
    s.BoundLayout();
    EXPECT_EQ(s.WebX, TLabelSettings::kMostLabelsAcross);
    EXPECT_EQ(s.WebY, TLabelSettings::kMostLabelsAcross);
    FigureBoxes device;
    {
      FigureBoxesDC dc(device);
      label.PaintBackground(dc, label.GetLabelRect());
    }
    EXPECT_EQ(device.Labels(), 12u);
  }
  FigureBoxes device;
  {
    FigureBoxesDC dc(device);
    const TRect secondAndThird(300, 60, 600, 90);
    dc.SelectClipRect(&secondAndThird);
    label.PaintBackground(dc, label.GetLabelRect());
  }
  EXPECT_EQ(device.Labels(), 2u);
}

// Only the edges of the printable area that lie inside the paper are drawn, in red.
TEST_F(LabelBackground, PrintableAreaEdgesInsideThePaper) {
  TLabelSettings& s = label.GetSettings();
  s.PageOffsetX = 300;
  s.PageSizeX = 6000;
  s.PageSizeY = 1400;
  const QImage page = paint();
  const QColor red(255, 0, 0);
  EXPECT_EQ(page.pixelColor(at(300, 1200)), red) << "left edge";
  EXPECT_EQ(page.pixelColor(at(6300, 1200)), red) << "right edge";
  EXPECT_NE(page.pixelColor(at(3000, 0)), red) << "the top lies on the paper's edge";
  EXPECT_NE(page.pixelColor(at(3000, 1400)), red) << "and the bottom";

  label.SetPreviewFlag(true);
  EXPECT_NE(paint().pixelColor(at(300, 1200)), red) << "not in a preview";
  label.SetPreviewFlag(false);
}

TEST_F(LabelBackground, ALockedDesignShowsTheLockSign) {
  const auto corner = [&] { return paint().copy(50 + 3, 50 + 3, kMultiBmpCell, kMultiBmpCell); };
  const QImage unlocked = corner();
  label.GetSettings().bDesignLocked = true;
  EXPECT_NE(corner(), unlocked);
  label.SetViewMode(1);
  label.SetSimulationLimit(3);
  EXPECT_EQ(corner(), unlocked) << "not on the simulation's page stage";
}

// The general tag picture shipped with the program: a placeable metafile.
TEST_F(LabelBackground, TheShippedTagPictureIsAPlaceableMetafile) {
  QFile file(ShippedData::systemFolder() + QStringLiteral("/rfid-tag.wmf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const TMetaFilePict picture = TMetaFilePict::FromFile(file.readAll());
  ASSERT_FALSE(picture.IsNull());
  EXPECT_TRUE(picture.IsPlaceable());
  EXPECT_EQ(picture.Bounds(), TRect(0, 0, 1000, 600));
  EXPECT_EQ(picture.UnitsPerInch(), 1000);
}

// A label with a tag type shows the tag's picture over the first label; without a picture file,
// three light grey rounded rectangles around the label's centre.
TEST_F(LabelBackground, ALabelWithATagShowsItsPicture) {
  const QString systemFolder = DeskTop.sSystemDir;
  DeskTop.sSystemDir = ShippedData::systemFolder();
  label.GetRFIDTag().SetID(3, true);
  const QImage tag = paint();
  EXPECT_EQ(tag.pixelColor(at(1000, 500)), QColor(Qt::black)) << "the chip at the centre";
  EXPECT_NE(tag.pixelColor(at(750, 500)), QColor(220, 220, 220));

  QTemporaryDir empty;
  DeskTop.sSystemDir = empty.path();
  const QImage placeholder = paint();
  DeskTop.sSystemDir = systemFolder;
  EXPECT_EQ(placeholder.pixelColor(at(750, 500)), QColor(220, 220, 220)) << "the innermost ring's left edge";
  EXPECT_EQ(placeholder.pixelColor(at(1000, 500)), kWhite);
}

struct BackgroundGridCase {
  const char* name;
  int32_t size;    // 0.01 mm
  int32_t offset;  // 0.01 mm
  std::vector<int32_t> dots;
  std::vector<int32_t> gaps;
  int32_t step = 0;  // the step the dots take where it grows beyond the size
};

class LabelGrid : public LabelBackground, public ::testing::WithParamInterface<BackgroundGridCase> {};

// Dots lie on the diagonal's points (x, x) of the label (its outline passes through (0, 0)); a
// point of the grid size that is not a multiple of the grown step stays empty.
TEST_P(LabelGrid, DotsLieMoreThanFourPixelsApart) {
  setGrid(GetParam().size, GetParam().offset);
  const QImage page = paint(true);
  for (int32_t x : GetParam().dots)
    EXPECT_EQ(page.pixelColor(at(x, x)), QColor(Qt::black)) << x;
  for (int32_t x : GetParam().gaps)
    EXPECT_EQ(page.pixelColor(at(x, x)), kWhite) << x;
}

// Inside the label's outline a pixel is black exactly where a dot of the grid falls: a dot is drawn
// as a line to the next pixel on its right, both ends inked.
TEST_P(LabelGrid, EachDotInksTwoPixelsAndNothingElseIsInked) {
  setGrid(GetParam().size, GetParam().offset);
  const QImage page = paint(true);
  const int32_t step = GetParam().step ? GetParam().step : GetParam().size;
  const TSize scroll = label.GetScrollerSize();
  std::set<std::pair<int, int>> dots;
  const int32_t offset = GetParam().offset > GetParam().size ? GetParam().offset % GetParam().size : GetParam().offset;
  for (int32_t x = offset; x < label.GetWidth(); x += step)
    for (int32_t y = offset; y < label.GetHeight(); y += step) {
      const TPoint dot = label.GetScreenXY().LPtoDP(TLPoint(x, y));
      dots.insert({dot.x - scroll.cx, dot.y - scroll.cy});
      dots.insert({dot.x + 1 - scroll.cx, dot.y - scroll.cy});
    }
  const QPoint topLeft = at(0, 0), bottomRight = at(label.GetWidth(), label.GetHeight());
  for (int y = topLeft.y() + 1; y < bottomRight.y() - 1; ++y)
    for (int x = topLeft.x() + 1; x < bottomRight.x() - 1; ++x)
      ASSERT_EQ(page.pixelColor(x, y), dots.contains({x, y}) ? QColor(Qt::black) : kWhite) << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Grids, LabelGrid,
    ::testing::Values(BackgroundGridCase{"Wide", 100, 0, {100, 500}, {50, 150}},
                      // 2, 4 pixels: too dense; the step grows to 0.6 mm.
                      BackgroundGridCase{"Dense", 20, 0, {600}, {200, 400, 800}, 60},
                      // An offset beyond the size keeps its remainder: 250 % 100 = 50.
                      BackgroundGridCase{"FarOffset", 100, 250, {50, 150, 850}, {100, 200}},
                      // 7.3 pixels: the dots round to their own pixels.
                      BackgroundGridCase{"Uneven", 73, 0, {730}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelBackground, NoGridWhenHiddenInAPreviewOrOfNoSize) {
  setGrid(100, 0);
  label.SetPreviewFlag(true);
  EXPECT_EQ(paint(true).pixelColor(at(500, 500)), kWhite);
  label.SetPreviewFlag(false);
  DeskTop.bGridVisible = false;
  EXPECT_EQ(paint(true).pixelColor(at(500, 500)), kWhite);
  setGrid(0, 0);
  EXPECT_EQ(paint(true).pixelColor(at(500, 500)), kWhite);
}

struct BgPicCase {
  const char* name;
  int placement;
  TSize pixels;  // printer dots, 10 label units each
  int rotation;
  TLRect rect;
  int handle;
};

class BgPictureLayout : public LabelBackground, public ::testing::WithParamInterface<BgPicCase> {};

TEST_P(BgPictureLayout, FollowsTheLabelSize) {
  auto owned = std::make_unique<TGraphics>(&label, 9000);
  TGraphics* picture = owned.get();
  picture->ImageType = TGraphics::RasterImage;
  picture->PixelSize = GetParam().pixels;
  picture->Rotation = GetParam().rotation;
  picture->Rect = TLRect(1, 2, 3, 4);
  label.SetBgPictureObject(std::move(owned));
  label.SetBgPicturePlacement(GetParam().placement);
  label.UpdateBgPic();
  EXPECT_EQ(picture->Rect, GetParam().rect);
  EXPECT_EQ(picture->ResizeHandle, GetParam().handle);
}

// The label is 2000 x 1000; a screen pixel is 10 label units.
INSTANTIATE_TEST_SUITE_P(
    Placements, BgPictureLayout,
    ::testing::Values(BgPicCase{"Centred", 1, TSize(100, 50), 0, TLRect(500, 250, 1500, 750), 2},
                      BgPicCase{"CentredTurned", 1, TSize(100, 50), 90, TLRect(750, 0, 1250, 1000), 2},
                      BgPicCase{"Stretched", 3, TSize(100, 50), 0, TLRect(0, 0, 2000, 1000), 0},
                      // Wider than the label's proportions: the label's width, centred, a pixel inside.
                      BgPicCase{"FittedWide", 4, TSize(400, 100), 0, TLRect(10, 260, 1990, 740), 1},
                      BgPicCase{"FittedTall", 4, TSize(50, 100), 0, TLRect(760, 10, 1240, 990), 1},
                      BgPicCase{"Other", 0, TSize(100, 50), 0, TLRect(1, 2, 3, 4), 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
