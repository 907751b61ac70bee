/*
 * Exercises the picture library's reading, saving, turning, brightening and converting, mostly
 * against pictures built in memory. The vdibl4 calls that change or save a picture take a BMP file
 * image, while reading and transforming give back a packed DIB, so small helpers carry data
 * between the two forms and QImage for comparison. Formats the tests cannot get from Qt or the
 * library are assembled byte by byte, which also lets a test set one header field to a hostile
 * value. Failure tests look at the error code and, in several places, at whether the output handle
 * was emptied. Files live in a temporary folder belonging to the running test.
 */
#include "outside/image/DibCodec.h"
#include "outside/image/PcxCodec.h"
#include "outside/image/vdibl.h"
#include "support/HeapPeak.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <openjpeg.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A small picture with a different colour in every pixel; an odd width exercises row padding.
QImage TestPicture() {
  // The factors keep each channel below 256 at this size: the largest values are 180, 200 and 200,
  // so nothing wraps. A row is 7 x 3 = 21 bytes, which a BMP pads to 24.
  QImage image(7, 5, QImage::Format_RGB888);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(30 * x, 50 * y, 20 * (x + y)));
  return image;
}

// Compares sizes first, so a null image from a failed read differs from a real picture and no
// pixel is fetched outside either one. Alpha is ignored, and the tolerance applies to each channel
// on its own.
bool SamePixels(const QImage& a, const QImage& b, int tolerance = 0) {
  if (a.size() != b.size())
    return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (qAbs(qRed(p) - qRed(q)) > tolerance || qAbs(qGreen(p) - qGreen(q)) > tolerance ||
          qAbs(qBlue(p) - qBlue(q)) > tolerance)
        return false;
    }
  return true;
}

// ASSERT_TRUE needs a void function and leaves only this helper, so a test goes on after a failed
// open. The file is closed on return, so the bytes are there for the next read.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A GIF with a 256-colour table whose LZW stream sends a clear code before the codes would grow
// past 9 bits, so every pixel goes out as its own code.
QByteArray MakeGif(const QImage& image, QVector<QRgb>& table) {
  // The colour table is handed back because the palette may not hold the source colours exactly;
  // the caller passes it to PaletteImage to work out what a reader should return.
  const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  table = indexed.colorTable();
  QByteArray gif("GIF89a");
  auto put16 = [&gif](int v) { gif.append(char(v & 0xFF)).append(char(v >> 8)); };
  put16(image.width());
  put16(image.height());
  gif.append(char(0xF7)).append('\0').append('\0');  // global table of 256 entries
  // The header byte promises 256 entries, so a shorter table is filled up with black to keep the
  // following blocks at their right offsets.
  for (int i = 0; i < 256; ++i) {
    const QRgb c = i < table.size() ? table[i] : 0;
    gif.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
  }
  gif.append(',');
  put16(0);
  put16(0);
  put16(image.width());
  put16(image.height());
  gif.append('\0').append(char(8));  // no local table; LZW minimum code size 8
  QByteArray codes;
  quint32 bits = 0;
  int count = 0, sinceClear = 0;
  // GIF packs codes from the lowest bit up. At most 7 bits are left over between calls, so 16 bits
  // are the most held at once. The first clear code, 256, puts out the byte 0x00 and leaves one
  // bit set for the next code to join.
  auto putCode = [&](int code) {
    bits |= quint32(code) << count;
    for (count += 9; count >= 8; count -= 8, bits >>= 8)
      codes.append(char(bits & 0xFF));
  };
  for (int y = 0; y < indexed.height(); ++y)
    for (int x = 0; x < indexed.width(); ++x) {
      // A decoder adds a table entry for each code after the first one following a clear, starting
      // at 258. With 250 pixels between clears the last entry is 506, short of 512 where codes
      // would widen to 10 bits.
      if (sinceClear++ % 250 == 0)
        putCode(256);
      putCode(indexed.pixelIndex(x, y));
    }
  // Code 257 ends the stream; the bits still waiting are then written as a last, partly filled
  // byte.
  putCode(257);
  if (count > 0)
    codes.append(char(bits & 0xFF));
  // Image data goes in blocks of at most 255 bytes, each led by its length in one byte. The zero
  // length added at the return ends the chain, and the semicolon ends the file.
  for (qsizetype i = 0; i < codes.size(); i += 255) {
    const QByteArray block = codes.mid(i, 255);
    gif.append(char(block.size())).append(block);
  }
  return gif.append('\0').append(';');
}

