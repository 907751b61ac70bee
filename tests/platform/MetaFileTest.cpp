// Recorded metafiles played back at other sizes, placeable Windows metafiles written and read, and
// real WMF and EMF files (built here record by record) drawn.

#include "DrawingTestSupport.h"

#include "platform/MetaFileToSvg.h"
#include "platform/PlatformLog.h"
#include "platform/TEnhMetaFilePict.h"
#include "platform/TMetaFileDC.h"
#include "platform/TMetaFilePict.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Little-endian writer of metafile records.
struct Bytes {
  QByteArray data;
  Bytes& u16(int v) {
    char b[2];
    qToLittleEndian<uint16_t>(static_cast<uint16_t>(v), b);
    data.append(b, 2);
    return *this;
  }
  Bytes& u32(uint32_t v) {
    char b[4];
    qToLittleEndian<uint32_t>(v, b);
    data.append(b, 4);
    return *this;
  }
};

// A Windows metafile: window 0,0 to 1000,1000 and a black rectangle over its middle.
QByteArray MakeWmf() {
  Bytes records;
  auto record = [&](int function, std::initializer_list<int> params) {
    records.u32(static_cast<uint32_t>(3 + params.size())).u16(function);
    for (int p : params)
      records.u16(p);
  };
  record(0x020B, {0, 0});        // SETWINDOWORG y, x
  record(0x020C, {1000, 1000});  // SETWINDOWEXT cy, cx
  records.u32(7).u16(0x02FC).u16(0).u32(0x000000).u16(0);  // CREATEBRUSHINDIRECT solid black
  record(0x012D, {0});                                     // SELECTOBJECT 0
  record(0x041B, {750, 750, 250, 250});                    // RECTANGLE bottom, right, top, left
  record(0x0000, {});                                      // EOF
  Bytes header;
  header.u16(1).u16(9).u16(0x0300).u32(static_cast<uint32_t>((18 + records.data.size()) / 2)).u16(1).u32(7).u16(0);
  return header.data + records.data;
}

// An enhanced metafile of 100 x 100 pixels with a black rectangle from 10,10 to 90,90.
QByteArray MakeEmf() {
  Bytes body;
  body.u32(37).u32(12).u32(0x80000004);            // SELECTOBJECT stock BLACK_BRUSH
  body.u32(43).u32(24).u32(10).u32(10).u32(90).u32(90);  // RECTANGLE
  body.u32(14).u32(20).u32(0).u32(16).u32(20);      // EOF
  const uint32_t total = 108 + static_cast<uint32_t>(body.data.size());
  Bytes header;
  header.u32(1).u32(108);
  header.u32(0).u32(0).u32(99).u32(99);        // bounds, device units
  header.u32(0).u32(0).u32(2645).u32(2645);    // frame, 0.01 mm
  header.u32(TEnhMetaFilePict::kEmfSignature).u32(0x10000).u32(total).u32(4);
  header.u16(1).u16(0).u32(0).u32(0).u32(0);   // handles, reserved, description, palette
  header.u32(1024).u32(768).u32(320).u32(240);  // device in pixels and millimetres
  header.u32(0).u32(0).u32(0).u32(320000).u32(240000);
  return header.data + body.data;
}

TEST(MetaFile, RecordingPlaysBackScaled) {
  Canvas reference(10, 10, 96);
  const TRect frame(0, 0, 2540, 2540);  // one inch: 96 units of the reference
  TMetaFileDC recorder(reference.dc.get(), &frame, "test");
  recorder.SelectObject(TPen::Null());
  recorder.SelectObject(TBrush(TColor::Black));
  recorder.Rectangle(TRect(0, 0, 49, 49));  // 48 x 48 with a null pen
  const TEnhMetaFilePict pict = recorder.Close();
  ASSERT_FALSE(pict.IsNull());
  EXPECT_EQ(pict.GetFrame(), frame);
  EXPECT_EQ(pict.GetBounds(), TRect(0, 0, 96, 96));
  EXPECT_EQ(pict.GetDescription(), "test");

  Canvas c(250, 250);
  ASSERT_TRUE(pict.PlayOnto(*c.dc, TRect(10, 10, 202, 202)));  // twice the size
  const QRect ink = c.InkBox();
  EXPECT_NEAR(ink.left(), 10, 1);
  EXPECT_NEAR(ink.right() + 1, 10 + 96, 2);
  EXPECT_NEAR(ink.bottom() + 1, 10 + 96, 2);
}

TEST(MetaFile, PlaybackFollowsMappingAndWorldTransform) {
  TMetaFileDC recorder(nullptr, nullptr, {});
  recorder.SelectObject(TPen::Null());
  recorder.SelectObject(TBrush(TColor::Black));
  recorder.Rectangle(TRect(0, 0, 101, 21));  // a wide, flat bar
  const TEnhMetaFilePict bar = recorder.Close();
  Canvas c(200, 200);
  c.dc->SetMapMode(Gdi::MM_ANISOTROPIC);
  c.dc->SetWindowExt(TSize(1000, 1000));
  c.dc->SetViewportExt(TSize(100, 100));
  c.dc->SetGraphicsMode(Gdi::GM_ADVANCED);
  c.dc->SetWorldTransform(XFORM{0, 1, -1, 0, 1500, 0});  // a quarter turn
  ASSERT_TRUE(bar.PlayOnto(*c.dc, TRect(0, 0, 1000, 200)));
  const QRect ink = c.InkBox();
  EXPECT_NEAR(ink.width(), 20, 2);
  EXPECT_NEAR(ink.height(), 100, 2);
  EXPECT_NEAR(ink.right() + 1, 150, 2);
}

