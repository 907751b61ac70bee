// The preview pictures of a label: the label kept whole and centred in the bitmap, and the records
// stored with label files.
#include "core/TDeskTop.h"
#include "label/TLabelPrivate.h"
#include "outside/common/TIO.h"
#include "platform/ByteStream.h"
#include "platform/TDib.h"
#include "support/ObjectFixture.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// A 100 x 50 mm label on a page of its size.
class LabelPreviews : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    label.SetSize(10000, 5000);
    TLabelSettings& s = label.GetSettings();
    s.PhysPageSizeX = s.PageSizeX = 10000;
    s.PhysPageSizeY = s.PageSizeY = 5000;
    s.LabelOffsetX = s.LabelOffsetY = s.PageOffsetX = s.PageOffsetY = 0;
    s.WebX = s.WebY = 1;
    s.RadiusX = s.RadiusY = 0;
    label.SetLabelColor(TColor::White);
  }
  QByteArray record(bool save, bool big = false) {
    const bool kept = DeskTop.bSavePreview;
    DeskTop.bSavePreview = save;
    auto smallBytes = std::make_shared<QByteArray>();
    auto bigBytes = std::make_shared<QByteArray>();
    MemoryByteOutput smallOutput(smallBytes), bigOutput(bigBytes);
    {
      TIO small, bigIO;
      small.AttachOutStream(0, &smallOutput);
      bigIO.AttachOutStream(0, &bigOutput);
      EXPECT_TRUE(label.SavePreviews(small, bigIO));
    }
    DeskTop.bSavePreview = kept;
    return big ? *bigBytes : *smallBytes;
  }
};

// A label twice as wide as high fills the width of a square preview, centred vertically.
TEST_F(LabelPreviews, ALabelKeepsItsProportionsCentred) {
  const TXY screen = label.GetScreenXY();
  const TPoint offset = label.GetPureOffset();
  std::unique_ptr<TDib> exact = label.GetPreviewDib(100, 100, false, true);
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(exact->Width(), 100);
  EXPECT_EQ(exact->Height(), 100);
  EXPECT_EQ(exact->BitsPixel(), 4);
  const QImage image = exact->ToImage();
  const QColor white(255, 255, 255);
  EXPECT_EQ(image.pixelColor(50, 10), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(50, 24), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(50, 26), white);
  EXPECT_EQ(image.pixelColor(1, 50), white);
  EXPECT_EQ(image.pixelColor(98, 50), white);
  EXPECT_EQ(image.pixelColor(50, 73), white);
  EXPECT_EQ(image.pixelColor(50, 90), QColor(Qt::black));
  // The transform, the offset and the preview flag are the label's own again.
  EXPECT_EQ(label.GetScreenXY().nZoom, screen.nZoom);
  EXPECT_EQ(label.GetScreenXY().dDotsPerMmX, screen.dDotsPerMmX);
  EXPECT_EQ(label.GetScreenXY().logPixels, screen.logPixels);
  EXPECT_EQ(label.GetPureOffset(), offset);
  EXPECT_FALSE(label.GetPreviewFlag());

  std::unique_ptr<TDib> fitted = label.GetPreviewDib(100, 100, false, false);
  ASSERT_NE(fitted, nullptr);
  EXPECT_EQ(fitted->Width(), 99);
  EXPECT_EQ(fitted->Height(), 49);
  EXPECT_EQ(fitted->ToImage().pixelColor(50, 10), white) << "the label starts at the top";
}

TEST_F(LabelPreviews, ASingleLabelPreviewKeepsTheScreenColours) {
  label.SetSingleLabelPreview(true);
  label.SetLabelColor(TColor(10, 20, 30));
  std::unique_ptr<TDib> dib = label.GetPreviewDib(100, 100, false, true);
  ASSERT_NE(dib, nullptr);
  EXPECT_TRUE(dib->Colors().isEmpty());
  const QImage image = dib->ToImage();
  EXPECT_EQ(image.pixelColor(50, 50), QColor(10, 20, 30));
  EXPECT_EQ(image.pixelColor(50, 10), QColor(240, 240, 240)) << "the face colour around it";
}