// A JP2 file encoded losslessly with OpenJPEG.
bool WriteJp2(const QImage& source, const QString& path) {
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  opj_image_cmptparm_t parts[3] = {};
  for (auto& p : parts) {
    p.dx = p.dy = 1;
    p.w = OPJ_UINT32(image.width());
    p.h = OPJ_UINT32(image.height());
    p.prec = 8;
  }
  // The C objects are owned by unique_ptr so that each early return frees them. Being declared
  // last, the stream is destroyed first, which closes the file before the caller reads it.
  std::unique_ptr<opj_image_t, void (*)(opj_image_t*)> raw(opj_image_create(3, parts, OPJ_CLRSPC_SRGB),
                                                            opj_image_destroy);
  // The image's extent has to be set apart from the component sizes; the encoder takes the
  // picture's area from it.
  raw->x1 = OPJ_UINT32(image.width());
  raw->y1 = OPJ_UINT32(image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      for (int c = 0; c < 3; ++c)
        raw->comps[c].data[y * image.width() + x] = image.constScanLine(y)[3 * x + c];
  std::unique_ptr<opj_codec_t, void (*)(opj_codec_t*)> codec(opj_create_compress(OPJ_CODEC_JP2), opj_destroy_codec);
  opj_cparameters_t parameters;
  opj_set_default_encoder_parameters(&parameters);
  // Two resolutions mean a single halving. OpenJPEG refuses more levels than the tile size allows,
  // and its default of six would need tiles of at least 32 pixels, not 7 x 5.
  parameters.numresolution = 2;
  if (!opj_setup_encoder(codec.get(), &parameters, raw.get()))
    return false;
  std::unique_ptr<opj_stream_t, void (*)(opj_stream_t*)> stream(
      opj_stream_create_default_file_stream(QFile::encodeName(path).constData(), OPJ_FALSE), opj_stream_destroy);
  return stream && opj_start_compress(codec.get(), raw.get(), stream.get()) &&
         opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
}

// An 8-bit PCX with a palette at its end, run-length encoded by hand.
QByteArray MakePcx8(const QImage& image, QVector<QRgb>& table) {
  const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  table = indexed.colorTable();
  // PCX rows have an even number of bytes, so 7 pixels take 8 and the loop below writes a zero for
  // the extra one.
  const int bytesPerLine = (image.width() + 1) & ~1;
  QByteArray pcx(128, '\0');
  auto put16 = [&pcx](int at, int v) { qToLittleEndian(quint16(v), pcx.data() + at); };
  pcx[0] = 0x0A;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 8;
  // The header holds the last column and row, not the size: 6 and 4 for a picture of 7 x 5.
  put16(8, image.width() - 1);
  put16(10, image.height() - 1);
  pcx[65] = 1;
  put16(66, bytesPerLine);
  // Each byte is written as a run of one, 0xC1 and then the value. A bare value of 0xC0 or more
  // would be taken for a run count, so this form suits any palette index.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < bytesPerLine; ++x)
      pcx.append(char(0xC1)).append(char(x < image.width() ? indexed.pixelIndex(x, y) : 0));
  // The marker byte 12 comes right before the 768 palette bytes, so a reader finds it 769 bytes
  // from the end. Short tables are filled up with black.
  pcx.append(char(12));
  for (int i = 0; i < 256; ++i) {
    const QRgb c = i < table.size() ? table[i] : 0;
    pcx.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
  }
  return pcx;
}

// Applies the same palette and dithering as the writers did, so the expected picture carries the
// same colour loss as the file.
QImage PaletteImage(const QImage& image, const QVector<QRgb>& table) {
  return image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither).convertToFormat(QImage::Format_RGB888);
}

MemoryHandle FileImageOf(const QByteArray& packedDib) {
  return MemoryBlock::fromBytes(DibCodec::ToFileImage(packedDib));
}
// The handle is dereferenced without a check, so it must hold a picture.
MemoryHandle FileImageOf(const MemoryHandle& packedDib) { return FileImageOf(packedDib->bytes()); }

// An empty handle becomes a null image, so a failed call shows up as a mismatch instead of a
// crash.
QImage ImageOfDib(const MemoryHandle& packedDib) {
  return packedDib ? DibCodec::FromPackedDib(packedDib->bytes()) : QImage();
}
QImage ImageOfDib(const QByteArray& packedDib) { return DibCodec::FromPackedDib(packedDib); }

MemoryHandle Block(const QByteArray& bytes) { return MemoryBlock::fromBytes(bytes); }

