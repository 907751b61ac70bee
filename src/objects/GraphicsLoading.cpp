// How a picture object gets its picture: from the file FileName names (its kind by the name's
// extension, its bytes read by the image library or as a metafile), from the clipboard, and how it
// writes its picture to a file or the clipboard.

#include "core/FilePaths.h"
#include "core/PictureWrappers.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/PictureFolders.h"
#include "objects/TGraphics.h"
#include "platform/FileReplace.h"
#include "platform/ReadAtMost.h"
#include "platform/TClipboard.h"
#include "platform/TMetaFilePict.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <functional>
#include <cmath>

namespace {

// Metafiles larger than this are refused before they are read.
constexpr qint64 kMaxMetaFileBytes = 64 * 1024 * 1024;
// A Windows metafile without a size of its own is taken as 500 x 500 thousandths of an inch.
constexpr int kDefaultMetaFileExtent = 500;
constexpr int kSavedUnitsPerInch = 200;
constexpr double kLabelUnitsPerThousandthInch = 2.54;
constexpr double kThousandthInchPerLabelUnit = 0.3937007874015748;

struct ExtensionKind {
  const char* text;
  int kind;
};

// The first text contained anywhere in the upper-cased name decides; "?" is looked for in the
// name as it stands.
constexpr std::array<ExtensionKind, 34> kExtensionKinds = {{
    {".BMP", 1},   {"?", 1},     {".PCX", 1},  {".PUT", 1},  {".GIF", 1},   {".JPG", 1},   {".JPEG", 1},
    {".WMF", 2},   {".EMF", 4},  {".TIFF", 1}, {".TIF", 1},  {".GIF", 1},   {".FAX", 1},   {".G3N", 1},
    {".G3F", 1},   {".JPE", 1},  {".DIB", 1},  {".RLE", 1},  {".ICO", 1},   {".CUR", 1},   {".PNG", 1},
    {".TGA", 1},   {".TARGA", 1}, {".VDA", 1}, {".ICB", 1},  {".VST", 1},   {".PIX", 1},   {".PXM", 1},
    {".PPM", 1},   {".PGM", 1},  {".PBM", 1},  {".JP2", 1},  {".J2K", 1},   {".JPC", 1},
}};

int ImageTypeOfName(const QString& name) {
  const QString upper = name.toUpper();
  for (const ExtensionKind& entry : kExtensionKinds) {
    const QString text = QString::fromLatin1(entry.text);
    if ((text == QStringLiteral("?") ? name : upper).contains(text))
      return entry.kind;
  }
  return TGraphics::NoImage;
}

QString UnknownPicture() { return DeskTop.SystemFile(QStringLiteral("unknown.bmp")); }
QString DownloadPicture() { return DeskTop.SystemFile(QStringLiteral("download.bmp")); }

// The whole file, or nothing when it is missing, unreadable or too large (also a device that
// never ends).
QByteArray ReadBounded(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray bytes = ReadAtMost(file, kMaxMetaFileBytes + 1);
  return bytes.size() > kMaxMetaFileBytes ? QByteArray() : bytes;
}

TSize SizeOf(const TDib& dib) { return TSize(dib.Width(), dib.Height()); }

// The metafile's extent in thousandths of an inch: its placeable bounds, else the default.
TSize ThousandthsOf(const TMetaFilePict& metaFile) {
  if (!metaFile.IsPlaceable() || metaFile.Bounds().Width() == 0 || metaFile.Bounds().Height() == 0)
    return TSize(kDefaultMetaFileExtent, kDefaultMetaFileExtent);
  const double scale = 1000.0 / metaFile.UnitsPerInch();
  return TSize(static_cast<int32_t>(std::abs(metaFile.Bounds().Width()) * scale),
               static_cast<int32_t>(std::abs(metaFile.Bounds().Height()) * scale));
}

}  // namespace

void TGraphics::CreateFromFile(bool keepSize) {
  QString name = FileName.GetWide();
  if (Status == kStatusFileIgnored) {
    bPlaceholder = true;
    name = UnknownPicture();
  }
  bool placeholder = false;
  int type = ImageTypeOfName(name);
  if (type == NoImage) {
    if (!inDesignView() || !GetVariable()) {
      ImageType = NoImage;
      throw TXOwl(kUnknownFormat, FileName.GetWide());
    }
    type = RasterImage;
    placeholder = true;
  }
  deletePictures();
  ImageType = type;
  if (isRaster())
    loadRaster(placeholder, keepSize);
  else if (type == MetaFileImage)
    loadMetaFile();
  else
    loadEnhMetaFile();
  if (!keepSize)
    takeNaturalSize();
}

void TGraphics::takeNaturalSize() { SetNewRect(GetAnchorPoint(), toLabelUnits(PixelSize)); }