// The data view lasts for the picture only, unless the label was showing it already.
TEST_F(LabelPreviews, TheDataViewIsSwitchedBackAfterwards) {
  const int kept = DeskTop.nVariableViewMode;
  for (int mode : {0, 1}) {
    DeskTop.nVariableViewMode = mode;
    EXPECT_NE(label.GetPreviewDib(50, 50, true, true), nullptr);
    EXPECT_EQ(DeskTop.nVariableViewMode, mode);
    EXPECT_EQ(label.GetLastDataViewMode(), mode);
  }
  DeskTop.nVariableViewMode = kept;
}

TEST_F(LabelPreviews, SizesThatAreNotPositiveAreRefused) {
  EXPECT_EQ(label.GetPreviewDib(0, 100, false, true), nullptr);
  EXPECT_EQ(label.GetPreviewDib(100, 0, false, false), nullptr);
  EXPECT_EQ(label.GetPreviewDib(-5, 100, false, true), nullptr);
  // A bitmap of one pixel less than a fitted height of one is none either.
  EXPECT_EQ(label.GetPreviewDib(100, 1, false, false), nullptr);
}

// The record: an unsigned long size, then the packed DIB as a block of that size.
TEST_F(LabelPreviews, TheRecordHoldsThePackedPictureOrNothing) {
  const auto readBack = [](const QByteArray& record) {
    MemoryByteInput input(record);
    TIO io;
    io.AttachInStream(0, &input);
    unsigned long size = 1;
    io.Read(size);
    QByteArray packed(static_cast<qsizetype>(size), '\0');
    if (size > 0)
      io.Read(static_cast<void*>(packed.data()), static_cast<long>(size));
    return packed;
  };
  EXPECT_TRUE(readBack(record(false)).isEmpty());
  for (bool big : {false, true}) {
    const TDib dib = TDib::FromPacked(readBack(record(true, big)));
    EXPECT_EQ(dib.Width(), big ? 300 : 100);
    EXPECT_EQ(dib.Height(), big ? 300 : 100);
    EXPECT_EQ(dib.Colors().size(), 16);
    EXPECT_EQ(dib.Colors().value(9), qRgb(255, 0, 0));
  }
}

// A save after a change converts only the rows the change reached, of the big picture and of the
// small one made from three rows each: its records are those the whole picture gives.
TEST_F(LabelPreviews, RecordsOfChangedRowsAreThoseOfTheWholePicture) {
  TLabelPrivate& d = TLabelPrivate::of(label);
  QImage before(300, 300, QImage::Format_RGB32);
  before.fill(Qt::white);
  {
    QPainter painter(&before);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
      painter.setPen(QPen(QColor::fromHsv(i * 30, 255, 200), 3));
      painter.drawLine(i * 20, 0, 300 - i * 15, 300);
    }
  }
  const SavedPreviews::Records kept = d.previewRecords(before);
  QRandomGenerator random(7);
  // Bands on the small picture's rows and off them, at the top and at the bottom.
  for (const auto& [top, bottom] : {std::pair{0, 3}, {4, 5}, {100, 161}, {151, 152}, {211, 300}, {0, 300}}) {
    QImage after = before;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 300; x += 7)
        after.setPixel(x, y, random.generate() | 0xFF000000);
    const SavedPreviews::Records whole = d.previewRecords(after);
    const SavedPreviews::Records changed = d.previewRecords(after, kept, top, bottom);
    EXPECT_TRUE(changed.small == whole.small) << top << " to " << bottom;
    EXPECT_TRUE(changed.big == whole.big) << top << " to " << bottom;
    EXPECT_FALSE(changed.small == kept.small) << top << " to " << bottom;
  }
}

}  // namespace