// GoogleTest builds a new fixture for each test, so files of the same name in two tests never
// meet, and the folder is removed with the fixture.
class ImageLibrary : public testing::Test {
protected:
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }
};

struct FormatCase {
  const char* name;
  int tolerance;  // JPEG is lossy
  std::function<QImage(const QString& path)> make;  // writes the file, returns what it should read as
};

TEST_F(ImageLibrary, ReadsEveryFormatAndDamagedFilesGiveTheLoadError) {
  const QImage picture = TestPicture();
  const FormatCase cases[] = {
      {"a.bmp", 0, [&](const QString& p) { picture.save(p, "BMP"); return picture; }},
      {"a.png", 0, [&](const QString& p) { picture.save(p, "PNG"); return picture; }},
      {"a.jpg", 40, [&](const QString& p) { picture.save(p, "JPEG", 100); return picture; }},
      {"a.gif", 0, [&](const QString& p) {
         QVector<QRgb> table;
         WriteFile(p, MakeGif(picture, table));
         return PaletteImage(picture, table);
       }},
      {"a.tif", 0, [&](const QString& p) {
         EXPECT_EQ(vdibl4SaveEx(FileImageOf(DibCodec::ToPackedDib(picture)), kVdiblTiff, p, 0), kVdiblOk);
         return picture;
       }},
      {"a.pcx", 0, [&](const QString& p) {
         QVector<QRgb> table;
         WriteFile(p, MakePcx8(picture, table));
         return PaletteImage(picture, table);
       }},
      {"b.pcx", 0, [&](const QString& p) { WriteFile(p, PcxCodec::Write24Bit(picture)); return picture; }},
      {"a.jp2", 0, [&](const QString& p) { EXPECT_TRUE(WriteJp2(picture, p)); return picture; }},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(c.name);
    const QImage expected = c.make(path);
    // Shared by the good read and the damaged ones: it still holds the picture when the file of 20
    // bytes is read, so finding it empty afterwards shows that a failed read clears its output.
    MemoryHandle dib;
    ASSERT_EQ(vdibl4Read(path, dib), kVdiblOk);
    EXPECT_TRUE(SamePixels(ImageOfDib(dib), expected, c.tolerance));

    // Cut short: the header alone, or the data stopping half way, is a load error, never a crash.
    const QByteArray whole = ReadFile(path);
    const QString damaged = Path(QString("damaged-") + c.name);
    WriteFile(damaged, whole.left(20));
    EXPECT_EQ(vdibl4Read(damaged, dib), kVdiblCannotRead);
    EXPECT_FALSE(dib);
    // Cuts the file at about sixteen places, moving at least one byte a time so that the loop ends
    // for tiny files too. The results are not compared, since some decoders accept a partial
    // picture; the reads only have to return.
    for (qsizetype cut = 21; cut < whole.size(); cut += qMax<qsizetype>(1, whole.size() / 16)) {
      WriteFile(damaged, whole.left(cut));
      vdibl4Read(damaged, dib);
    }
  }
  MemoryHandle dib;
  EXPECT_EQ(vdibl4Read(Path("missing.png"), dib), kVdiblCannotRead);
  WriteFile(Path("text.bmp"), "not a picture at all");
  EXPECT_EQ(vdibl4Read(Path("text.bmp"), dib), kVdiblCannotRead);
}

TEST_F(ImageLibrary, MutatedFilesNeverCrashTheReaders) {
  // Our own readers (BMP checks, PCX) get flipped bytes in their headers and data.
  const QImage picture = TestPicture();
  QVector<QRgb> table;
  const QByteArray files[] = {DibCodec::ToFileImage(DibCodec::ToPackedDib(picture)),
                              DibCodec::ToFileImage(DibCodec::ToPackedDib(picture.convertToFormat(QImage::Format_Indexed8))),
                              PcxCodec::Write24Bit(picture), MakePcx8(picture, table)};
  // The fixed seed makes the same mutations on each run, so a failure can be repeated. The
  // arithmetic is unsigned, where wrapping is well defined.
  quint32 seed = 12345;
  auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
  const QString path = Path("mutated");
  for (const QByteArray& file : files) {
    for (int round = 0; round < 150; ++round) {
      QByteArray bytes = file;
      for (int flips = 1 + int(next() % 4); flips > 0; --flips) {
        // Mostly the headers, where sizes and offsets live.
        const qsizetype at = next() % 2 ? qsizetype(next() % 130) % bytes.size() : qsizetype(next() % bytes.size());
        bytes[at] = char(next() >> 16);
      }
      WriteFile(path, bytes.left(qsizetype(next() % 4 ? bytes.size() : next() % bytes.size())));
      MemoryHandle dib;
      // A damaged file may still be readable, so either outcome is accepted; success must come
      // with a picture in the handle.
      if (vdibl4Read(path, dib) == kVdiblOk) {
        EXPECT_TRUE(dib);
      }
    }
  }
}

