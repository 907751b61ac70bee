/*
 * Writes property sets to bytes and reads them back, and feeds the reader sets assembled by hand
 * from typed values. Sound sets must keep what a change does not touch, down to unknown sections
 * and the order of properties. Damage to the structure makes fromBytes throw, whereas a single bad
 * value only reads as absent. The damaged sets are all patched or cut from one sound set, so their
 * offsets depend on its layout.
 */
#include "platform/PropertySet.h"

#include "support/PropertySetMaker.h"

#include <gtest/gtest.h>

namespace {

using namespace PropertySetMaker;
const QUuid kSummary = PropertySetStorage::kSummaryInformation;
const QUuid kForeign{0x12345678, 0x1111, 0x2222, 1, 2, 3, 4, 5, 6, 7, 8};

TEST(PropertySetTest, TextsWrittenReadBackWholeInANewSet) {
  PropertySet set(kSummary);
  const QString longTitle(3000, QChar(0x00E9));
  set.first().writeText(2, longTitle);
  set.first().writeText(4, QString());
  const PropertySet read = PropertySet::fromBytes(set.toBytes());
  EXPECT_EQ(read.fmtid(), kSummary);
  // Code page 1200 is UTF-16, which goes with the wide string type of the texts.
  EXPECT_EQ(read.first().codePage(), 1200);
  EXPECT_EQ(read.first().read(2)->vt, VT_LPWSTR);
  EXPECT_EQ(read.first().read(2)->text, longTitle);
  // An empty text is stored as a property of its own, unlike property 3, which was not written and
  // is missing.
  EXPECT_EQ(read.first().read(4)->text, QString());
  EXPECT_FALSE(read.first().has(3));
}

TEST(PropertySetTest, PropertiesAndSectionsOfOtherProgramsSurviveAChange) {
  // The properties are deliberately out of numeric order, with 7 before 2, so the byte comparison
  // below also catches a writer that sorts them.
  const QByteArray bytes = Set({{kSummary, {{1, I2(1252)}, {7, LpStr("Normal.dot")}, {2, LpStr("Old")},
                                            {0x80000000u, I4(1033)}}},
                                {kForeign, {{2, I4(42)}}}});
  PropertySet set = PropertySet::fromBytes(bytes);
  EXPECT_EQ(set.first().read(2)->text, "Old");
  EXPECT_EQ(PropertySet::fromBytes(set.toBytes()).toBytes(), bytes) << "a set read and written is unchanged";
  set.first().writeText(2, "New");
  const PropertySet written = PropertySet::fromBytes(set.toBytes());
  EXPECT_EQ(written.first().read(2)->text, "New");
  EXPECT_EQ(written.first().read(7)->text, "Normal.dot");
  EXPECT_EQ(written.first().read(0x80000000u)->integer, 1033);
  ASSERT_EQ(written.sections().size(), 2u);
  EXPECT_EQ(written.sections()[1].fmtid(), kForeign);
  EXPECT_EQ(written.sections()[1].read(2)->integer, 42);
}

struct PropertyDamage {
  const char* name;
  QByteArray bytes;
};

class DamagedPropertySet : public ::testing::TestWithParam<PropertyDamage> {};

TEST_P(DamagedPropertySet, IsRefused) { EXPECT_THROW(PropertySet::fromBytes(GetParam().bytes), PropertySetError); }

// Replaces as many bytes as it inserts, so the length stays the same and the offsets behind the
// patch still hold.
QByteArray Replaced(QByteArray bytes, int at, const QByteArray& with) { return bytes.replace(at, with.size(), with); }
const QByteArray kSound = Set({{kSummary, {{2, LpStr("Title")}}}});

// The set's header takes 28 bytes, with the section count at 24. The one section's identifier
// follows at 28 and its offset at 44. The section starts at 48 with its size, then the property
// count at 52 and the first property's number and offset at 56 and 60. Cutting at 50 splits the
// section's size.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPropertySet,
    ::testing::Values(PropertyDamage{"Empty", {}}, PropertyDamage{"NoByteOrderMark", Replaced(kSound, 0, U16(0x1234))},
                      PropertyDamage{"HugeSectionCount", Replaced(kSound, 24, U32(0x7FFFFFFF))},
                      PropertyDamage{"SectionOutside", Replaced(kSound, 44, U32(0xFFFFFF00))},
                      PropertyDamage{"SectionClaimsMoreBytes", Replaced(kSound, 48, U32(100000))},
                      PropertyDamage{"HugePropertyCount", Replaced(kSound, 52, U32(0x10000000))},
                      PropertyDamage{"PropertyOutside", Replaced(kSound, 60, U32(5000))},
                      PropertyDamage{"Truncated", kSound.left(50)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PropertySetTest, AValueClaimingMoreBytesThanItHasReadsAsNone) {
  // The string claims 1000 bytes and has three. Only this property is lost; its neighbour must
  // still read.
  const QByteArray text = U16(30) + U16(0) + U32(1000) + "abc";
  const PropertySet set = PropertySet::fromBytes(Set({{kSummary, {{2, Padded(text)}, {3, LpStr("ok")}}}}));
  EXPECT_FALSE(set.first().read(2));
  EXPECT_EQ(set.first().read(3)->text, "ok");
}

}  // namespace