QString TGraphics::findFile() {
  const QString stored = FileName.GetWide();
  const QString labelPath = Label ? Label->GetDocPath() : QString();
  if (GetVariable()) {
    bWebFile = false;
    return ResolveValuePicture(stored, labelPath);
  }
  return Get2ndFileNameEx(stored, labelPath, QStringLiteral("graphics"), DeskTop.sGraphicsDir, QString(), bWebFile);
}

// A failure while a label is read is a missing file (1064); in the design view a variable-fed
// picture shows the placeholder instead; otherwise it goes on as a plain class-library failure.
void TGraphics::loadRaster(bool placeholder, bool keepSize) {
  try {
    if (FileName.GetWide().contains(QLatin1Char('?')) || placeholder) {
      takeDib(dibReadEx(UnknownPicture()));
      if (!pDib)
        throw TXGraphLoad(TXGraphLoad::kFileMissing, FileName.GetWide());
    } else {
      readRasterFile();
    }
  } catch (const TXOwl& failure) {
    if (keepSize)
      throw TXGraphLoad(TXGraphLoad::kFileMissing, FileName.GetWide());
    if (inDesignView() && GetVariable())
      takeDib(dibReadEx(UnknownPicture()));
    if (!pDib)
      throw TXOwl(failure.Code(), failure.Text());
  }
  takeRasterSize();
}

// Reads FileName's file, or for a memory-card graphic without a file the download placeholder.
void TGraphics::readRasterFile() {
  QString path = Status == kStatusFileIgnored ? UnknownPicture() : findFile();
  const bool exists = !path.isEmpty() && QFileInfo(path).isFile();
  if (!exists && !bMemoryCard)
    throw TXGraphLoad(TXGraphLoad::kFileMissing, FileName.GetWide());
  if (!exists)
    path = DownloadPicture();
  takeDib(dibReadEx(path));
  if (!pDib && bMemoryCard && path != DownloadPicture()) {
    path = DownloadPicture();
    takeDib(dibReadEx(path));
  }
  if (!pDib)
    throw TXGraphLoad(TXGraphLoad::kFileMissing, FileName.GetWide());
  if (pDib->Width() < 1 || pDib->Height() < 1) {
    pDib.reset();
    throw TXGraphLoad(TXGraphLoad::kZeroSize, FileName.GetWide());
  }
  if (Status != kStatusFileIgnored && !bWebFile)
    FileName = TVoraContents(path);
  if (path != DownloadPicture())
    OrigFileName = FileName;
}

void TGraphics::takeDib(std::unique_ptr<TDib> dib) { pDib = std::move(dib); }

void TGraphics::takeRasterSize() {
  if (bMemoryCard && !FileName.GetWide().contains(QLatin1Char('?'))) {
    PixelSize = TSize(MCGraphic.Width(), MCGraphic.Height());
    return;
  }
  PixelSize = SizeOf(*pDib);
  if (!bMemoryCard)
    RotateFlag = kFreeAngle;
}

TSize TGraphics::metaFileDots(const TSize& thousandths) const {
  return toPrinterDots(TLSize(static_cast<int32_t>(thousandths.cx * kLabelUnitsPerThousandthInch),
                              static_cast<int32_t>(thousandths.cy * kLabelUnitsPerThousandthInch)));
}

// Reads the metafile of FileName's file with read, which gives the natural size in dots and
// raises TXOwl when the file is no such metafile. A memory-card graphic takes the stored size, and
// the download placeholder when its file cannot be read.
void TGraphics::loadMetaFileKind(const std::function<TSize(const QByteArray&)>& read) {
  try {
    const QString path = findFile();
    if (path.isEmpty() || !QFileInfo(path).isFile())
      throw TXGraphLoad(TXGraphLoad::kFileMissing, FileName.GetWide());
    const TSize natural = read(ReadBounded(path));
    PixelSize = bMemoryCard ? TSize(MCGraphic.Width(), MCGraphic.Height()) : natural;
    if (!bWebFile)
      FileName = TVoraContents(path);
    OrigFileName = FileName;
    if (!bMemoryCard)
      RotateFlag = kAllQuarters;
  } catch (const TXGraphLoad&) {
    throw;
  } catch (const TXOwl&) {
    if (!bMemoryCard)
      throw;
    loadCardPlaceholder();
  }
}

void TGraphics::loadMetaFile() {
  loadMetaFileKind([this](const QByteArray& bytes) {
    TMetaFilePict metaFile = TMetaFilePict::FromFile(bytes);
    if (metaFile.IsNull() || metaFile.ToSvg().isEmpty())
      throw TXOwl(kUnknownFormat, FileName.GetWide());
    const TSize thousandths = ThousandthsOf(metaFile);
    if (!metaFile.IsPlaceable())
      metaFile = TMetaFilePict::FromBits(metaFile.Bits(), TRect(0, 0, thousandths.cx, thousandths.cy), 1000);
    pMetaFile = std::make_unique<TMetaFilePict>(std::move(metaFile));
    return Label ? metaFileDots(thousandths) : thousandths;
  });
}

