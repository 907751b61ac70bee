// The picture open dialog's preview: what a selected picture file shows, read through a real
// picture object outside any label.

#include "dialogs/TBitmapOpenDialog.h"
#include "platform/TMetaFilePict.h"
#include "support/MetaFileMaker.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One picture to try: the name becomes the end of the test's name, the format decides how the file
// is saved, and depth is the text the dialog must then show.
struct DepthCase {
  const char* name;
  QImage::Format format;
  const char* depth;
};

class BitmapPreviewTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(BitmapPreviewTest, ShowsTheSizeAndTheColourDepth) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath("picture.bmp");
  QImage image(30, 20, GetParam().format);
  // A new QImage holds uninitialised memory, so it is filled to give the file defined content.
  image.fill(0);
  ASSERT_TRUE(image.save(path, "BMP"));
  TBitmapOpenDialog dialog;
  EXPECT_EQ(dialog.SelectionChange(path), 1);
  ASSERT_NE(dialog.GetPreview(), nullptr);
  EXPECT_EQ(dialog.GetPreview()->Width(), 30);
  EXPECT_EQ(dialog.GetText(TBitmapOpenDialog::SizeText), "30 x 20");
  EXPECT_EQ(dialog.GetText(TBitmapOpenDialog::DepthText), GetParam().depth);
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapPreviewTest,
                         ::testing::Values(DepthCase{"OneBit", QImage::Format_Mono, "B&W"},
                                           DepthCase{"EightBit", QImage::Format_Indexed8, "8 Bit"},
                                           DepthCase{"TwentyFourBit", QImage::Format_RGB888, "24 Bit"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The size is worked out from the metafile's extent and its units per inch: 1440 / 1440 inch at 96
// pixels per inch is 96, and 720 / 1440 is 48. A metafile has no pixel format, so the depth text
// stays empty.
TEST(BitmapOpenDialogTest, AMetafileShowsItsPlaySizeAndNoDepth) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath("shape.wmf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // One inch by half an inch: 96 by 48 pixels on the screen.
  file.write(TMetaFilePict::FromBits(metafiles::MakeWmf(), TRect(0, 0, 1440, 720), 1440).ToPlaceableFile());
  file.close();
  TBitmapOpenDialog dialog;
  dialog.SelectionChange(path);
  ASSERT_NE(dialog.GetPreview(), nullptr);
  EXPECT_EQ(dialog.GetText(TBitmapOpenDialog::SizeText), "96 x 48");
  EXPECT_EQ(dialog.GetText(TBitmapOpenDialog::DepthText), "");
  // The rectangle over the middle is black on white.
  const QImage shown = dialog.GetPreview()->ToImage();
  EXPECT_EQ(shown.size(), QSize(96, 48));
  // (48, 24) is the centre of the 96 by 48 picture and lies in the rectangle, while (2, 2) is
  // close to the corner and shows the background.
  EXPECT_EQ(QColor(shown.pixel(48, 24)), QColor(Qt::black));
  EXPECT_EQ(QColor(shown.pixel(2, 2)), QColor(Qt::white));
}

TEST(BitmapOpenDialogTest, WhatIsNoPictureEmptiesThePreviewAndKeepsTheTexts) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath("picture.bmp");
  ASSERT_TRUE(QImage(8, 4, QImage::Format_RGB888).save(path, "BMP"));
  QFile broken(QDir(folder.path()).filePath("broken.bmp"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("BM no picture");
  broken.close();
  TBitmapOpenDialog dialog;
  // A good picture comes first, so that there is a preview to lose and there are texts to keep.
  dialog.SelectionChange(path);
  // Three ways to fail: a path with no file, a folder, and a file that starts with the bitmap
  // letters "BM" but holds no bitmap. The first empties the preview, and the other two must leave
  // it empty.
  for (const QString& other : {QDir(folder.path()).filePath("missing.bmp"), folder.path(), broken.fileName()}) {
    dialog.SelectionChange(other);
    EXPECT_EQ(dialog.GetPreview(), nullptr) << other.toStdString();
    EXPECT_EQ(dialog.GetText(TBitmapOpenDialog::SizeText), "8 x 4") << other.toStdString();
    EXPECT_EQ(dialog.GetText(TBitmapOpenDialog::DepthText), "24 Bit") << other.toStdString();
  }
}

}  // namespace