TEST(MetaFile, RecordingWithoutFrameTakesTheDrawnExtent) {
  TMetaFileDC recorder(nullptr, nullptr, {});
  recorder.SelectObject(TBrush(TColor::Black));
  recorder.Rectangle(TRect(20, 10, 116, 58));
  const TEnhMetaFilePict pict = recorder.Close();
  EXPECT_NEAR(pict.GetBounds().Width(), 96, 2);
  EXPECT_NEAR(pict.GetFrame().Width(), 2540, 60);  // 96 units at 96 dpi: an inch
}

TEST(MetaFile, PlaceableWmfKeepsItsSizeWrittenAndReadBack) {
  const TMetaFilePict wmf = TMetaFilePict::FromBits(MakeWmf(), TRect(0, 0, 1440, 720), 1440);
  ASSERT_FALSE(wmf.IsNull());
  const QByteArray file = wmf.ToPlaceableFile();
  ASSERT_EQ(file.size(), TMetaFilePict::kPlaceableHeaderSize + MakeWmf().size());
  EXPECT_EQ(qFromLittleEndian<uint32_t>(file.constData()), TMetaFilePict::kPlaceableKey);
  uint16_t checksum = 0;
  for (int i = 0; i < 10; ++i)
    checksum ^= qFromLittleEndian<uint16_t>(file.constData() + 2 * i);
  EXPECT_EQ(qFromLittleEndian<uint16_t>(file.constData() + 20), checksum);

  const TMetaFilePict back = TMetaFilePict::FromFile(file);
  ASSERT_TRUE(back.IsPlaceable());
  EXPECT_EQ(back.Bounds(), TRect(0, 0, 1440, 720));
  EXPECT_EQ(back.UnitsPerInch(), 1440);
  EXPECT_EQ(back.Bits(), MakeWmf());
  Canvas printer(4, 4, 300);
  EXPECT_EQ(back.CalcPlaySize(*printer.dc, TSize(101, 101)), TSize(300, 150));
  EXPECT_EQ(TMetaFilePict::FromFile(MakeWmf()).CalcPlaySize(*printer.dc, TSize(101, 101)), TSize(101, 101));
}

TEST(MetaFile, DamagedWmfIsRefused) {
  const QByteArray good = MakeWmf();
  EXPECT_TRUE(TMetaFilePict::FromFile(good.left(good.size() - 2)).IsNull());  // end record cut
  QByteArray huge = good;
  qToLittleEndian<uint32_t>(0x7FFFFFFF, huge.data() + 18);  // first record claims 4 GB
  EXPECT_TRUE(TMetaFilePict::FromFile(huge).IsNull());
  QByteArray empty = good;
  qToLittleEndian<uint32_t>(0, empty.data() + 18);  // a record of no size would loop for ever
  EXPECT_TRUE(TMetaFilePict::FromFile(empty).IsNull());
  QByteArray header(TMetaFilePict::kPlaceableHeaderSize - 1, '\0');
  qToLittleEndian<uint32_t>(TMetaFilePict::kPlaceableKey, header.data());
  EXPECT_TRUE(TMetaFilePict::FromFile(header).IsNull());
}

TEST(MetaFile, RealWmfRendersIntoItsRectangle) {
  const TMetaFilePict wmf = TMetaFilePict::FromFile(MakeWmf());
  ASSERT_FALSE(wmf.IsNull());
  Canvas c(100, 100);
  ASSERT_TRUE(wmf.PlayOnto(*c.dc, TRect(0, 0, 100, 100)));
  EXPECT_TRUE(c.IsDark(50, 50));
  EXPECT_FALSE(c.IsDark(5, 5));
  EXPECT_FALSE(c.IsDark(95, 95));
  const TEnhMetaFilePict enhanced = TEnhMetaFilePict::FromWindowsMetaFile(wmf);
  ASSERT_FALSE(enhanced.IsNull());
  Canvas e(100, 100);
  ASSERT_TRUE(enhanced.PlayOnto(*e.dc, TRect(0, 0, 100, 100)));
  EXPECT_TRUE(e.IsDark(50, 50));
}

TEST(MetaFile, WmfPlaybackThatCannotStartSaysWhy) {
  QList<QByteArray> lines;
  PlatformLog::SetWriter([&](const QByteArray& line) { lines << line; });
  QByteArray junk(64, 'x');
  EXPECT_TRUE(MetaFileToSvg::FromWmf(junk, {}).isEmpty());
  PlatformLog::SetWriter({});
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].startsWith("WMF playback failed to read the metafile: ")) << lines[0].constData();
}

TEST(MetaFile, RealEmfRendersIntoItsRectangle) {
  const TEnhMetaFilePict emf = TEnhMetaFilePict::FromEmf(MakeEmf());
  ASSERT_FALSE(emf.IsNull());
  EXPECT_EQ(emf.GetFrame(), TRect(0, 0, 2646, 2646));
  Canvas c(200, 200);
  ASSERT_TRUE(emf.PlayOnto(*c.dc, TRect(0, 0, 200, 200)));
  EXPECT_TRUE(c.IsDark(100, 100));
  EXPECT_FALSE(c.IsDark(5, 5));
  EXPECT_FALSE(c.IsDark(195, 195));
}

TEST(MetaFile, DamagedEmfIsRefused) {
  const QByteArray good = MakeEmf();
  EXPECT_TRUE(TEnhMetaFilePict::FromEmf(good.left(80)).IsNull());
  QByteArray longer = good;
  qToLittleEndian<uint32_t>(static_cast<uint32_t>(good.size() + 100), longer.data() + 48);
  EXPECT_TRUE(TEnhMetaFilePict::FromEmf(longer).IsNull());
  QByteArray signature = good;
  signature[40] = 'X';
  EXPECT_TRUE(TEnhMetaFilePict::FromEmf(signature).IsNull());
}

}  // namespace
