// Recorded metafiles played back at other sizes, placeable Windows metafiles written and read, and
// real WMF and EMF files (built here record by record) drawn.

#include "DrawingTestSupport.h"

#include "platform/MetaFileToSvg.h"
#include "platform/OlePresentation.h"
#include "platform/PlatformLog.h"
#include "platform/SvgPicture.h"
#include "platform/TClipboard.h"
#include "platform/TEnhMetaFilePict.h"
#include "platform/TMetaFileDC.h"
#include "platform/TMetaFilePict.h"
#include "platform/ThreadNumericLocale.h"
#include "support/MetaFileMaker.h"
#include "support/Prerequisites.h"

#include <QFile>
#include <QMimeData>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

namespace {

using metafiles::MakeEmf;
using metafiles::MakeWmf;

// The frame is in hundredths of a millimetre, so 2540 is 25.4 mm, one inch, and at the reference's
// 96 dpi the bounds come to 96 units. The square covers half of that frame in each direction.
// Playback has to scale the whole frame, not just the ink, onto the target: the square must come
// out at half the target's side.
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
  // The target is 192 units wide for a frame of 96, so the 48-unit square grows to 96 and ends at
  // 10 + 96 = 106. QRect::right() is the last column inside, hence the + 1 below.
  ASSERT_TRUE(pict.PlayOnto(*c.dc, TRect(10, 10, 202, 202)));  // twice the size
  const QRect ink = c.InkBox();
  EXPECT_NEAR(ink.left(), 10, 1);
  EXPECT_NEAR(ink.right() + 1, 10 + 96, 2);
  EXPECT_NEAR(ink.bottom() + 1, 10 + 96, 2);
}

// With the null pen the bar covers 100 x 20 units, and without a frame the recording takes that
// extent, so the bar fills the whole target rectangle on playback.
TEST(MetaFile, PlaybackFollowsMappingAndWorldTransform) {
  TMetaFileDC recorder(nullptr, nullptr, {});
  recorder.SelectObject(TPen::Null());
  recorder.SelectObject(TBrush(TColor::Black));
  recorder.Rectangle(TRect(0, 0, 101, 21));  // a wide, flat bar
  const TEnhMetaFilePict bar = recorder.Close();
  Canvas c(200, 200);
  // The mapping mode comes before the extents, because GDI ignores extents in MM_TEXT. Likewise,
  // GDI takes a world transform only once the graphics mode is advanced.
  c.dc->SetMapMode(Gdi::MM_ANISOTROPIC);
  c.dc->SetWindowExt(TSize(1000, 1000));
  c.dc->SetViewportExt(TSize(100, 100));
  c.dc->SetGraphicsMode(Gdi::GM_ADVANCED);
  // The transform gives x' = 1500 - y and y' = x. The target 0..1000 by 0..200 becomes x'
  // 1300..1500 and y' 0..1000, and the window-to-viewport ratio of 10 to 1 brings that to pixels
  // 130..150 by 0..100: an upright bar 20 wide and 100 high, ending at 150.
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
  // From 20 to 116 is 96 units. The margin of 2 leaves room for the outline, since the default pen
  // is still selected here.
  EXPECT_NEAR(pict.GetBounds().Width(), 96, 2);
  EXPECT_NEAR(pict.GetFrame().Width(), 2540, 60);  // 96 units at 96 dpi: an inch
}

// Bounds of 1440 x 720 at 1440 units per inch describe a picture of 1 x 0.5 inch. The placeable
// header is what carries this size, so the test checks its layout byte by byte, and then that
// reading the file restores bounds, resolution and the bare metafile bits.
TEST(MetaFile, PlaceableWmfKeepsItsSizeWrittenAndReadBack) {
  const TMetaFilePict wmf = TMetaFilePict::FromBits(MakeWmf(), TRect(0, 0, 1440, 720), 1440);
  ASSERT_FALSE(wmf.IsNull());
  const QByteArray file = wmf.ToPlaceableFile();
  ASSERT_EQ(file.size(), TMetaFilePict::kPlaceableHeaderSize + MakeWmf().size());
  EXPECT_EQ(qFromLittleEndian<uint32_t>(file.constData()), TMetaFilePict::kPlaceableKey);
  // The checksum is the exclusive or of the ten 16-bit words before it, bytes 0 to 19, and is
  // stored right after them at offset 20.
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
  // At 300 dpi, 1 x 0.5 inch is 300 x 150 dots, whatever size is offered. A metafile without the
  // placeable header has no size of its own, so the offered 101 x 101 comes back.
  EXPECT_EQ(back.CalcPlaySize(*printer.dc, TSize(101, 101)), TSize(300, 150));
  EXPECT_EQ(TMetaFilePict::FromFile(MakeWmf()).CalcPlaySize(*printer.dc, TSize(101, 101)), TSize(101, 101));
}