TEST_F(ImageLibrary, HugeDimensionsInAHeaderAreRefused) {
  QByteArray pcx = PcxCodec::Write24Bit(TestPicture());
  // Offsets 8 and 10 hold the last column and row, so this asks for 30001 x 30001, about 900
  // million pixels, from a file with the data of 35.
  qToLittleEndian(quint16(30000), pcx.data() + 8);
  qToLittleEndian(quint16(30000), pcx.data() + 10);
  EXPECT_TRUE(PcxCodec::Read(pcx).isNull());

  MemoryHandle bmp = FileImageOf(DibCodec::ToPackedDib(TestPicture()));
  // Past the 14 bytes of the file header, the width is at 4 and the height at 8 of the info
  // header. Their product is 10,000,000,000 pixels, more than 32 bits hold, so a check made in
  // 32-bit arithmetic could be fooled.
  qToLittleEndian(qint32(100000), bmp->data() + 14 + 4);
  qToLittleEndian(qint32(100000), bmp->data() + 14 + 8);
  MemoryHandle dib;
  EXPECT_EQ(vdibl4AdjustBrightness(bmp, dib, 10), kVdiblBadImage);
  // Two bytes carry the signature but no header to read; this and a null handle have to give the
  // same error as bad dimensions.
  EXPECT_EQ(vdibl4Transform(Block("BM"), dib, 90, 0, 0), kVdiblBadImage);
  EXPECT_EQ(vdibl4Transform(nullptr, dib, 90, 0, 0), kVdiblBadImage);
}

// A BMP file image of one row of 8-bit pixels with the colour table given.
QByteArray IndexedBmp(const QList<QRgb>& colours, const QByteArray& pixels) {
  // Rows are padded to 4 bytes: 4 pixels take 4 bytes, 5 take 8. Each colour takes 4 bytes in the
  // table.
  const int tableSize = 4 * int(colours.size()), rowBytes = (int(pixels.size()) + 3) / 4 * 4;
  QByteArray bmp(14 + 40 + tableSize + rowBytes, '\0');
  char* p = bmp.data();
  p[0] = 'B', p[1] = 'M';
  qToLittleEndian(quint32(bmp.size()), p + 2);
  // The pixels start after both headers and the table: with two colours at 14 + 40 + 8 = 62, in a
  // file of 66 bytes when the row has 4 pixels.
  qToLittleEndian(quint32(14 + 40 + tableSize), p + 10);
  qToLittleEndian(quint32(40), p + 14);
  qToLittleEndian(qint32(pixels.size()), p + 18);
  qToLittleEndian(qint32(1), p + 22);
  qToLittleEndian(quint16(1), p + 26);
  qToLittleEndian(quint16(8), p + 28);
  qToLittleEndian(quint32(colours.size()), p + 46);
  for (int i = 0; i < colours.size(); ++i) {
    // Table entries are stored blue, green, red; the fourth byte stays zero from the initial fill.
    p[54 + 4 * i] = char(qBlue(colours[i]));
    p[55 + 4 * i] = char(qGreen(colours[i]));
    p[56 + 4 * i] = char(qRed(colours[i]));
  }
  std::copy(pixels.begin(), pixels.end(), p + 54 + tableSize);
  return bmp;
}

