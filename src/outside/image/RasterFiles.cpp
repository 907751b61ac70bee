/*
 * Loads pictures by matching the first bytes of the file to a decoder, and saves them by encoding
 * to bytes first and writing those bytes afterwards. Each decoder yields a QImage, and a failure
 * at any stage comes back as a null image or an empty byte array. The TIFF and JPEG 2000 paths
 * check the picture's size before the costly steps, and their library must open before its
 * functions are called.
 */
#include "outside/image/RasterFiles.h"

#include "outside/image/DibCodec.h"
#include "outside/image/ImageLibraryCalls.h"
#include "outside/image/Jpeg2000Header.h"
#include "outside/image/PcxCodec.h"
#include "platform/FileReplace.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>

#include <memory>
#include <optional>

namespace RasterFiles {
namespace {

// The length is passed because some signatures contain zero bytes, which would end a plain C
// string early. A head shorter than n never matches.
bool StartsWith(const QByteArray& head, const char* magic, int n) { return head.left(n) == QByteArray(magic, n); }

// libtiff and OpenJPEG report to stderr by default; the caller gets our result instead.
void SilenceTiff() {
  // These handlers are global to libtiff, not tied to one open file, so they are set before
  // TIFFOpen, which can itself report errors.
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
}

QImage ReadTiff(const QString& path) {
  if (!TiffLibrary().Open())
    return {};
  SilenceTiff();
  std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(QFile::encodeName(path).constData(), "r"), TIFFClose);
  if (!tiff)
    return {};
  // Both start at 0 because TIFFGetField leaves them untouched when the tag is absent; such a file
  // is then refused below.
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  if (width == 0 || height == 0 || qint64(width) * height > kMaxPixels)
    return {};
  // Four bytes a pixel leave no padding between QImage rows, so libtiff can fill the whole picture
  // as one block of width * height words.
  QImage image(int(width), int(height), QImage::Format_ARGB32);
  if (image.isNull())
    return {};
  // Rows of 0xAABBGGRR words from the top; QImage's ARGB32 words are 0xAARRGGBB.
  if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, reinterpret_cast<uint32_t*>(image.bits()),
                                 ORIENTATION_TOPLEFT, 0))
    return {};
  return image.rgbSwapped();
}

bool WriteTiff(const QImage& source, const QString& path) {
  if (!TiffLibrary().Open())
    return false;
  SilenceTiff();
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  // The file is completed by TIFFClose when this pointer goes out of scope, so the bytes on disk
  // can be read back only after this function has returned.
  std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(QFile::encodeName(path).constData(), "w"), TIFFClose);
  if (!tiff)
    return false;
  TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
  TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
  TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, uint32_t(16));
  for (int y = 0; y < image.height(); ++y)
    if (TIFFWriteScanline(tiff.get(), const_cast<uchar*>(image.constScanLine(y)), uint32_t(y), 0) < 0)
      return false;
  return true;
}

void IgnoreMessage(const char*, void*) {}

// One component's sample scaled to 8 bits.
int Sample8(const opj_image_comp_t& c, qint64 index) {
  // Signed samples are first moved up to start at 0: at 8 bits, -128 becomes 0. Deeper samples
  // then lose their low bits, so 4095 at 12 bits gives 4095 >> 4 = 255. The shifts need a prec
  // from 1 to 31, which ReadJpeg2000 checks before it calls this.
  int v = c.data[index];
  if (c.sgnd)
    v += 1 << (c.prec - 1);
  if (c.prec > 8)
    v >>= (c.prec - 8);
  else if (c.prec < 8)
    v <<= (8 - c.prec);
  return qBound(0, v, 255);
}

// OpenJPEG keeps every component as a plane of 32-bit samples, and the picture made of them takes
// four bytes a pixel: all of it stays within the memory of the largest picture read here.
constexpr qint64 kJpeg2000SampleBytes = 4;
constexpr qint64 kMaxJpeg2000Bytes = kMaxPixels * 4;