// The WMF header takes 18 bytes, so the first record's size lies at offset 18. Sizes count 16-bit
// words: 0x7FFFFFFF words are just under 4 GB. Each damage goes into its own copy of the good
// file, so a refusal can be put down to that one change.
TEST(MetaFile, DamagedWmfIsRefused) {
  const QByteArray good = MakeWmf();
  EXPECT_TRUE(TMetaFilePict::FromFile(good.left(good.size() - 2)).IsNull());  // end record cut
  QByteArray huge = good;
  qToLittleEndian<uint32_t>(0x7FFFFFFF, huge.data() + 18);  // first record claims 4 GB
  EXPECT_TRUE(TMetaFilePict::FromFile(huge).IsNull());
  QByteArray empty = good;
  qToLittleEndian<uint32_t>(0, empty.data() + 18);  // a record of no size would loop for ever
  EXPECT_TRUE(TMetaFilePict::FromFile(empty).IsNull());
  QByteArray largest = good;
  qToLittleEndian<uint32_t>(0x70000000, largest.data() + 12);  // largest record beyond every record present
  EXPECT_TRUE(TMetaFilePict::FromFile(largest).IsNull());
  // The key is right but the placeable header is one byte short, so recognising the key must not
  // lead to reading the fields behind it without a check of the length.
  QByteArray header(TMetaFilePict::kPlaceableHeaderSize - 1, '\0');
  qToLittleEndian<uint32_t>(TMetaFilePict::kPlaceableKey, header.data());
  EXPECT_TRUE(TMetaFilePict::FromFile(header).IsNull());
}

// The dark centre shows that the figure is drawn, and the light corners that it neither fills the
// target nor lands in the wrong place. The same bits converted to an enhanced metafile must put
// ink at the same centre.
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
  // The writer holds a reference to the local list, so it is taken out before the first ASSERT,
  // which could leave the function early and leave the log with a dangling reference.
  PlatformLog::SetWriter({});
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].startsWith("WMF playback failed to read the metafile: ")) << lines[0].constData();
}

// The printf family takes its decimal separator from the locale in force, so this text tells which
// one the calling thread has: "0.5" in C, "0,5" in German.
std::string PrintedHalf() {
  char text[8];
  std::snprintf(text, sizeof text, "%.1f", 0.5);
  return text;
}

