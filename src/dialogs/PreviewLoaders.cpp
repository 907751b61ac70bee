/*
 * Fills a loader's three texts and optional picture from one of two file layouts. Both Open
 * methods clear the old picture, then build on the shared readers, which take their fields
 * strictly in stream order, so the calls must follow the layout. The label loader gives each
 * stream its own TIO, so the picture can fail alone; the stock loader runs through a single one,
 * where any read error ends the whole load.
 */
#include "dialogs/PreviewLoaders.h"

#include "core/ErrorHandler.h"
#include "outside/common/TIO.h"
#include "outside/common/TIOValues.h"
#include "platform/CompoundFile.h"
#include "platform/TXOwl.h"

#include <QFile>

namespace {

constexpr const char* kSignature = "Quintaral";
// Nine letters plus the terminating zero.
constexpr int kSignatureSize = 10;
constexpr const char* kContentsStream = "Contents";
constexpr const char* kPreviewStream = "VORA Preview";

QByteArray ReadText(TIO& io) {
  char buffer[TPreviewLoader::kMaxTextLength + 1] = {};
  io.Read(buffer, int(sizeof buffer));
  // Copies up to the first zero byte; the zero-filled buffer has one byte beyond the longest text.
  return QByteArray(buffer);
}

}  // namespace

int TPreviewLoader::ReadHeader(TIO& io) {
  char signature[kSignatureSize] = {};
  try {
    io.Read(signature, kSignatureSize);
  } catch (const TIOError&) {
    // A file of version 0 opens with the settings' first text, or with nothing readable as one.
  }
  if (qstrcmp(signature, kSignature) != 0) {
    // Goes back to the start so that ReadTexts gets the bytes just tried as a signature.
    io.Restart();
    return 0;
  }
  int version = 0;
  io.Read(version);
  return version;
}

void TPreviewLoader::ReadTexts(TIO& io) {
  Title = ReadText(io);
  Description = ReadText(io);
  Author = ReadText(io);
}

void TPreviewLoader::ReadPreview(TIO& io, qint64 streamLength) {
  Preview.reset();
  unsigned long size = 0;
  io.Read(size);
  if (size == 0)
    return;
  // A size beyond the stream or the bound is damage: nothing is allocated for it.
  if (qint64(size) > streamLength || qint64(size) > kMaxPreviewBytes)
    FailIO(QStringLiteral("a preview of %1 bytes passes the stream's end or bound").arg(size));
  // The bytes are consumed before the DIB is judged, so a rejected picture still leaves a stock's
  // texts next in the stream.
  TDib dib = TDib::FromPacked(ReadRawBytes(io, qint64(size)));
  if (!dib.IsNull())
    Preview = std::make_unique<TDib>(std::move(dib));
}

bool TVoraLoader::Open(int /*mode*/, const QString& path) {
  Preview.reset();
  std::unique_ptr<CompoundFile> file;
  try {
    file = CompoundFile::open(FileToRead(path));
  } catch (const CompoundFileError&) {
    return false;
  }
  const CompoundStorage& root = file->root();
  std::unique_ptr<ByteInput> contents = root.openStream(QString::fromLatin1(kContentsStream));
  if (!contents)
    return false;
  try {
    TIO io(contents.get(), nullptr);
    ReadHeader(io);
    ReadTexts(io);
  } catch (const TIOError&) {
    return false;
  }
  const QString previewName = QString::fromLatin1(kPreviewStream);
  std::unique_ptr<ByteInput> preview = root.openStream(previewName);
  if (!preview)
    return true;
  try {
    TIO io(preview.get(), nullptr);
    ReadPreview(io, preview->bytesLeft());
  } catch (const TIOError&) {
    // The texts are good: they show without a picture.
    Preview.reset();
  }
  return true;
}

bool TStockLoader::Open(int /*mode*/, const QString& path) {
  Preview.reset();
  QFile file(FileToRead(path));
  if (!file.open(QIODevice::ReadOnly))
    throw TXOwl(kOpenError, file.fileName());
  DeviceByteInput stream(file);
  try {
    TIO io(&stream, nullptr);
    // Version 20 goes straight to the texts; version 21 has the picture first.
    if (ReadHeader(io) > kLastVersionWithoutPreview)
      ReadPreview(io, file.size());
    ReadTexts(io);
  } catch (const TIOError& error) {
    // The picture may already be loaded when a text fails.
    Preview.reset();
    ErrorHandler(kOpenError, 0, nullptr, error.what());
    return false;
  }
  return true;
}