TEST_F(ImageLibrary, PixelsBeyondAShortColourTableAreBlack) {
  // Values 0 and 1 are in the table of two colours; 0xC8 and 0xFF (200 and 255) point beyond it.
  const QByteArray bmp = IndexedBmp({qRgb(255, 0, 0), qRgb(0, 0, 255)}, QByteArray("\x00\x01\xC8\xFF", 4));
  const QImage image = DibCodec::FromFileImage(bmp);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.colorCount(), 256);  // Qt draws through the table without checking the values
  MemoryHandle dib;
  // Mirroring puts the first pixel last, so the two valid colours are expected in columns 3 and 2
  // and black in the others. It also takes the short table through a whole read, change and write.
  ASSERT_EQ(vdibl4Transform(Block(bmp), dib, 0, 1, 0), kVdiblOk);
  const QImage mirrored = ImageOfDib(dib);
  ASSERT_EQ(mirrored.size(), QSize(4, 1));
  EXPECT_EQ(mirrored.pixel(3, 0), qRgb(255, 0, 0));
  EXPECT_EQ(mirrored.pixel(2, 0), qRgb(0, 0, 255));
  EXPECT_EQ(mirrored.pixel(1, 0), qRgb(0, 0, 0));
  EXPECT_EQ(mirrored.pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(ImageLibrary, BmpHeadersWhoseRowSizeCannotBeComputedAreRefused) {
  QByteArray bmp = IndexedBmp({qRgb(0, 0, 0)}, QByteArray(4, '\0'));
  // Only the width is spoiled at first; the rest of the header stays consistent, so the refusals
  // come from the fields set here and below.
  qToLittleEndian(qint32(0x7FFFFFFF), bmp.data() + 18);
  for (quint16 bits : {quint16(2), quint16(7), quint16(0xFFFF)}) {  // no BMP has these
    qToLittleEndian(bits, bmp.data() + 28);
    EXPECT_TRUE(DibCodec::FromFileImage(bmp).isNull()) << bits;
  }
  qToLittleEndian(quint16(32), bmp.data() + 28);
  // The byte count would be (2^33 - 4) x (2^31 - 1), beyond a signed 64-bit number. Wrapped, it
  // would be negative and slip under a plain upper limit.
  qToLittleEndian(qint32(0x7FFFFFFF), bmp.data() + 22);  // rows of 8 GB, 2^31 of them
  EXPECT_TRUE(DibCodec::FromFileImage(bmp).isNull());
}

TEST_F(ImageLibrary, PicturesTurnedBeyondThePixelLimitAreRefused) {
  const MemoryHandle thin = FileImageOf(DibCodec::ToPackedDib(QImage(20000, 1, QImage::Format_Mono)));
  MemoryHandle dib;
  // At 46 degrees the box around a line of 20,000 pixels is about 13,900 x 14,400, some 200
  // million pixels, so the limit has to be applied to the result and not just to the source.
  EXPECT_EQ(vdibl4Transform(thin, dib, 46, 0, 0), kVdiblBadImage);
  EXPECT_EQ(vdibl4Transform(thin, dib, 90, 0, 0), kVdiblOk);  // a quarter turn keeps the size
}

// A bare JPEG 2000 code stream whose header asks for a picture of the size and components, cut into
// tiles of tile x tile pixels (one tile when 0), followed by the first tile of empty packets (one a
// component): the decoder makes it all zeros.
QByteArray Jpeg2000Header(quint32 width, quint32 height, quint16 components, quint32 tile = 0) {
  QByteArray j2k;
  // JPEG 2000 numbers are stored with the high byte first, unlike those in the BMP, PCX and GIF
  // builders.
  auto u8 = [&j2k](int v) { j2k.append(char(v)); };
  auto u16 = [&j2k](int v) { j2k.append(char(v >> 8)).append(char(v & 0xFF)); };
  auto u32 = [&](quint32 v) { u16(int(v >> 16)), u16(int(v & 0xFFFF)); };
  u16(0xFF4F);  // SOC
  // The segment length counts its own two bytes but not the marker: 38 fixed bytes and 3 for each
  // component, so 47 for three components.
  u16(0xFF51), u16(38 + 3 * components), u16(0);  // SIZ
  // In order: picture size, picture offset, tile size, tile offset. A tile of 0 stands for the
  // whole picture, giving a single tile.
  u32(width), u32(height), u32(0), u32(0), u32(tile ? tile : width), u32(tile ? tile : height), u32(0), u32(0);
  u16(components);
  for (int i = 0; i < components; ++i)
    u8(7), u8(1), u8(1);  // 8 bits unsigned, no subsampling
  // One layer and no wavelet decomposition leave one packet for each component in a tile, which is
  // what lets the tile data below be so short. The last byte picks the reversible transform.
  u16(0xFF52), u16(12), u8(0), u8(0), u16(1), u8(0), u8(0), u8(4), u8(4), u8(0), u8(1);  // COD
  u16(0xFF5C), u16(4), u8(0x40), u8(0x40);  // QCD
  // A tile-part length of 0 means that the part runs on to the end of the code stream, so no size
  // has to be worked out.
  u16(0xFF90), u16(10), u16(0), u32(0), u8(0), u8(1);  // SOT
  u16(0xFF93);  // SOD
  // A packet whose first header bit is 0 is empty, so one zero byte stands for each packet.
  j2k.append(QByteArray(components, '\0'));
  u16(0xFFD9);  // EOC
  return j2k;
}

TEST_F(ImageLibrary, Jpeg2000DecoderMemoryCountsInTheLimit) {
  // The small picture is the control: it shows that the built stream is readable, so the refusals
  // below are due to size and not to a malformed header.
  WriteFile(Path("small.j2k"), Jpeg2000Header(8, 8, 3));
  MemoryHandle dib;
  ASSERT_EQ(vdibl4Read(Path("small.j2k"), dib), kVdiblOk);
  // Within the pixel limit, but OpenJPEG's planes and the picture would take a gigabyte.
  WriteFile(Path("large.j2k"), Jpeg2000Header(8192, 8192, 3));
  // 8192 x 8192 is 67,108,864 pixels. OpenJPEG keeps each sample in 32 bits, so three planes alone
  // take 805,306,368 bytes before the finished picture is counted.
  EXPECT_EQ(vdibl4Read(Path("large.j2k"), dib), kVdiblCannotRead);
  // The pixel count is just under 2^64, so multiplying it by components or bytes would overflow
  // even 64 bits; the limit must be tested without forming that product.
  WriteFile(Path("wide.j2k"), Jpeg2000Header(0xFFFFFFF0u, 0xFFFFFFF0u, 3));
  EXPECT_EQ(vdibl4Read(Path("wide.j2k"), dib), kVdiblCannotRead);
}

// The code stream in a JP2 file: the signature box, a file type box and the code stream box.
QByteArray InJp2(const QByteArray& codeStream) {
  // A box starts with its length, header included, and a four-letter type. The array sizes are
  // passed explicitly because the literals contain zero bytes, where a plain C string would end.
  QByteArray jp2("\0\0\0\x0CjP  \r\n\x87\n", 12);
  // The literal is split after \x14 because the f of ftyp is a hexadecimal digit and would be read
  // as part of the escape.
  jp2 += QByteArray("\0\0\0\x14" "ftypjp2 \0\0\0\0jp2 ", 20);
  QByteArray length(4, '\0');
  qToBigEndian<quint32>(quint32(8 + codeStream.size()), length.data());
  return jp2 + length + "jp2c" + codeStream;
}

// OpenJPEG sets up every tile while it reads the header: a small picture cut into 32,769 tiles of
// 8 x 8 pixels is refused from its header, in a bare code stream and in a JP2 file, before OpenJPEG
// takes hundreds of megabytes for the tiles.
TEST_F(ImageLibrary, Jpeg2000TilesCountInTheLimit) {
  MemoryHandle dib;
  // 64 tiles, of which only the first has data, are still read, so being tiled or incomplete is
  // not what gets the next files refused.
  WriteFile(Path("tiled.j2k"), Jpeg2000Header(64, 64, 1, 8));
  EXPECT_EQ(vdibl4Read(Path("tiled.j2k"), dib), kVdiblOk);
  WriteFile(Path("many-tiles.j2k"), Jpeg2000Header(262152, 8, 1, 8));
  WriteFile(Path("many-tiles.jp2"), InJp2(Jpeg2000Header(262152, 8, 1, 8)));
  for (const char* file : {"many-tiles.j2k", "many-tiles.jp2"}) {
    // Created inside the loop, before the read, so that each file is measured by itself. The
    // refusal is checked everywhere, the bound of 16 MiB only where measuring is available.
    const HeapPeak peak;
    EXPECT_EQ(vdibl4Read(Path(file), dib), kVdiblCannotRead) << file;
    if (HeapPeak::Available())
      EXPECT_LT(peak.bytes(), 16ll << 20) << file << ": the tiles were set up";
  }
}

// A JP2 box whose 64-bit length reaches past the file (and past what a file offset holds) ends the
// search for the code stream: the picture is refused, nothing overflows.
TEST_F(ImageLibrary, Jpeg2000BoxesPastTheFileAreRefused) {
  // A length field of 1 says that the real length follows the type as a 64-bit number.
  QByteArray box("\0\0\0\x01" "free", 8);
  box += QByteArray("\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xF0", 8);
  // Offset 32 is just past the signature box of 12 bytes and the file type box of 20, so the long
  // box stands before the code stream. Adding its length, 0x7FFFFFFFFFFFFFF0, to 32 passes the
  // largest signed 64-bit value.
  WriteFile(Path("long-box.jp2"), InJp2(Jpeg2000Header(8, 8, 1)).insert(32, box));
  MemoryHandle dib;
  EXPECT_EQ(vdibl4Read(Path("long-box.jp2"), dib), kVdiblCannotRead);
}

TEST_F(ImageLibrary, QuarterTurnsAndMirrorsMovePixelsExactly) {
  const QImage picture = TestPicture();
  const MemoryHandle image = FileImageOf(DibCodec::ToPackedDib(picture));
  MemoryHandle dib;
  ASSERT_EQ(vdibl4Transform(image, dib, 90, 0, 0), kVdiblOk);
  const QImage turned = ImageOfDib(dib);
  ASSERT_EQ(turned.size(), QSize(5, 7));
  // Counter-clockwise: the top-right pixel comes to the top-left.
  EXPECT_EQ(turned.pixel(0, 0), picture.pixel(6, 0));
  // With a width of 7, a pixel at (x, y) goes to (y, 6 - x), so the bottom-left corner (0, 4)
  // lands at (4, 6).
  EXPECT_EQ(turned.pixel(4, 6), picture.pixel(0, 4));

  // Each result is a packed DIB and has to be wrapped as a file image before it can be turned
  // again. Four turns must restore every pixel, which shows any shift by a row or column.
  MemoryHandle current = image;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(vdibl4Transform(current, dib, 90, 0, 0), kVdiblOk);
    current = FileImageOf(dib);
  }
  EXPECT_TRUE(SamePixels(ImageOfDib(dib), picture));

  ASSERT_EQ(vdibl4Transform(image, dib, 0, 1, 0), kVdiblOk);
  EXPECT_TRUE(SamePixels(ImageOfDib(dib), picture.mirrored(true, false)));
  // Mirroring both ways is itself a half turn, so together with 180 degrees it gives the original
  // back.
  ASSERT_EQ(vdibl4Transform(image, dib, 180, 1, 1), kVdiblOk);
  EXPECT_TRUE(SamePixels(ImageOfDib(dib), picture));
  // Angles may be negative: -270 is the same turn as 90.
  ASSERT_EQ(vdibl4Transform(image, dib, -270, 0, 0), kVdiblOk);
  EXPECT_TRUE(SamePixels(ImageOfDib(dib), ImageOfDib(DibCodec::ToPackedDib(turned))));
  // A slanted turn mixes pixels, so only the growth is checked: the box is about (7 + 5) x 0.71 =
  // 8.5 pixels wide.
  ASSERT_EQ(vdibl4Transform(image, dib, 45, 0, 0), kVdiblOk);
  EXPECT_GT(ImageOfDib(dib).width(), picture.width());
}

