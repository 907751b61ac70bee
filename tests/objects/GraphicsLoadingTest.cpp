/*
 * Checks how a picture object takes its image from a file, from a variable's value and from the
 * clipboard, and how it saves one. The load cases write a file through the fixture, pass its path
 * to addPicture and compare kind, pixel size and rectangle. The value tests share one 40 x 20
 * raster linked to a variable and feed it through SetCurrentValue. There the label's state
 * matters: with a print run registered a bad value is refused and the old picture stays, while in
 * the design view a placeholder takes its place.
 */
#include "objects/PictureFixture.h"

#include "core/PrintFlags.h"
#include "core/TExtVoraError.h"
#include "platform/TClipboard.h"

#include <QMimeData>

namespace {

// A 1 x 1 GIF.
const QByteArray kGif = QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");

// The table of cases is built before a fixture exists, so a case holds a function that writes its
// file later. The name becomes part of the test's name, where GoogleTest wants no duplicates and
// no blanks.
struct LoadCase {
  const char* name;
  std::function<QString(PictureFixture&)> write;
  int imageType;
  TSize pixels;
};

class PictureLoad : public PictureFixture, public ::testing::WithParamInterface<LoadCase> {};

// Each kind loads at its natural size in printer dots (300 dpi): rasters by their pixels, a
// placeable WMF by its bounds, a bare WMF at 500 thousandths of an inch, an EMF by its frame.
TEST_P(PictureLoad, TakesItsNaturalSize) {
  const LoadCase& c = GetParam();
  const QString path = c.write(*this);
  TGraphics* picture = addPicture(path, 500, 700);
  EXPECT_EQ(picture->ImageType, c.imageType);
  EXPECT_EQ(picture->PixelSize.cx, c.pixels.cx);
  EXPECT_EQ(picture->PixelSize.cy, c.pixels.cy);
  EXPECT_EQ(picture->FileName.GetWide(), path);
  EXPECT_EQ(picture->OrigFileName.GetWide(), path);
  EXPECT_EQ(picture->Rect.left, 500) << "the anchor point stays";
  // One pixel becomes one printer dot. At 300 dpi the 30 pixels of the Bmp case are a tenth of an
  // inch, so the rectangle is about 2.54 mm wide.
  EXPECT_EQ(picture->Rect.Width(), label.GetPrinterXY().DPtoLP(c.pixels).cx);
  EXPECT_EQ(picture->RotateFlag, c.imageType == TGraphics::RasterImage ? TObject::kFreeAngle : TObject::kAllQuarters);
}

// The metafile sizes are dots at 300 dpi: 300 is one inch, 150 is half an inch. The raster sizes
// are the pixels that were written.
const LoadCase kLoadCases[] = {
    {"Bmp", [](PictureFixture& f) { return f.writeRaster("a.bmp", 30, 20, 0); }, 1, TSize(30, 20)},
    {"Png", [](PictureFixture& f) { return f.writeRaster("a.png", 31, 21, 1); }, 1, TSize(31, 21)},
    {"Jpeg", [](PictureFixture& f) { return f.writeRaster("a.jpg", 32, 22, 2); }, 1, TSize(32, 22)},
    {"Tiff", [](PictureFixture& f) { return f.writeRaster("a.tif", 33, 23, 3); }, 1, TSize(33, 23)},
    {"Pcx", [](PictureFixture& f) { return f.writeRaster("a.pcx", 34, 24, 4); }, 1, TSize(34, 24)},
    {"Gif", [](PictureFixture& f) { return f.writeBytes("a.gif", kGif); }, 1, TSize(1, 1)},
    {"Jp2", [](PictureFixture& f) { return f.copySeed("jpeg2000/rgb-6x5.jp2", "a.jp2"); }, 1, TSize(6, 5)},
    // A folder named ".JPG" makes a ".WMF" name a raster name: the first text of the table wins.
    {"JpgFolderBeforeWmf", [](PictureFixture& f) { QDir(f.graphics.path()).mkdir("x.JPG");
                                                   return f.writeRaster("x.JPG/y.WMF", 10, 12, 0); }, 1, TSize(10, 12)},
    {"PlaceableWmf", [](PictureFixture& f) { return f.writeWmf("a.wmf", true); }, 2, TSize(300, 300)},
    {"BareWmf", [](PictureFixture& f) { return f.writeWmf("b.wmf", false); }, 2, TSize(150, 150)},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PictureLoad, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The frame of an EMF is in 0.01 mm; its natural size is that frame in printer dots.
TEST_F(PictureFixture, AnEnhancedMetaFileTakesItsFrameInPrinterDots) {
  TGraphics* picture = addPicture(writeBytes("a.emf", metafiles::MakeEmf()));
  ASSERT_EQ(picture->ImageType, TGraphics::EnhMetaFileImage);
  const TRect frame = picture->pEnhMetaFile->GetFrame();
  EXPECT_EQ(picture->PixelSize.cx, label.GetPrinterXY().LPtoDP(TLSize(frame.Width(), frame.Height())).cx);
  // A dot at 300 dpi is 25.4 / 300 = 0.0847 mm, or about 8.5 frame units, so the width in dots
  // lies just under an eighth of the frame. The tolerance of 10 in the next check is a little more
  // than one dot, for the rounding to whole dots.
  EXPECT_LT(picture->PixelSize.cx, frame.Width() / 8);
  EXPECT_NEAR(picture->Rect.Width(), frame.Width(), 10) << "the object is as large as the picture's frame";
}

}  // namespace

namespace {

class PictureValues : public PictureFixture {
protected:
  void SetUp() override {
    PictureFixture::SetUp();
    picture = addPicture(writeRaster("11.bmp", 40, 20));
    var = linkVariable(*picture);
    // SavedRect stands for the designed frame that a later picture is fitted into, so it must hold
    // the rectangle of the 40 x 20 picture before a value is set.
    picture->SavedRect = picture->Rect;
  }
  void TearDown() override {
    // The registered run is this test object under a cast, not a real production, so it serves
    // merely as a mark and is taken out before the base class tears down.
    label.SetPrintState({});
    PictureFixture::TearDown();
  }
  // While a print run is registered, the label is printing.
  void printing() { label.SetPrintState({reinterpret_cast<TProduction*>(this)}); }