// Whether decoding the picture the header describes stays within the memory; checked before the
// decoder allocates for it.
bool FitsDecodeMemory(const opj_image_t& header) {
  // The subtraction is done in 64 bits so that reversed corners come out negative and are refused.
  // With each side limited to kMaxPixels the product below cannot overflow. Three components cost
  // 4 + 3 * 4 = 16 bytes a pixel, so the limit of 2^28 bytes allows 2^24 pixels.
  const qint64 width = qint64(header.x1) - header.x0, height = qint64(header.y1) - header.y0;
  if (width <= 0 || height <= 0 || width > kMaxPixels || height > kMaxPixels)
    return false;
  const qint64 bytesPerPixel = 4 + kJpeg2000SampleBytes * header.numcomps;
  return width * height <= kMaxJpeg2000Bytes / bytesPerPixel;
}

// OpenJPEG sets every tile up while it reads the header: a header that cuts even a small picture
// into tens of thousands of tiles costs seconds and hundreds of megabytes. Pictures cut into more
// tiles than this are refused from our own reading of the header, before OpenJPEG reads it.
constexpr qint64 kMaxJpeg2000Tiles = 1024;

QImage ReadJpeg2000(QFile& file, bool bareCodeStream) {
  // The order of the checks matters: the tile count is tested before OpenJPEG sees the file, and
  // the memory need between opj_read_header and opj_decode, when the dimensions are known but the
  // samples are not yet allocated. OpenJPEG opens the file again by its path, so the position this
  // read leaves in file does not affect it.
  const std::optional<Jpeg2000Header::Size> size = Jpeg2000Header::Read(file, bareCodeStream);
  if (!size || size->tiles > kMaxJpeg2000Tiles || !OpenJpegLibrary().Open())
    return {};
  const QString path = file.fileName();
  std::unique_ptr<opj_codec_t, void (*)(opj_codec_t*)> codec(
      opj_create_decompress(bareCodeStream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2), opj_destroy_codec);
  std::unique_ptr<opj_stream_t, void (*)(opj_stream_t*)> stream(
      opj_stream_create_default_file_stream(QFile::encodeName(path).constData(), OPJ_TRUE), opj_stream_destroy);
  if (!codec || !stream)
    return {};
  // Unlike libtiff's, these handlers belong to the one codec, so each new codec needs them, set
  // before the header is read.
  opj_set_error_handler(codec.get(), IgnoreMessage, nullptr);
  opj_set_warning_handler(codec.get(), IgnoreMessage, nullptr);
  opj_set_info_handler(codec.get(), IgnoreMessage, nullptr);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  if (!opj_setup_decoder(codec.get(), &parameters))
    return {};
  opj_image_t* raw = nullptr;
  if (!opj_read_header(stream.get(), codec.get(), &raw))
    return {};
  // The caller owns the image that opj_read_header allocates; from here on it is freed on every
  // return, and raw stays usable as a plain pointer to it.
  std::unique_ptr<opj_image_t, void (*)(opj_image_t*)> decoded(raw, opj_image_destroy);
  if (!FitsDecodeMemory(*raw))
    return {};
  if (!opj_decode(codec.get(), stream.get(), raw) || !opj_end_decompress(codec.get(), stream.get()))
    return {};
  if (raw->numcomps < 1)
    return {};
  const opj_image_comp_t& first = raw->comps[0];
  const qint64 width = first.w, height = first.h;
  if (width <= 0 || height <= 0 || width * height > kMaxPixels || !first.data)
    return {};
  // One or two components give a grey picture made from the first alone; with three or more, the
  // first three are taken as red, green and blue and the rest are ignored.
  const bool colour = raw->numcomps >= 3;
  // One index addresses the same pixel in each component used, so their sizes must be equal; a
  // picture with a component stored at reduced size is refused.
  for (OPJ_UINT32 i = 0; i < (colour ? 3u : 1u); ++i)
    if (raw->comps[i].w != first.w || raw->comps[i].h != first.h || !raw->comps[i].data ||
        raw->comps[i].prec < 1 || raw->comps[i].prec > 31)
      return {};
  QImage image(int(width), int(height), QImage::Format_RGB32);
  if (image.isNull())
    return {};
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const qint64 i = y * width + x;
      const int r = Sample8(raw->comps[0], i);
      line[x] = colour ? qRgb(r, Sample8(raw->comps[1], i), Sample8(raw->comps[2], i)) : qRgb(r, r, r);
    }
  }
  return image;
}

