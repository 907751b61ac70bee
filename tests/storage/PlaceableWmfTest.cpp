/*
 * Builds Windows metafiles in memory, writes them to temporary files and checks what TPlaceableWMF
 * reads from the path it is constructed with. A helper puts the placeable header before a
 * metafile, and the fixture saves the result under a fresh name. A good file must yield the
 * metafile's bits without that header and a size taken from the bounding box; a bad one must yield
 * neither.
 */
#include "storage/TPlaceableWMF.h"

#include "support/MetaFileMaker.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using metafiles::Bytes;

// The placeable header with the bounding box given, followed by the records.
QByteArray Placeable(const QByteArray& records, int left, int top, int right, int bottom) {
  Bytes header;
  // These fields take 22 bytes. The closing checksum stays 0, so the tests that expect a read
  // depend on the reader accepting that.
  header.u32(0x9AC6CDD7).u16(0).u16(left).u16(top).u16(right).u16(bottom).u16(1440).u32(0).u16(0);
  return header.data + records;
}

// A metafile of many rectangles, larger than 64 KB.
QByteArray LargeWmf(int rectangles) {
  Bytes records;
  records.u32(5).u16(0x020B).u16(0).u16(0);
  records.u32(5).u16(0x020C).u16(1000).u16(1000);
  // Each record is 7 words, or 14 bytes, so 6000 of them take 84000 bytes. The modulo keeps
  // coordinates between 20 and 919, inside the 1000 by 1000 extent.
  for (int i = 0; i < rectangles; ++i)
    records.u32(7).u16(0x041B).u16(20 + i % 900).u16(20 + i % 900).u16(10).u16(10);
  records.u32(3).u16(0);
  Bytes header;
  // Sizes count 16-bit words: 9 for this header plus half the record bytes. The 7 is the longest
  // record.
  header.u16(1).u16(9).u16(0x300).u32(static_cast<uint32_t>(9 + records.data.size() / 2)).u16(0).u32(7).u16(0);
  return header.data + records.data;
}

class PlaceableWmf : public ::testing::Test {
protected:
  QString write(const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("picture%1.wmf").arg(++files));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QTemporaryDir dir;
  int files = 0;
};

TEST_F(PlaceableWmf, ReadsTheMetafileAndTheBoundingBox) {
  const TPlaceableWMF wmf(write(Placeable(metafiles::MakeWmf(), 10, 20, 1010, 520)));
  ASSERT_FALSE(wmf.GetHandle().IsNull());
  EXPECT_EQ(wmf.GetHandle().Bits(), metafiles::MakeWmf());
  // 1010 - 10 is 1000 and 520 - 20 is 500, so the box's offset drops out.
  EXPECT_EQ(wmf.GetSize(), TSize(1000, 500));
}

TEST_F(PlaceableWmf, AMetafileLargerThan64KBIsReadWhole) {
  const QByteArray records = LargeWmf(6000);
  ASSERT_GT(records.size(), 65536);
  const TPlaceableWMF wmf(write(Placeable(records, 0, 0, 1000, 1000)));
  ASSERT_FALSE(wmf.GetHandle().IsNull());
  EXPECT_EQ(wmf.GetHandle().Bits().size(), records.size());
}

TEST_F(PlaceableWmf, AReversedBoxGivesANegativeWidth) {
  const TPlaceableWMF wmf(write(Placeable(metafiles::MakeWmf(), 1000, 0, 0, 800)));
  ASSERT_FALSE(wmf.GetHandle().IsNull());
  EXPECT_EQ(wmf.GetSize(), TSize(-1000, 800));
}

// Whatever is wrong, nothing is read: no handle and the size (0, 0).
TEST_F(PlaceableWmf, RefusesWhatIsNotAWholePlaceableMetafile) {
  const QByteArray sound = Placeable(metafiles::MakeWmf(), 0, 0, 100, 100);
  QByteArray claimsMore = sound;
  // Skips the 22-byte placeable header and three 16-bit fields to reach the metafile's own size
  // field.
  qToLittleEndian<uint32_t>(0x7FFFFFFF, claimsMore.data() + 22 + 6);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"PlainMetafileWithoutKey", metafiles::MakeWmf()},
      {"ShortHeader", sound.left(30)},
      {"ShortMetafile", sound.left(sound.size() - 4)},
      {"SizeClaimingMoreThanTheFile", claimsMore},
      {"Empty", {}},
  };
  for (const auto& c : cases) {
    const TPlaceableWMF wmf(write(c.bytes));
    EXPECT_TRUE(wmf.GetHandle().IsNull()) << c.name;
    EXPECT_EQ(wmf.GetSize(), TSize()) << c.name;
  }
  EXPECT_TRUE(TPlaceableWMF(dir.filePath("missing.wmf")).GetHandle().IsNull());
}

}  // namespace
