// Bitmaps in the Windows row layouts, device-independent bitmaps, and transfers between contexts.

#include "DrawingTestSupport.h"

#include "platform/DeviceCaps.h"
#include "platform/TDib.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// 17 pixels of one bit need 3 bytes, and rows are padded to an even number, so a row takes 4 bytes
// and three rows take 12. Seven bits of the third byte and the whole fourth byte are padding.
TEST(Bitmap, MonochromeBitsComeBackInWordPaddedRows) {
  TBitmap bitmap(17, 3, 1);
  TMemoryDC dc(bitmap, 203, 203);
  dc.FillRect(TRect(0, 0, 17, 3), TBrush(TColor::White));
  dc.SetPixel(TPoint(0, 0), TColor::Black);
  dc.SetPixel(TPoint(16, 2), TColor(40, 40, 40));  // dark colours become black
  dc.SetPixel(TPoint(9, 1), TColor(250, 200, 250));  // light ones white
  ASSERT_EQ(bitmap.WidthBytes(), 4);
  const QByteArray bits = bitmap.GetBitmapBits();
  ASSERT_EQ(bits.size(), 12);
  const auto byte = [&](int i) { return static_cast<uint8_t>(bits[i]); };
  EXPECT_EQ(byte(0), 0x7F);  // pixel 0 black, 1 to 7 white; 1 bits are white
  EXPECT_EQ(byte(1), 0xFF);
  EXPECT_EQ(byte(2), 0x80);  // pixel 16 white, the padding clear
  EXPECT_EQ(byte(3), 0x00);
  // Row 1 starts at byte 4, and pixel 9 lies in its second byte. The byte is still full, so the
  // light colour was stored as white.
  EXPECT_EQ(byte(4 + 1), 0xFF);
  EXPECT_EQ(byte(8 + 2), 0x00);  // pixel 16 of the last row black

  TBitmap copy(17, 3, 1);
  EXPECT_EQ(copy.SetBitmapBits(bits), 12);
  EXPECT_EQ(copy.GetBitmapBits(), bits);
  // One byte short of the 12 needed: the answer is 0 bytes taken.
  EXPECT_EQ(copy.SetBitmapBits(bits.left(11)), 0);  // too short: nothing changes
}

TEST(Bitmap, ColourBitsAreBlueGreenRed) {
  TBitmap bitmap(3, 1, 24);
  TMemoryDC dc(bitmap, 96, 96);
  dc.SetPixel(TPoint(1, 0), TColor(10, 20, 30));
  const QByteArray bits = bitmap.GetBitmapBits();
  ASSERT_EQ(bits.size(), 10);  // 9 bytes padded to 10
  // Pixel 1 starts at byte 3 and holds 30, 20, 10, the colour (10, 20, 30) backwards.
  EXPECT_EQ(bits.mid(3, 3), QByteArray("\x1e\x14\x0a", 3));
}