// The SVG of a metafile does not depend on how the converting thread writes numbers, and the
// thread writes them its own way again afterwards.
TEST(MetaFile, SvgNumbersDoNotFollowTheThreadsLocale) {
  QFile shipped(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/rfid-tag.wmf"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QByteArray placeable = shipped.readAll();
  const TMetaFilePict rfid = TMetaFilePict::FromFile(placeable);
  ASSERT_FALSE(rfid.IsNull());
  const struct {
    const char* name;
    std::function<QByteArray()> convert;
  } kinds[] = {
      {"ShippedWmf", [&rfid] { return MetaFileToSvg::FromWmf(rfid.Bits(), {}); }},
      {"Emf", [] { return MetaFileToSvg::FromEmf(MakeEmf(), QSizeF(100, 100)); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // The lambda is called on the spot, so the C locale is pinned for this one conversion only and
    // is gone before the German one is pinned below.
    const QByteArray inC = [&kind] {
      const ThreadNumericLocale c("C");
      return kind.convert();
    }();
    ASSERT_FALSE(inC.isEmpty());
    const ThreadNumericLocale german("de_DE.UTF-8");
    if (!german.Pinned())
      NOT_AVAILABLE("the locale de_DE.UTF-8 is not installed (tools/install-deps.sh generates it)");
    // Proof that the German locale really is in force. Without it, the comparison that follows
    // would also pass if the pinning had no effect.
    ASSERT_EQ(PrintedHalf(), "0,5");
    EXPECT_EQ(kind.convert(), inC);
    EXPECT_EQ(PrintedHalf(), "0,5") << "the thread's own locale is back";
  }
}

TEST(MetaFile, RealEmfRendersIntoItsRectangle) {
  const TEnhMetaFilePict emf = TEnhMetaFilePict::FromEmf(MakeEmf());
  ASSERT_FALSE(emf.IsNull());
  // 100 units at 96 to the inch are 100 x 2540 / 96 = 2645.8 hundredths of a millimetre, rounded
  // to 2646.
  EXPECT_EQ(emf.GetFrame(), TRect(0, 0, 2646, 2646));
  Canvas c(200, 200);
  ASSERT_TRUE(emf.PlayOnto(*c.dc, TRect(0, 0, 200, 200)));
  EXPECT_TRUE(c.IsDark(100, 100));
  EXPECT_FALSE(c.IsDark(5, 5));
  EXPECT_FALSE(c.IsDark(195, 195));
}

// Three kinds of damage: a file cut off inside its header, a total size at offset 48 that claims
// 100 bytes more than there are, and a changed first byte of the signature at offset 40.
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

// Damage that libemf2svg or the header's arithmetic would trust: each set of patches (offset, value)
// of the good file must be refused.
TEST(MetaFile, EmfWithUnsoundRecordsOrHeaderIsRefused) {
  struct Damage {
    const char* what;
    // Byte offsets from the start of the file, each with the 32-bit value written there in
    // little-endian order.
    std::initializer_list<std::pair<int, uint32_t>> patches;
  };
  // Offset 8 is the left of the bounds and 32 the right of the frame. That edge is inclusive, so
  // making it exclusive adds one, which overflows at 0x7FFFFFFF. Offsets 60 and 64 are the
  // description's length in two-byte characters and its position: 4 characters at 8 would cover
  // bytes 8 to 15, inside the fixed fields. The first record after the 108-byte header has its
  // size at 112; the last one starts at 144 and has 20 bytes, so a size of 24 overruns the file.
  const Damage damages[] = {
      {"inclusive frame edge at the largest value", {{32, 0x7FFFFFFF}}},
      {"bounds wider than 32 bits", {{8, 0x80000000}}},
      {"record size not a multiple of 4", {{112, 13}}},
      {"record shorter than its type and size", {{112, 4}}},
      {"last record running past the end", {{148, 24}}},
      {"no end-of-file record", {{144, 70}}},
      {"description beyond the header", {{60, 1000}, {64, 88}}},
      {"description before the header's fields end", {{60, 4}, {64, 8}}},
  };
  const QByteArray good = MakeEmf();
  // The unpatched file has to be accepted first, or the refusals below would prove nothing about
  // the patches.
  ASSERT_FALSE(TEnhMetaFilePict::FromEmf(good).IsNull());
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    QByteArray bad = good;
    for (const auto& [offset, value] : damage.patches)
      qToLittleEndian<uint32_t>(value, bad.data() + offset);
    EXPECT_TRUE(TEnhMetaFilePict::FromEmf(bad).IsNull());
  }
}

// Headers whose description libemf2svg would follow beyond the data: the picture is drawn, and
// nothing beyond the data is read (the address checker stops the test at the first byte that is).
struct EmfDescription {
  const char* name;
  std::function<QByteArray()> emf;
  // False where the file holds no drawing records: drawing must still succeed, but the centre
  // stays blank.
  bool drawsTheRectangle;
};

// Overwrites the description's length, in characters, and its offset in the header. No bytes are
// added and no sizes adjusted, so the caller provides whatever the offset is to point at. The
// array is taken by value, which leaves the caller's copy as it was.
QByteArray WithDescription(QByteArray emf, uint32_t length, uint32_t offset) {
  qToLittleEndian<uint32_t>(length, emf.data() + 60);
  qToLittleEndian<uint32_t>(offset, emf.data() + 64);
  return emf;
}

// A header of 128 bytes whose last 20 hold a description of ten characters with no zero after them,
// and the end-of-file record: the library reads the description up to the record's first zero
// character and then as many characters again from there, past the end.
QByteArray DescriptionRunningOnPastTheEnd() {
  const QByteArray emf = MakeEmf();
  // The explicit length 2 keeps the zero byte, which makes each pair one UTF-16 "x"; ten of them
  // are the 20 bytes that stretch the header from 108 to 128.
  QByteArray header = emf.left(108) + QByteArray("x\0", 2).repeated(10);
  // The sizes must agree with the new layout, or the file would be refused before its description
  // is looked at: a header of 128 bytes, 128 + 20 = 148 bytes in total, and two records, the
  // header and the end-of-file record.
  qToLittleEndian<uint32_t>(128, header.data() + 4);
  qToLittleEndian<uint32_t>(148, header.data() + 48);
  qToLittleEndian<uint32_t>(2, header.data() + 52);
  return WithDescription(header + emf.right(20), 10, 108);
}

// The first two claim no characters at all, so an offset at or beyond the end of the data is
// harmless and the rectangle must still appear. The third has a description inside its header but
// nothing to draw.
const EmfDescription kEmfDescriptions[] = {
    {"NoDescriptionAtTheEnd", [] { return WithDescription(MakeEmf(), 0, uint32_t(MakeEmf().size())); }, true},
    {"NoDescriptionBeyondTheEnd", [] { return WithDescription(MakeEmf(), 0, uint32_t(MakeEmf().size()) + 4096); }, true},
    {"ADescriptionRunningOnPastTheEnd", DescriptionRunningOnPastTheEnd, false},
};

// Every way an EMF becomes a picture: its drawing into a 200 x 200 canvas.
struct EmfWay {
  const char* name;
  // Returns false when the way refuses the file or cannot draw it.
  std::function<bool(const QByteArray&, Canvas&)> draw;
};

const EmfWay kEmfWays[] = {
    {"File",
     [](const QByteArray& emf, Canvas& canvas) {
       const TEnhMetaFilePict picture = TEnhMetaFilePict::FromEmf(emf);
       return !picture.IsNull() && picture.PlayOnto(*canvas.dc, TRect(0, 0, 200, 200));
     }},
    {"Clipboard",
     [](const QByteArray& emf, Canvas& canvas) {
       QMimeData data;
       data.setData(TClipboard::kEmfType, emf);
       const std::optional<TEnhMetaFilePict> picture = TClipboard(data).GetEnhMetaFile();
       return picture && picture->PlayOnto(*canvas.dc, TRect(0, 0, 200, 200));
     }},
    {"OlePresentation",
     [](const QByteArray& emf, Canvas& canvas) {
       // The extent of 2646 matches the frame that MakeEmf's file reports, in hundredths of a
       // millimetre.
       return OlePresentation{OlePresentation::kEnhMetaFile, TSize(2646, 2646), emf}.Draw(*canvas.dc, TRect(0, 0, 200, 200));
     }},
    // The gallery's conversion, after the file's header was read.
    {"Conversion",
     [](const QByteArray& emf, Canvas& canvas) {
       const std::shared_ptr<SvgPicture> svg = SvgPicture::Read(MetaFileToSvg::FromEmf(emf, QSizeF(200, 200)));
       return svg && canvas.dc->RenderInto(TRect(0, 0, 200, 200), [&](QPainter& painter, const QRectF& target) {
         svg->Render(painter, target);
       });
     }},
};

class EmfDescriptions : public ::testing::TestWithParam<std::tuple<EmfDescription, EmfWay>> {};

// Runs once for each pair of header and way, 3 x 4 = 12 tests. Success of the drawing is asserted
// apart from the ink, so a refused file is not mistaken for a picture that is rightly blank.
TEST_P(EmfDescriptions, DrawWithinTheData) {
  const auto& [description, way] = GetParam();
  Canvas canvas(200, 200);
  ASSERT_TRUE(way.draw(description.emf(), canvas));
  EXPECT_EQ(canvas.IsDark(100, 100), description.drawsTheRectangle);
  EXPECT_FALSE(canvas.IsDark(5, 5));
}

INSTANTIATE_TEST_SUITE_P(Headers, EmfDescriptions,
                         ::testing::Combine(::testing::ValuesIn(kEmfDescriptions), ::testing::ValuesIn(kEmfWays)),
                         [](const auto& info) {
                           // Joins both names, as in "NoDescriptionAtTheEnd_File". GoogleTest
                           // wants these names unique and made of letters, digits and underscores.
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// The true width is 2^32 - 1, which wraps to -1 in 32 bits, and the true height -(2^32 - 1), which
// wraps to 1. Signed overflow is undefined in C++, so a plain subtraction of the int32 sides would
// not guarantee these results.
TEST(Geometry, SidesOfExtremeRectanglesWrapAsOnWindows) {
  EXPECT_EQ(TRect(INT32_MIN, 0, INT32_MAX, 0).Width(), -1);
  EXPECT_EQ(TRect(0, INT32_MAX, 0, INT32_MIN).Height(), 1);
}

}  // namespace