TEST_F(ImageLibrary, BrightnessIsAddedAndClamped) {
  QImage picture(2, 1, QImage::Format_RGB888);
  picture.setPixel(0, 0, qRgb(10, 200, 250));
  picture.setPixel(1, 0, qRgb(0, 0, 0));
  const MemoryHandle image = FileImageOf(DibCodec::ToPackedDib(picture));
  MemoryHandle dib;
  // 10 + 100 gives 110, while 200 + 100 and 250 + 100 stop at 255 instead of wrapping to 44 and
  // 94.
  ASSERT_EQ(vdibl4AdjustBrightness(image, dib, 100), kVdiblOk);
  const QImage brighter = ImageOfDib(dib);
  EXPECT_EQ(brighter.pixel(0, 0), qRgb(110, 255, 255));
  EXPECT_EQ(brighter.pixel(1, 0), qRgb(100, 100, 100));
  // Starts from the first image again, so it also shows that the call before left its input alone:
  // 10 - 50 stops at 0 and 200 - 50 gives 150.
  ASSERT_EQ(vdibl4AdjustBrightness(image, dib, -50), kVdiblOk);
  EXPECT_EQ(ImageOfDib(dib).pixel(0, 0), qRgb(0, 150, 200));
}

TEST_F(ImageLibrary, MonochromeAndIndexedPicturesKeepTheirDepth) {
  QImage mono(9, 3, QImage::Format_Mono);
  mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  mono.fill(1);
  // The one black pixel is in the ninth column, so its bit is in the second byte of the last row;
  // a mistake in bit order, row order or row length would move it.
  mono.setPixel(8, 2, 0);
  const QByteArray dib = DibCodec::ToPackedDib(mono);
  // A packed DIB has no file header, so the bit count is at offset 14 of the data itself.
  EXPECT_EQ(qFromLittleEndian<quint16>(dib.constData() + 14), 1);
  EXPECT_EQ(dib.size(), 40 + 2 * 4 + 4 * 3);  // rows of 9 bits padded to 4 bytes
  EXPECT_TRUE(SamePixels(ImageOfDib(dib), mono));

  const QImage indexed = TestPicture().convertToFormat(QImage::Format_Indexed8);
  const QByteArray dib8 = DibCodec::ToPackedDib(indexed);
  EXPECT_EQ(qFromLittleEndian<quint16>(dib8.constData() + 14), 8);
  EXPECT_TRUE(SamePixels(ImageOfDib(dib8), indexed));
}