// 17 bits take 4 bytes whether padded to words or to dwords, so at this width the rows differ from
// those of GetBitmapBits in their order alone.
TEST(Bitmap, DibRowsAreDwordPaddedAndBottomUp) {
  TBitmap bitmap(17, 3, 1);
  TMemoryDC dc(bitmap, 96, 96);
  dc.FillRect(TRect(0, 0, 17, 3), TBrush(TColor::White));
  dc.SetPixel(TPoint(0, 0), TColor::Black);
  const TDib dib(bitmap);
  ASSERT_FALSE(dib.IsNull());
  EXPECT_EQ(dib.BitsPixel(), 1);
  EXPECT_EQ(dib.WidthBytes(), 4);
  EXPECT_TRUE(dib.IsBottomUp());
  const QByteArray& bits = dib.Bits();
  ASSERT_EQ(bits.size(), 12);
  // The top row, with its black first pixel, is the last one stored.
  EXPECT_EQ(static_cast<uint8_t>(bits[8]) & 0x80, 0);
  // Row 2 of the picture is stored first, at byte 0, and its leftmost pixel, the highest bit, is
  // white.
  EXPECT_EQ(static_cast<uint8_t>(bits[0]) & 0x80, 0x80);
  EXPECT_EQ(dib.ToImage().pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(dib.ToImage().pixelColor(0, 2), QColor(Qt::white));

  // A packed bitmap is header, colours and bits in one block; a BMP file has a file header in
  // front as well. Both must survive the way out and back.
  const TDib back = TDib::FromPacked(dib.ToPacked());
  ASSERT_FALSE(back.IsNull());
  EXPECT_EQ(back.Bits(), dib.Bits());
  const TDib file = TDib::FromBmpFile(dib.ToBmpFile());
  EXPECT_EQ(file.ToImage(), dib.ToImage());
}

TEST(Bitmap, DamagedPackedDibsAreRefused) {
  const QByteArray good = TDib(8, 8, 24).ToPacked();
  ASSERT_FALSE(TDib::FromPacked(good).IsNull());
  EXPECT_TRUE(TDib::FromPacked(good.left(good.size() - 1)).IsNull());  // bits cut short
  QByteArray tall = good;
  // Bytes 8 to 11 are the height, lowest byte first, so this makes it 0x7FFFFFFF rows where 8 are
  // present.
  tall[8] = '\xFF', tall[9] = '\xFF', tall[10] = '\xFF', tall[11] = '\x7F';  // an enormous height
  EXPECT_TRUE(TDib::FromPacked(tall).IsNull());
  QByteArray colours = TDib(8, 8, 8).ToPacked();
  // Bytes 32 and 33 are the low half of the count of colours used. 8 bits can tell 256 colours
  // apart, so 0x1000 must be refused before a table of that length is read.
  colours[32] = '\x00', colours[33] = '\x10';  // 4096 colours claimed for 8 bits
  EXPECT_TRUE(TDib::FromPacked(colours).IsNull());
  // Ten bytes do not even hold the 40-byte header.
  EXPECT_TRUE(TDib::FromPacked(QByteArray(10, 'x')).IsNull());
  EXPECT_TRUE(TDib::FromBmpFile(QByteArray("BM")).IsNull());
}

TEST(Bitmap, PackedDibsWhoseSizeOverflowsAreRefused) {
  // At 4 bytes a pixel the full size is 4 * (2^31 - 1)^2 = 2^64 - 2^34 + 4. In a signed 64-bit
  // number that turns negative and would seem to fit any buffer, so comparing the plain product
  // with the data's length is not enough.
  QByteArray huge = TDib(8, 8, 32).ToPacked();
  qToLittleEndian<int32_t>(INT32_MAX, huge.data() + 4);  // rows of 8 GB ...
  qToLittleEndian<int32_t>(INT32_MAX, huge.data() + 8);  // ... 2^31 of them: the product wraps 64 bits
  EXPECT_TRUE(TDib::FromPacked(huge).IsNull());
  qToLittleEndian<int32_t>(INT32_MIN, huge.data() + 8);  // a top-down height with no positive counterpart
  EXPECT_TRUE(TDib::FromPacked(huge).IsNull());
}

TEST(Bitmap, DibWiderThanAQtImageGivesANullImage) {
  constexpr int kWidth = 1 << 26;  // one bit a pixel: 8 MB of rows, 256 MB as a picture
  // Keeps the 40-byte header and the two 4-byte colours, then adds one row of 2^26 / 8 bytes. That
  // is a multiple of 4, so the row needs no padding.
  QByteArray packed = TDib(8, 1, 1).ToPacked().left(40 + 8) + QByteArray(kWidth / 8, '\0');
  qToLittleEndian<int32_t>(kWidth, packed.data() + 4);
  const TDib dib = TDib::FromPacked(packed);
  ASSERT_FALSE(dib.IsNull());
  // The bitmap itself is valid. As a picture its row would have 2^26 * 32 = 2^31 bits, one more
  // than an int can count, so the caller gets a null image and has to check for it.
  EXPECT_TRUE(dib.ToImage().isNull());
}

// Copying from one bit to colour, black source pixels take the destination's text colour and white
// ones its background colour. Here that gives red at 0 and blue at 1.
TEST(Bitmap, MonochromeSourceTakesTextAndBackgroundColours) {
  Canvas source(4, 1, 96, 1);
  source.dc->SetPixel(TPoint(0, 0), TColor::Black);
  Canvas c(4, 1);
  c.dc->SetTextColor(TColor(255, 0, 0));
  c.dc->SetBkColor(TColor(0, 0, 255));
  ASSERT_TRUE(c.dc->BitBlt(TRect(0, 0, 4, 1), *source.dc, TPoint(0, 0), Gdi::SRCCOPY));
  EXPECT_EQ(c.Image().pixelColor(0, 0), QColor(255, 0, 0));
  EXPECT_EQ(c.Image().pixelColor(1, 0), QColor(0, 0, 255));
}

TEST(Bitmap, RasterOperationsCombinePixels) {
  // The expected colours follow from the bits of each channel. SRCERASE, for one, is the source
  // and the inverted destination: (255, 0, 0) with (255, 0, 0) stays red. SRCINVERT is exclusive
  // or, and as the two colours share no bits it gives white, just as SRCPAINT does.
  struct Case {
    uint32_t rop;
    QColor expected;
  };
  // Source red (255, 0, 0) onto destination (0, 255, 255) ... through each operation.
  const Case cases[] = {{Gdi::SRCCOPY, QColor(255, 0, 0)},      {Gdi::SRCAND, QColor(0, 0, 0)},
                        {Gdi::SRCPAINT, QColor(255, 255, 255)}, {Gdi::SRCINVERT, QColor(255, 255, 255)},
                        {Gdi::NOTSRCCOPY, QColor(0, 255, 255)}, {Gdi::SRCERASE, QColor(255, 0, 0)}};
  TBitmap red(2, 2, 32);
  TMemoryDC source(red, 96, 96);
  source.FillRect(TRect(0, 0, 2, 2), TBrush(TColor(255, 0, 0)));
  for (const Case& k : cases) {
    // A new canvas for each operation, because the result of the one before would change the
    // destination.
    Canvas c(2, 2);
    c.dc->FillRect(TRect(0, 0, 2, 2), TBrush(TColor(0, 255, 255)));
    ASSERT_TRUE(c.dc->BitBlt(TRect(0, 0, 2, 2), source, TPoint(0, 0), k.rop));
    EXPECT_EQ(c.Image().pixelColor(1, 1), k.expected) << std::hex << k.rop;
  }
  Canvas c(2, 2);
  // Works without a source. Only the left column is covered: its white turns black and the right
  // column stays as it was.
  c.dc->PatBlt(TRect(0, 0, 1, 2), Gdi::DSTINVERT);
  EXPECT_EQ(c.Image().pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(c.Image().pixelColor(1, 0), QColor(Qt::white));
}

TEST(Bitmap, BlackOnWhiteShrinkingKeepsThinLines) {
  TBitmap lines(40, 40, 32);
  TMemoryDC source(lines, 96, 96);
  source.FillRect(TRect(0, 0, 40, 40), TBrush(TColor::White));
  // Four source columns go into one, so column 13 falls into column 13 / 4 = 3. BLACKONWHITE keeps
  // the black of any pixel merged there, while WHITEONBLACK lets the three white neighbours win.
  source.FillRect(TRect(13, 0, 14, 40), TBrush(TColor::Black));  // one pixel wide
  for (int mode : {Gdi::BLACKONWHITE, Gdi::WHITEONBLACK}) {
    Canvas c(10, 10);
    c.dc->SetStretchBltMode(mode);
    c.dc->StretchBlt(TRect(0, 0, 10, 10), source, TRect(0, 0, 40, 40), Gdi::SRCCOPY);
    EXPECT_EQ(c.IsDark(3, 5), mode == Gdi::BLACKONWHITE) << mode;
  }
}

// The source rectangle has y 0 at the picture's bottom row. Rows 0 and 1 are therefore picture
// rows 2 and 3, and the black corner in row 3 lands in the lower destination row, y 1.
TEST(Bitmap, StretchDibitsCountsSourceRowsFromTheBottomAndMirrors) {
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixelColor(0, 3, Qt::black);  // bottom-left corner
  const TDib dib = TDib::FromImage(picture);
  Canvas c(8, 8);
  // The bottom half of the picture: rows 0 and 1 counted from the bottom.
  ASSERT_TRUE(c.dc->StretchDIBits(TRect(0, 0, 4, 2), TRect(0, 0, 4, 2), dib, Gdi::SRCCOPY));
  EXPECT_TRUE(c.IsDark(0, 1));
  // Mirrored by a right-to-left destination.
  ASSERT_TRUE(c.dc->StretchDIBits(TRect(8, 4, 4, 8), TRect(0, 0, 4, 4), dib, Gdi::SRCCOPY));
  // The destination runs from x 8 down to 4, so source column 0 goes to x 7, and the bottom row
  // goes to y 7.
  EXPECT_TRUE(c.IsDark(7, 7));
  EXPECT_FALSE(c.IsDark(4, 7));
}

TEST(Bitmap, NegativeWidthMirrorsAStretchBlt) {
  Canvas source(4, 1);
  source.dc->SetPixel(TPoint(0, 0), TColor::Black);
  Canvas c(4, 1);
  // Left 4 and right 0 give a width of -4: source column 0 is drawn at x 3.
  ASSERT_TRUE(c.dc->StretchBlt(TRect(4, 0, 0, 1), *source.dc, TRect(0, 0, 4, 1), Gdi::SRCCOPY));
  EXPECT_TRUE(c.IsDark(3, 0));
  EXPECT_FALSE(c.IsDark(0, 0));
}

// Without halftoning each pixel is decided alone, so grey 100 turns wholly black and grey 200
// wholly white. Dithering keeps the brightness as a share of black pixels: 1 - 100 / 255 is about
// 0.61 and 1 - 200 / 255 about 0.22. The tolerance of 0.1 leaves room for the pattern used.
TEST(Bitmap, PicturesOnMonochromeAreThresholdedOrDithered) {
  auto solid = [](int grey) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor(grey, grey, grey));
    return TDib::FromImage(image);
  };
  const TDib dark = solid(100), light = solid(200);
  auto blackShare = [](const TDib& dib, int mode) {
    Canvas c(40, 40, 203, 1);
    c.dc->SetStretchBltMode(mode);
    c.dc->StretchDIBits(TRect(0, 0, 40, 40), TRect(0, 0, 40, 40), dib, Gdi::SRCCOPY);
    int black = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        black += c.IsDark(x, y) ? 1 : 0;
    // 1600 is the 40 x 40 pixels of the canvas.
    return black / 1600.0;
  };
  EXPECT_EQ(blackShare(dark, Gdi::COLORONCOLOR), 1.0);
  EXPECT_EQ(blackShare(light, Gdi::COLORONCOLOR), 0.0);
  EXPECT_NEAR(blackShare(dark, Gdi::HALFTONE), 1 - 100 / 255.0, 0.1);
  EXPECT_NEAR(blackShare(light, Gdi::HALFTONE), 1 - 200 / 255.0, 0.1);
}

// A bitmap made for a context takes over its depth: 1 bit from the monochrome one, 32 from the
// colour canvas. A memory context made from another takes over its resolution, here 203.
TEST(Bitmap, CompatibleBitmapFollowsTheDevice) {
  TBitmap monoSurface(8, 8, 1);
  TMemoryDC mono(monoSurface, 203, 203);
  EXPECT_EQ(TBitmap(mono, 5, 5).BitsPixel(), 1);
  Canvas colour(8, 8);
  EXPECT_EQ(TBitmap(*colour.dc, 5, 5).BitsPixel(), 32);
  TMemoryDC memory(&mono);
  EXPECT_EQ(memory.GetDeviceCaps(DeviceCaps::LOGPIXELSX), 203);
}

}  // namespace
