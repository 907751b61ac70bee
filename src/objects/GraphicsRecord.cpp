// The picture object's record: after the common object record, the file name (main stream and
// sub-stream 19), the picture's kind and natural size, the mirror flags, the fitting mode, the
// memory-card graphic, the embedding flag (sub-stream 39), the original file (sub-stream 29) and,
// for an embedded picture, its bytes. docs/objects.md gives the layout.

#include "core/ErrorHandler.h"
#include "core/PictureWrappers.h"
#include "core/ProgramMode.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "outside/common/TIO.h"
#include "outside/common/TIOValues.h"
#include "outside/image/vdibl.h"
#include "platform/TMetaFilePict.h"

#include <QFileInfo>
#include <algorithm>

#include <string>

namespace {

constexpr int kGraphicsNameStream = 19;
constexpr int kOriginalStream = 29;
constexpr int kPngStream = 37;
constexpr int kEmbeddedStream = 39;
constexpr int kNameBufferSize = 512;
constexpr int kFirstVersionWithMirrors = 9;
constexpr int kFirstVersionWithResizeMode = 13;
constexpr int kFirstVersionWithMemoryCard = 25;
// The shortest memory-card record holds its length word.
constexpr int kShortestCardRecord = 2;
// Embedded pictures larger than this are skipped, not held.
constexpr quint32 kMaxEmbeddedBytes = 256u * 1024 * 1024;
constexpr qint64 kReadChunk = 1024 * 1024;
constexpr int kBadMetaFileText = 7501;
constexpr int kMissingPictureQuestion = 6528;

int VersionOf(const TLabel* label) { return label ? label->GetVersion() : TLabel::kCurrentVersion; }

// The raw bytes of an embedded picture, read a chunk at a time so that a size the stream does not
// hold costs no more memory than the stream has. Empty (and the bytes skipped) above the limit; a
// stream that ends first throws TIOError.
QByteArray ReadEmbeddedBytes(TIO& io, quint32 size) {
  QByteArray bytes;
  for (qint64 left = size; left > 0;) {
    const qint64 part = std::min(left, kReadChunk);
    QByteArray chunk(part, '\0');
    io.Read(static_cast<void*>(chunk.data()), static_cast<long>(part));
    if (size <= kMaxEmbeddedBytes)
      bytes += chunk;
    left -= part;
  }
  return bytes;
}

}  // namespace

void TGraphics::Save(TIO& io, bool defaults) {
  TObject::Save(io, defaults);
  const int version = VersionOf(Label);
  const bool embedded = DeskTop.bEmbedGraphics && !GetVariable();
  if (embedded)
    FileName.Clear();
  if (!defaults) {
    QByteArray buffer = FileName.GetNarrow().left(kNameBufferSize - 1);
    io.Write(buffer.constData(), nullptr, 1);
    WriteSubStream(io, kGraphicsNameStream, [&] { io.Write(FileName, nullptr); });
    io.Write(ImageType, nullptr);
    io.Write(static_cast<int>(PixelSize.cx), nullptr);
    io.Write(static_cast<int>(PixelSize.cy), nullptr);
  }
  if (version >= kFirstVersionWithMirrors) {
    io.Write(bVertMirror, nullptr);
    io.Write(bHorzMirror, nullptr);
  }
  if (version >= kFirstVersionWithResizeMode)
    io.Write(ResizeMode, nullptr);
  if (version >= kFirstVersionWithMemoryCard) {
    io.Write(bMemoryCard, nullptr);
    if (bMemoryCard) {
      io.Write(static_cast<short>(TMCGraphicInfo::kSize), nullptr);
      io.Write(static_cast<const void*>(MCGraphic.Bytes().constData()), TMCGraphicInfo::kSize, nullptr);
      io.Write(bMCOption1, nullptr);
      io.Write(bMCOption2, nullptr);
    }
  }
  if (defaults)
    return;
  WriteSubStream(io, kEmbeddedStream, [&] { io.Write(embedded, nullptr); });
  WriteSubStream(io, kOriginalStream, [&] { io.Write(OrigFileName, nullptr); });
  if (FileName.IsEmpty())
    saveEmbedded(io);
}

void TGraphics::saveEmbedded(TIO& io) {
  auto writeBytes = [&io](const QByteArray& bytes) {
    io.Write(static_cast<unsigned long>(bytes.size()), nullptr);
    io.Write(static_cast<const void*>(bytes.constData()), static_cast<long>(bytes.size()), nullptr);
  };
  switch (ImageType) {
  case RasterImage:
  case OtherRasterImage: {
    QByteArray bytes = pDib ? pDib->ToPacked() : QByteArray();
    MemoryHandle png;
    const bool asPng = pDib && DeskTop.bCompressGraphics &&
                       vdibl4Dib2PNG(GetDibMemHandle(*pDib), png) == kVdiblOk && png;
    if (asPng)
      bytes = png->bytes();
    WriteSubStream(io, kPngStream, [&] { io.Write(asPng, nullptr); });
    writeBytes(bytes);
    break;
  }
  case MetaFileImage:
    writeBytes(pMetaFile ? pMetaFile->Bits() : QByteArray());
    break;
  case EnhMetaFileImage:
    writeBytes(pEnhMetaFile ? pEnhMetaFile->EmfBits() : QByteArray());
    break;
  default:
    break;
  }
}

