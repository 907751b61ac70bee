/*
 * Runs the picture helpers on a tiny picture held in memory and on files in a temporary folder.
 * Each test builds its pictures with Sample(), whose single red column shows which way a result is
 * turned or mirrored. Transforms must return new pictures, so the packed bytes of the source are
 * compared before and after. Saved files are judged by reading them back, and the replacing save
 * also by the mode, link and folder contents it leaves.
 */
#include "core/PictureWrappers.h"

#include "outside/image/vdibl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>

namespace {

// 4 x 2 pixels: the left column red, the rest blue.
TDib Sample() {
  QImage image(4, 2, QImage::Format_RGB32);
  image.fill(Qt::blue);
  image.setPixelColor(0, 0, Qt::red);
  image.setPixelColor(0, 1, Qt::red);
  return TDib::FromImage(image);
}

TEST(PictureWrappers, TheMemoryBlockIsABmpFileImage) {
  const TDib dib = Sample();
  const MemoryHandle block = GetDibMemHandle(dib);
  ASSERT_TRUE(block);
  const QByteArray packed = dib.ToPacked();
  const QByteArray& bytes = block->bytes();
  // The 14 extra bytes are the BMP file header, which stands in front of the packed picture.
  ASSERT_EQ(bytes.size(), packed.size() + 14);
  EXPECT_EQ(bytes.left(2), "BM");
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 2), quint32(packed.size() + 14));
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 6), 0u);
  // The pixel offset counts from the start of the file: the 14 header bytes plus all of the packed
  // form that precedes the pixel bits.
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 10), quint32(packed.size() - dib.Bits().size() + 14));
  EXPECT_EQ(bytes.mid(14), packed);
  EXPECT_FALSE(GetDibMemHandle(TDib()));
}

TEST(PictureWrappers, TransformsGiveNewPicturesAndLeaveTheSource) {
  const TDib dib = Sample();
  const QByteArray before = dib.ToPacked();
  struct Case {
    const char* what;
    std::unique_ptr<TDib> result;
    QSize size;
    QPoint red; // a pixel that is red afterwards
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A quarter turn runs counter-clockwise: the left column of the 4 x 2 picture becomes the bottom
  // row of a 2 x 4 one, so red moves from (0, 0) to (0, 3). 90.7 acts as 90, 450 as 450 - 360 =
  // 90, and NaN as no turn.
  Case cases[] = {
      {"turned 90", dibTransform(dib, 90.7, 0, 0), {2, 4}, {0, 3}},
      {"turned 450", dibTransform(dib, 450, 0, 0), {2, 4}, {0, 3}},
      {"turned 1e300", dibTransform(dib, 1e300, 0, 0), {}, {}},
      {"no angle", dibTransform(dib, nan, 0, 0), {4, 2}, {0, 0}},
      {"mirrored", dibMirror(dib, 1), {4, 2}, {3, 0}},
      {"flipped", dibMirror(dib, 2), {4, 2}, {0, 0}},
  };
  for (Case& c : cases) {
    ASSERT_TRUE(c.result) << c.what;
    // An empty size marks a case where only the existence of a result is checked.
    if (c.size.isEmpty())
      continue;
    const QImage image = c.result->ToImage();
    EXPECT_EQ(image.size(), c.size) << c.what;
    EXPECT_EQ(image.pixelColor(c.red), QColor(Qt::red)) << c.what;
  }
  const std::unique_ptr<TDib> brighter = dibAdjustBrightness(dib, 100);
  ASSERT_TRUE(brighter);
  // Red (255, 0, 0) plus 100 stops at 255 in the first channel and gives 100 in the others.
  EXPECT_EQ(brighter->ToImage().pixelColor(0, 0), QColor(255, 100, 100));
  EXPECT_EQ(dib.ToPacked(), before);
  EXPECT_FALSE(dibTransform(TDib(), 90, 0, 0));
}

TEST(PictureWrappers, SavedPicturesReadBack) {
  QTemporaryDir dir;
  const TDib dib = Sample();
  for (const auto& [name, extended] : {std::pair{"a.bmp", false}, std::pair{"b.png", true}}) {
    const QString path = dir.filePath(name);
    ASSERT_TRUE(dibSaveEx(dib, path, extended, kVdiblPng, 0)) << name;
    const std::unique_ptr<TDib> read = dibReadEx(path);
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(read->ToImage().pixelColor(0, 1), QColor(Qt::red)) << name;
    EXPECT_EQ(read->ToImage().pixelColor(3, 1), QColor(Qt::blue)) << name;
  }
  EXPECT_FALSE(dibReadEx(dir.filePath("missing.png")));
  EXPECT_FALSE(dibSaveEx(dib, dir.filePath("no/folder/c.bmp"), false, 0, 0));
}

// A picture a client names goes through the one file writer: a file there keeps its mode, a link
// there is replaced and the file it named stays as it was.
TEST(PictureWrappers, APictureReplacesTheFileThroughTheFileWriter) {
  QTemporaryDir dir;
  const QString kept = dir.filePath("kept.png"), link = dir.filePath("link.png");
  const QString privateFile = dir.filePath("private.png");
  ASSERT_TRUE(dibSaveEx(Sample(), kept, false, 0, 0));
  ASSERT_TRUE(dibSaveEx(Sample(), privateFile, false, 0, 0));
  ASSERT_TRUE(QFile::setPermissions(privateFile, QFile::ReadOwner | QFile::WriteOwner));
  ASSERT_TRUE(QFile::link(kept, link));
  // The lambda closes the file before the saves below begin.
  const QByteArray before = [&] {
    QFile file(kept);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();

  ASSERT_TRUE(dibSaveReplacing(TDib::FromImage(QImage(8, 8, QImage::Format_RGB32)), privateFile));
  // Qt also reports the current user's rights as the User bits, so they are masked out to compare
  // the stored mode alone.
  EXPECT_EQ(QFileInfo(privateFile).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(QImage(privateFile).size(), QSize(8, 8));

  ASSERT_TRUE(dibSaveReplacing(TDib::FromImage(QImage(8, 8, QImage::Format_RGB32)), link));
  EXPECT_FALSE(QFileInfo(link).isSymLink());
  EXPECT_EQ(QImage(link).size(), QSize(8, 8));
  QFile target(kept);
  ASSERT_TRUE(target.open(QIODevice::ReadOnly));
  EXPECT_EQ(target.readAll(), before);
  // Hidden files are listed too, so a temporary file left by the writer would make a fourth entry.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).size(), 3);
  EXPECT_FALSE(dibSaveReplacing(Sample(), dir.filePath("no/folder/c.png")));
}

}  // namespace