QImage ReadWithQt(const QString& path, const char* format) {
  QImageReader reader(path, format);
  // The pixels stay as stored: an orientation noted in the file's metadata is not applied.
  reader.setAutoTransform(false);
  QImage image;
  return reader.read(&image) ? image : QImage();
}

QByteArray EncodeWithQt(const QImage& image, const char* format, int quality) {
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  QImageWriter writer(&bytes, format);
  // A quality outside 1 to 100, such as the -1 passed for PNG, leaves the writer's own default,
  // except for JPEG.
  if (quality >= 1 && quality <= 100)
    writer.setQuality(quality);
  else if (qstrcmp(format, "JPEG") == 0)
    writer.setQuality(75);
  return writer.write(image) ? bytes.data() : QByteArray();
}

// libtiff writes by path: it writes a scratch file, whose bytes are the encoding.
QByteArray EncodeTiff(const QImage& image) {
  // Opening the scratch file creates it under a unique name, which libtiff then overwrites. The
  // file is deleted when scratch is destroyed, after its bytes have been read into the result.
  QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/tandrel-XXXXXX.tif"));
  if (!scratch.open() || !WriteTiff(image, scratch.fileName()))
    return {};
  QFile written(scratch.fileName());
  return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
}

}  // namespace

QImage Read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QByteArray head = file.read(16);
  // The signature test has already consumed 16 bytes, so decoders that take the whole content need
  // the file rewound first.
  if (StartsWith(head, "BM", 2))
    return DibCodec::FromFileImage(file.seek(0) ? file.readAll() : QByteArray());
  if (StartsWith(head, "\x89PNG", 4))
    return ReadWithQt(path, "PNG");
  if (StartsWith(head, "\xFF\xD8\xFF", 3))
    return ReadWithQt(path, "JPEG");
  if (StartsWith(head, "GIF8", 4))
    return ReadWithQt(path, "GIF");
  if (StartsWith(head, "II*\0", 4) || StartsWith(head, "MM\0*", 4))
    return ReadTiff(path);
  if (StartsWith(head, "\0\0\0\x0CjP  ", 8))
    return ReadJpeg2000(file, false);
  if (StartsWith(head, "\xFF\x4F\xFF\x51", 4))
    return ReadJpeg2000(file, true);
  // LooksLikePcx insists on a full header's length, which the 16-byte head lacks, so zeros pad it
  // out; only the first three bytes decide. PcxCodec::Read repeats the test on the real content,
  // so a truncated file still gives a null image.
  if (PcxCodec::LooksLikePcx(head + QByteArray(128, '\0')))
    return PcxCodec::Read(file.seek(0) ? file.readAll() : QByteArray());
  return {};
}

QByteArray Encode(const QImage& image, Kind kind, int quality) {
  if (image.isNull())
    return {};
  switch (kind) {
  case Kind::Bmp:
    return DibCodec::ToFileImage(DibCodec::ToPackedDib(image));
  case Kind::Png:
    return EncodeWithQt(image, "PNG", -1);
  case Kind::Jpeg:
    return EncodeWithQt(image.convertToFormat(QImage::Format_RGB888), "JPEG", quality);
  case Kind::Tiff:
    return EncodeTiff(image);
  case Kind::Pcx:
    return PcxCodec::Write24Bit(image);
  }
  return {};
}

bool Write(const QImage& image, Kind kind, const QString& path, int quality) {
  // Encoding is finished in memory before the path is touched, so an image that cannot be encoded
  // leaves an existing file as it was.
  const QByteArray bytes = Encode(image, kind, quality);
  return !bytes.isEmpty() && FileReplace::write(path, bytes, nullptr);
}

Kind KindOfPath(const QString& path) {
  // Only the part after the last dot counts, in either case: scan.v2.TIF is a TIFF.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == "png")
    return Kind::Png;
  if (suffix == "jpg" || suffix == "jpeg" || suffix == "jpe")
    return Kind::Jpeg;
  if (suffix == "tif" || suffix == "tiff")
    return Kind::Tiff;
  if (suffix == "pcx")
    return Kind::Pcx;
  return Kind::Bmp;
}

}  // namespace RasterFiles