void TGraphics::Load(TIO& io, bool defaults, bool keepNames) {
  TObject::Load(io, defaults, keepNames);
  const int version = VersionOf(Label);
  // The name as stored decides whether picture data follow, before any placeholder marks.
  TVoraContents storedName;
  if (!defaults) {
    char buffer[kNameBufferSize] = {};
    io.Read(buffer, kNameBufferSize);
    storedName = TVoraContents(QByteArray(buffer));
    ReadSubStream(io, kGraphicsNameStream, [&] { io.Read(storedName); });
    int cx = 0;
    int cy = 0;
    io.Read(ImageType);
    io.Read(cx);
    io.Read(cy);
    PixelSize = TSize(cx, cy);
    FileName = storedName;
  }
  if (GetVariable() && !FileName.GetWide().contains(QLatin1Char('?')))
    FileName = FileName.IsEmpty() ? TVoraContents("?????") : FileName + TVoraContents("?");
  if (version >= kFirstVersionWithMirrors) {
    io.Read(bVertMirror);
    io.Read(bHorzMirror);
  }
  if (version >= kFirstVersionWithResizeMode)
    io.Read(ResizeMode);
  bMemoryCard = false;
  if (version >= kFirstVersionWithMemoryCard) {
    io.Read(bMemoryCard);
    if (bMemoryCard) {
      short length = 0;
      io.Read(length);
      if (length < kShortestCardRecord || length > TMCGraphicInfo::kSize)
        throw TIOError("a memory-card record of " + std::to_string(length) + " bytes (damaged)");
      QByteArray record(length, '\0');
      io.Read(static_cast<void*>(record.data()), static_cast<int>(length));
      MCGraphic = TMCGraphicInfo::FromBytes(record);
      io.Read(bMCOption1);
      io.Read(bMCOption2);
      RotateFlag = kAllQuarters;
    }
  }
  if (isMetaFile() && Rotation > 3)
    Rotation = GetRotation90();
  if (defaults) {
    CheckForObjectNameChange(false);
    return;
  }
  bool embedded = false;
  if (!ReadSubStream(io, kEmbeddedStream, [&] { io.Read(embedded); }) || GetVariable())
    embedded = false;
  OrigFileName.Clear();
  if (!ReadSubStream(io, kOriginalStream, [&] { io.Read(OrigFileName); }))
    OrigFileName.Clear();
  const bool fileMissing = !QFileInfo(storedName.GetWide()).isFile();
  if (storedName.IsEmpty() || (embedded && fileMissing))
    loadEmbedded(io);
  else
    loadMissingFile();
  if (fileMissing && embedded && QFileInfo(OrigFileName.GetWide()).isReadable()) {
    FileName = OrigFileName;
    CreateFromFile(true);
  }
  CheckForObjectNameChange(false);
}

// A picture whose bytes are damaged or longer than the stream leaves the object without a picture;
// a damaged metafile raises 1581.
void TGraphics::loadEmbedded(TIO& io) {
  deletePictures();
  const int type = ImageType;
  bool png = false;
  if (type == RasterImage || type == OtherRasterImage)
    ReadSubStream(io, kPngStream, [&] { io.Read(png); });
  else if (type != MetaFileImage && type != EnhMetaFileImage)
    return;
  QByteArray bytes;
  try {
    unsigned long size = 0;
    io.Read(size);
    bytes = ReadEmbeddedBytes(io, static_cast<quint32>(size));
  } catch (const TIOError&) {
    ImageType = NoImage;
    return;
  }
  if (type == MetaFileImage) {
    TMetaFilePict metaFile = TMetaFilePict::FromBits(bytes);
    if (metaFile.IsNull())
      throw TXGraphLoad(TXGraphLoad::kBadEmbeddedMetaFile, ResourceText(kBadMetaFileText));
    pMetaFile = std::make_unique<TMetaFilePict>(std::move(metaFile));
  } else if (type == EnhMetaFileImage) {
    TEnhMetaFilePict metaFile = TEnhMetaFilePict::FromEmf(bytes);
    if (metaFile.IsNull())
      throw TXGraphLoad(TXGraphLoad::kBadEmbeddedMetaFile, ResourceText(kBadMetaFileText));
    pEnhMetaFile = std::make_unique<TEnhMetaFilePict>(std::move(metaFile));
  } else {
    pDib = png ? dibFromPng(bytes) : nullptr;
    if (!png) {
      TDib dib = TDib::FromPacked(bytes);
      if (!dib.IsNull())
        pDib = std::make_unique<TDib>(std::move(dib));
    }
    if (!pDib)
      ImageType = NoImage;
  }
}

// A picture file missing while the label is read: its original file when that is there; a
// memory-card graphic keeps its name; otherwise the user decides (ignore, discard, browse), or an
// automation server discards it.
void TGraphics::loadMissingFile() {
  try {
    CreateFromFile(true);
    return;
  } catch (const TXOwl&) {
    if (QFileInfo(OrigFileName.GetWide()).isFile()) {
      FileName = OrigFileName;
      CreateFromFile(true);
      return;
    }
  }
  if (bMemoryCard) {
    FileName = OrigFileName;
    return;
  }
  if (bRealAutomation)
    throw TXGraphLoad(TXGraphLoad::kDiscard, QStringLiteral("DISCARD"));
  ExtVoraError.AddMessage(OrigFileName, TVoraContents());
  const QByteArray missing = (OrigFileName.GetWide().isEmpty() ? FileName : OrigFileName).GetNarrow();
  switch (ErrorHandler(kMissingPictureQuestion, 0, nullptr, missing.constData())) {
  case TXGraphLoad::kIgnore: throw TXGraphLoad(TXGraphLoad::kIgnore, QStringLiteral("IGNORE"));
  case TXGraphLoad::kDiscard: throw TXGraphLoad(TXGraphLoad::kDiscard, QStringLiteral("DISCARD"));
  case TXGraphLoad::kBrowse: throw TXGraphLoad(TXGraphLoad::kBrowse, QStringLiteral("BROWSE"));
  default: break;
  }
}