TEST_F(ImageLibrary, PngAndPcxConversionsRoundTrip) {
  QImage picture = TestPicture().convertToFormat(QImage::Format_ARGB32);
  const MemoryHandle image = FileImageOf(DibCodec::ToPackedDib(picture));
  MemoryHandle png, dib, pcx;
  ASSERT_EQ(vdibl4Dib2PNG(image, png), kVdiblOk);
  EXPECT_TRUE(png->bytes().startsWith("\x89PNG"));
  ASSERT_EQ(vdibl4PNG2Dib(png, dib), kVdiblOk);
  EXPECT_TRUE(SamePixels(ImageOfDib(dib), picture));
  ASSERT_EQ(vdibl4BmpTo24BitPCX(image, pcx), kVdiblOk);
  // 8 bits a sample here and 3 planes at offset 65 make up the 24 bits.
  EXPECT_EQ(pcx->bytes()[3], 8);
  EXPECT_EQ(pcx->bytes()[65], 3);
  EXPECT_TRUE(SamePixels(PcxCodec::Read(pcx->bytes()), picture));

  // A transparent pixel of a PNG lands on white.
  picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
  QByteArray transparentPng;
  {
    QBuffer buffer(&transparentPng);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
  }
  ASSERT_EQ(vdibl4PNG2Dib(Block(transparentPng), dib), kVdiblOk);
  EXPECT_EQ(ImageOfDib(dib).pixel(0, 0), qRgb(255, 255, 255));

  // The signature and the first chunk of a PNG take 33 bytes, so 30 cut into the size header. The
  // handle still holds the last picture and has to come back empty.
  EXPECT_EQ(vdibl4PNG2Dib(Block(png->bytes().left(30)), dib), kVdiblBadImage);
  EXPECT_FALSE(dib);
  EXPECT_EQ(vdibl4Dib2PNG(Block("BMxx"), png), kVdiblBadImage);
  EXPECT_FALSE(png);
  EXPECT_EQ(vdibl4BmpTo24BitPCX(nullptr, pcx), kVdiblBadImage);
}

