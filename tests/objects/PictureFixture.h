#pragma once
// A label at 300 dpi whose system folder is the shipped one (with "unknown.bmp" and
// "download.bmp") and whose "Graphics directory" is a fresh folder, with writers of small pictures
// of each kind into it and helpers that put picture objects on the label.

#include "core/PictureWrappers.h"
#include "core/TDeskTop.h"
#include "objects/TGraphics.h"
#include "support/LabelLinks.h"
#include "support/MetaFileMaker.h"
#include "support/ObjectFixture.h"
#include "variables/TVar.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

class PictureFixture : public ObjectFixture {
protected:
  static constexpr int kUnknownSide = 48;

  void SetUp() override {
    ObjectFixture::SetUp();
    ASSERT_TRUE(graphics.isValid());
    savedSystem = DeskTop.sSystemDir;
    savedGraphics = DeskTop.sGraphicsDir;
    savedEmbed = DeskTop.bEmbedGraphics;
    savedCompress = DeskTop.bCompressGraphics;
    DeskTop.sSystemDir = QStringLiteral(TANDREL_SOURCE_DIR "/data/system");
    DeskTop.sGraphicsDir = graphics.path();
    label.SetRes(300, 300);
  }
  void TearDown() override {
    DeskTop.sSystemDir = savedSystem;
    DeskTop.sGraphicsDir = savedGraphics;
    DeskTop.bEmbedGraphics = savedEmbed;
    DeskTop.bCompressGraphics = savedCompress;
    ObjectFixture::TearDown();
  }

public:
  // A picture of w x h pixels, black in its left half, written in the image library's format.
  QString writeRaster(const QString& name, int w, int h, int format = 0) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w / 2; ++x)
        image.setPixel(x, y, qRgb(0, 0, 0));
    const QString path = graphics.filePath(name);
    EXPECT_TRUE(dibSaveEx(TDib::FromImage(image), path, true, format, 0)) << name.toStdString();
    return path;
  }
  // The metafile as a bare file, or placeable at 1000 units per inch over its window.
  QString writeWmf(const QString& name, bool placeable) {
    const TMetaFilePict wmf = TMetaFilePict::FromBits(metafiles::MakeWmf(), TRect(0, 0, 1000, 1000), 1000);
    return writeBytes(name, placeable ? wmf.ToPlaceableFile() : wmf.Bits());
  }
  QString copySeed(const QString& seed, const QString& name) {
    const QString path = graphics.filePath(name);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QStringLiteral(TANDREL_SOURCE_DIR "/fuzz/seeds/") + seed, path));
    return path;
  }
  QString writeBytes(const QString& name, const QByteArray& bytes) {
    QFile file(graphics.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }

  TGraphics* addPicture(const QString& path, int32_t x = 1000, int32_t y = 1000) {
    auto* picture = new TGraphics(&label, label.IncObjectCount(), x, y, path);
    label.AttachObject(picture);
    return picture;
  }
  // A variable linked to picture, as the link of a prompted variable would be.
  TVar* linkVariable(TGraphics& picture) {
    TVar* var = links::AddVar(label, 1, InputPrompted, "PICTURE");
    picture.LinkVariable(var);
    return var;
  }

  QTemporaryDir graphics;
  QString savedSystem;
  QString savedGraphics;
  bool savedEmbed = false;
  bool savedCompress = false;
};