// An enhanced metafile's frame is in 0.01 mm, which are label units: its natural size in dots is
// the frame through the printer transform.
void TGraphics::loadEnhMetaFile() {
  loadMetaFileKind([this](const QByteArray& bytes) {
    TEnhMetaFilePict metaFile = TEnhMetaFilePict::FromEmf(bytes);
    if (metaFile.IsNull())
      throw TXOwl(kNoMetaFile, FileName.GetWide());
    const TLSize frame(metaFile.GetFrame().Width(), metaFile.GetFrame().Height());
    pEnhMetaFile = std::make_unique<TEnhMetaFilePict>(std::move(metaFile));
    return toPrinterDots(frame);
  });
}

void TGraphics::loadCardPlaceholder() {
  ImageType = RasterImage;
  takeDib(dibReadEx(DownloadPicture()));
  if (!pDib)
    throw TXGraphLoad(TXGraphLoad::kFileMissing, FileName.GetWide());
  PixelSize = FileName.GetWide().contains(QLatin1Char('?')) ? SizeOf(*pDib)
                                                             : TSize(MCGraphic.Width(), MCGraphic.Height());
}

void TGraphics::CreateFromClipboard(TClipboard& clipboard, int formatSelector) {
  FileName.Clear();
  deletePictures();
  bool taken = false;
  const bool any = formatSelector == kAnyFormat;
  if ((any || formatSelector == kMetaFileFormat) && clipboard.HasMetaFile()) {
    if (auto metaFile = clipboard.GetMetaFile()) {
      ImageType = MetaFileImage;
      pMetaFile = std::make_unique<TMetaFilePict>(std::move(*metaFile));
      PixelSize = pMetaFile->IsPlaceable() ? metaFileDots(ThousandthsOf(*pMetaFile)) : TSize(100, 100);
      taken = true;
    }
  } else if ((any || formatSelector == kEnhMetaFileFormat) && clipboard.HasEnhMetaFile()) {
    if (auto metaFile = clipboard.GetEnhMetaFile()) {
      ImageType = EnhMetaFileImage;
      pEnhMetaFile = std::make_unique<TEnhMetaFilePict>(std::move(*metaFile));
      PixelSize = toPrinterDots(TLSize(pEnhMetaFile->GetFrame().Width(), pEnhMetaFile->GetFrame().Height()));
      taken = true;
    }
  }
  if ((any || formatSelector == kRasterFormat) && clipboard.HasDib()) {
    if (auto dib = clipboard.GetDib()) {
      pMetaFile.reset();
      pEnhMetaFile.reset();
      ImageType = RasterImage;
      pDib = std::make_unique<TDib>(std::move(*dib));
      PixelSize = SizeOf(*pDib);
      RotateFlag = kFreeAngle;
      taken = true;
    }
  }
  if (!taken)
    throw TXOwl(kNothingOnClipboard, QString());
  const TLSize size = toLabelUnits(PixelSize);
  Rect = TLRect(TLPoint(Rect.left, Rect.top), size);
}

void TGraphics::SaveToFile(const QString& path) {
  switch (ImageType) {
  case MetaFileImage: {
    if (!pMetaFile)
      return;
    const TLSize labelSize = toLabelUnits(PixelSize);
    const TRect bounds(0, 0, static_cast<int32_t>(labelSize.cx * kThousandthInchPerLabelUnit),
                       static_cast<int32_t>(labelSize.cy * kThousandthInchPerLabelUnit));
    const TMetaFilePict copy = TMetaFilePict::FromBits(pMetaFile->Bits(), bounds, kSavedUnitsPerInch);
    FileReplace::write(path, copy.ToPlaceableFile(), nullptr);
    return;
  }
  case EnhMetaFileImage:
    if (!pEnhMetaFile || pEnhMetaFile->EmfBits().isEmpty() || !FileReplace::write(path, pEnhMetaFile->EmfBits(), nullptr))
      throw TXOwl(kUnknownFormat, path);
    return;
  case RasterImage:
  case OtherRasterImage:
    if (pDib)
      dibSaveEx(*pDib, path, true, 0, 0);
    return;
  default:
    return;
  }
}

bool TGraphics::ToClipboard(TClipboard& clipboard) {
  if (isRaster() && (pTransformedDib || pDib))
    clipboard.SetDib(pTransformedDib ? *pTransformedDib : *pDib);
  else if (ImageType == MetaFileImage && pMetaFile)
    clipboard.SetMetaFile(*pMetaFile);
  return true;
}