TEST_F(ImageLibrary, SavesInEveryWrittenFormatAndReadsItBack) {
  const QImage picture = TestPicture();
  const MemoryHandle image = FileImageOf(DibCodec::ToPackedDib(picture));
  const struct {
    int format;
    const char* name;
    int tolerance;
  } formats[] = {{kVdiblBmp, "s.bmp", 0}, {kVdiblPng, "s.png", 0}, {kVdiblJpeg, "s.jpg", 40},
                 {kVdiblTiff, "s.tif", 0}, {kVdiblPcx, "s.pcx", 0}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.name);
    // 95 is the quality asked for; JPEG is the one format here allowed to differ from the source.
    ASSERT_EQ(vdibl4SaveEx(image, f.format, Path(f.name), 95), kVdiblOk);
    MemoryHandle dib;
    ASSERT_EQ(vdibl4Read(Path(f.name), dib), kVdiblOk);
    EXPECT_TRUE(SamePixels(ImageOfDib(dib), picture, f.tolerance));
  }
  // vdibl4Save chooses by the extension.
  ASSERT_EQ(vdibl4Save(image, Path("by-name.png")), kVdiblOk);
  EXPECT_TRUE(ReadFile(Path("by-name.png")).startsWith("\x89PNG"));
  // An extension that names no known format is written as BMP.
  ASSERT_EQ(vdibl4Save(image, Path("preview.xyz")), kVdiblOk);
  EXPECT_TRUE(ReadFile(Path("preview.xyz")).startsWith("BM"));

  EXPECT_EQ(vdibl4SaveEx(image, 99, Path("x.bin"), 0), kVdiblBadFormat);
  EXPECT_EQ(vdibl4SaveEx(image, kVdiblPng, Path("no-such-folder/x.png"), 0), kVdiblCannotWrite);
  // The 30 bytes end inside the 40-byte info header. The picture has to be rejected before the
  // target is created, so no empty file may be left behind.
  EXPECT_EQ(vdibl4SaveEx(Block(image->bytes().left(30)), kVdiblPng, Path("x.png"), 0), kVdiblBadImage);
  EXPECT_FALSE(QFile::exists(Path("x.png")));
}

}  // namespace