  TGraphics* picture = nullptr;
  TVar* var = nullptr;
};

TEST_F(PictureValues, TheSameValueTwiceDoesNotLoadAgain) {
  printing();
  picture->PageValues.assign(1, TVoraContents());
  picture->PageValueIndex.assign(1, -1);
  ASSERT_TRUE(picture->SetCurrentValue(TVoraContents(graphics.filePath("11.bmp")), 0, 0));
  // With the bitmap dropped and the flag cleared, a second read would give itself away by filling
  // pDib or setting bValueChanged.
  picture->pDib.reset();
  picture->bValueChanged = false;
  EXPECT_TRUE(picture->SetCurrentValue(TVoraContents(graphics.filePath("11.bmp")), 0, 0));
  EXPECT_FALSE(picture->bValueChanged);
  EXPECT_EQ(picture->pDib, nullptr) << "nothing was read";
  EXPECT_TRUE(picture->SetCurrentValue(TVoraContents("11.bmp"), -1, -1)) << "the stored name's tail";
  EXPECT_FALSE(picture->bValueChanged);
}

// "1.bmp" is the end of "/pics/11.bmp" but not its name: it loads its own picture.
TEST_F(PictureValues, ANameThatOnlyEndsTheCurrentOneLoads) {
  writeRaster("1.bmp", 8, 6);
  printing();
  ASSERT_TRUE(picture->SetCurrentValue(TVoraContents("1.bmp"), -1, -1));
  EXPECT_TRUE(picture->bValueChanged);
  EXPECT_EQ(picture->FileName.GetWide(), QFileInfo(graphics.filePath("1.bmp")).canonicalFilePath());
  // The height limits the fit: 8 x 6 in a frame of 40 x 20 dots gives 20 * 8 / 6 = 26 dots of
  // width, less than 40. The rectangle shrinks to that, while PixelSize keeps the picture's own 8.
  EXPECT_EQ(picture->PixelSize.cx, 8);
  // Fitted into the designed 40 x 20 frame with its proportions.
  EXPECT_EQ(picture->Rect.Width(), picture->SavedRect.Height() * 8 / 6 > picture->SavedRect.Width()
                                       ? picture->SavedRect.Width()
                                       : picture->SavedRect.Height() * 8 / 6);
}

// A narrow value (a database field, a job line) is text in the code page: blanks trimmed, its
// other characters stay what they were.
TEST_F(PictureValues, ANarrowNameKeepsItsCharacters) {
  writeRaster(QStringLiteral("Müller.bmp"), 8, 6);
  printing();
  // The byte 0xFC is ü in Windows-1252 and is not valid UTF-8, so the value has to be decoded by
  // the code page and trimmed before the file is looked up.
  ASSERT_TRUE(picture->SetCurrentValue(TVoraContents(QByteArray("  M\xfcller.bmp ")), -1, -1));
  EXPECT_EQ(picture->FileName.GetWide(), QFileInfo(graphics.filePath(QStringLiteral("Müller.bmp"))).canonicalFilePath());
  EXPECT_EQ(picture->PixelSize.cx, 8);
}

TEST_F(PictureValues, ABlankValueIsUsedAsItStands) {
  EXPECT_TRUE(picture->SetCurrentValue(TVoraContents("   "), -1, -1));
  EXPECT_TRUE(picture->bValueChanged);
}

// Values reach only files inside the picture folders; nothing else is read or fetched.
TEST_F(PictureValues, NamesOutsideThePictureFoldersAreMissingFiles) {
  QTemporaryDir elsewhere;
  const QString outside = elsewhere.filePath("x.png");
  // The outside file is a real PNG, and link.png points to it from within the picture folder.
  // Refusing either name therefore comes from where the file lies, not from its content.
  dibSaveEx(TDib(4, 4, 24), outside, true, 1, 0);
  QDir(graphics.path()).mkdir("sub");
  dibSaveEx(TDib(4, 4, 24), graphics.filePath("sub/inside.png"), true, 1, 0);
  QFile::link(outside, graphics.filePath("link.png"));
  printing();
  const QString old = picture->FileName.GetWide();
  // The last value enters the existing folder sub, climbs out of the picture folder and comes back
  // down to the outside file, provided both temporary folders share a parent.
  for (const QString& value : {QStringLiteral("../x.png"), outside, QStringLiteral("link.png"),
                               QStringLiteral("https://example.invalid/x.png"),
                               QStringLiteral("sub/../../") + QFileInfo(elsewhere.path()).fileName() + "/x.png"}) {
    ExtVoraError.Done();
    EXPECT_FALSE(picture->SetCurrentValue(TVoraContents(value), -1, -1)) << value.toStdString();
    int id = 0;
    TVoraContents text;
    ASSERT_EQ(ExtVoraError.GetError(id, text, 0), 0);
    EXPECT_EQ(id, 15030);
    EXPECT_EQ(text.GetWide(), "FileName=" + value);
    EXPECT_EQ(picture->FileName.GetWide(), old) << "the previous picture stays";
  }
  EXPECT_TRUE(picture->SetCurrentValue(TVoraContents("sub/inside.png"), -1, -1));
  EXPECT_EQ(picture->PixelSize.cx, 4);
}

// In the design view a value that cannot be shown shows "unknown.bmp" and keeps the name.
TEST_F(PictureValues, TheDesignViewShowsThePlaceholder) {
  // The update flag gives the design view. It is cleared before printing is registered, because
  // the second half expects an exception instead of the placeholder.
  label.SetUpdateFlag(true);
  const QString old = picture->FileName.GetWide();
  EXPECT_TRUE(picture->SetCurrentValue(TVoraContents("missing.png"), -1, -1));
  EXPECT_EQ(picture->FileName.GetWide(), old);
  EXPECT_EQ(picture->PixelSize.cx, kUnknownSide);
  EXPECT_TRUE(picture->SetCurrentValue(TVoraContents("value.xyz"), -1, -1)) << "an unknown kind";
  EXPECT_EQ(picture->pDib->Width(), kUnknownSide);
  label.SetUpdateFlag(false);
  printing();
  picture->FileName = TVoraContents("value.xyz");
  try {
    picture->CreateFromFile(false);
    FAIL() << "an unknown kind while printing";
  } catch (const TXOwl& failure) {
    EXPECT_EQ(failure.Code(), TGraphics::kUnknownFormat);
  }
}

TEST_F(PictureValues, ADatabaseImageComesFromTheVariable) {
  var->CurrentDib = std::make_unique<TDib>(7, 9, 24);
  const TLRect before = picture->Rect;
  // The value is a mark and names no file: the pixels come from the variable's CurrentDib, and the
  // frame is not refitted to them.
  EXPECT_TRUE(picture->SetCurrentValue(TVoraContents("[IMAGE ext=JPG]"), -1, -1));
  EXPECT_EQ(TGraphics::GetDatabaseImageExt(TVoraContents("[IMAGE ext=JPG]")), "JPG");
  EXPECT_FALSE(TGraphics::IsDatabaseImage(TVoraContents("[image ext=JPG]")));
  EXPECT_EQ(picture->ImageType, TGraphics::RasterImage);
  EXPECT_EQ(picture->PixelSize.cx, 7);
  EXPECT_EQ(picture->PixelSize.cy, 9);
  EXPECT_EQ(picture->Rect, before);
}

TEST_F(PictureValues, SetFixedShowsThePlaceholderInTheSameFrame) {
  const TLRect before = picture->Rect;
  picture->SetFixed();
  EXPECT_EQ(picture->GetVariable(), nullptr);
  EXPECT_EQ(picture->pDib->Width(), kUnknownSide);
  EXPECT_EQ(picture->Rect, before);
  picture->FileName = TVoraContents("kept");
  picture->SetFixed();
  EXPECT_EQ(picture->FileName.GetWide(), "kept") << "without a variable nothing changes";
}

TEST_F(PictureValues, AStrictMultiLineVariableIsRefused) {
  var->bStrictChecking = true;
  var->bMultiLine = true;
  EXPECT_FALSE(picture->IsCompatibleWith(var, false));
  var->bMultiLine = false;
  EXPECT_TRUE(picture->IsCompatibleWith(var, false));
}

TEST_F(PictureValues, RestoreVarDataBringsBackTheDesignedPictureAndFrame) {
  picture->SaveVarData();
  const TLRect designed = picture->Rect;
  // 90 x 10 is far flatter than the designed 40 x 20, so fitting gives 40 dots by about 4 and the
  // rectangle is sure to change before it is restored.
  writeRaster("2.bmp", 90, 10);
  ASSERT_TRUE(picture->SetCurrentValue(TVoraContents("2.bmp"), -1, -1));
  ASSERT_NE(picture->Rect, designed);
  picture->RestoreVarData();
  EXPECT_EQ(picture->Rect, designed);
  EXPECT_EQ(picture->PixelSize.cx, 40);
}

// --- Clipboard and files ------------------------------------------------------------------------

TEST_F(PictureFixture, ARasterPictureWinsOverAMetaFileOnTheClipboard) {
  QMimeData data;
  data.setData(TClipboard::kWmfType, metafiles::MakeWmf());
  TClipboard clipboard(data);
  TGraphics onlyMeta(&label, 50);
  EXPECT_THROW(onlyMeta.CreateFromClipboard(clipboard, TGraphics::kRasterFormat), TXOwl);
  clipboard.SetDib(TDib(12, 8, 24));
  TGraphics any(&label, 51, 100, 100, clipboard, TGraphics::kAnyFormat);
  EXPECT_EQ(any.ImageType, TGraphics::RasterImage);
  EXPECT_EQ(any.PixelSize.cx, 12);
  EXPECT_EQ(any.Rect.left, 100);
  // The metafile is still on the clipboard beside the raster, so asking for that kind gets it even
  // though kAnyFormat prefers the raster.
  TGraphics meta(&label, 52, 0, 0, clipboard, TGraphics::kMetaFileFormat);
  EXPECT_EQ(meta.ImageType, TGraphics::MetaFileImage);
  QMimeData out;
  TClipboard target(out);
  EXPECT_TRUE(any.ToClipboard(target));
  EXPECT_EQ(target.GetDib()->Width(), 12);
}

TEST_F(PictureFixture, AMetaFileIsSavedPlaceableAt200UnitsPerInch) {
  TGraphics* picture = addPicture(writeWmf("b.wmf", false));
  const QString path = graphics.filePath("saved.wmf");
  picture->SaveToFile(path);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_GT(bytes.size(), 22);
  // The placeable header takes the first 22 bytes, little-endian: the key at 0, the right edge of
  // the bounds at 10, the units per inch at 14. The source file was written bare, so the header
  // comes from SaveToFile.
  EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData()), TMetaFilePict::kPlaceableKey);
  EXPECT_EQ(qFromLittleEndian<uint16_t>(bytes.constData() + 14), 200);
  // 150 dots at 300 dpi are half an inch: 500 thousandths.
  EXPECT_NEAR(qFromLittleEndian<int16_t>(bytes.constData() + 10), 500, 1);
  EXPECT_FALSE(TMetaFilePict::FromFile(bytes).IsNull());
}

}  // namespace
