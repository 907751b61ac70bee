/*
 * Exercises an axis record that holds limits, margins, a direction and an array of factors, first
 * as a value in memory and then as a stored record. The record tests build an axis with
 * FilledAxis, send it through a TIO into a byte buffer or a settings file, load it into another
 * axis and compare the fields. The binary tests load into an axis that already holds other
 * factors, so a load that left old data standing would be noticed. A load that fails is expected
 * to give one fixed set of defaults and no mixture of old and new fields.
 */
#include "core/TAxisData.h"

#include "outside/common/TIO.h"
#include "outside/common/TProfileIO.h"
#include "platform/ByteStream.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <limits>

TEST(TAxisData, DefaultsAndFactors) {
  TAxisData axis(false);
  EXPECT_EQ(axis.nMin, 100);
  EXPECT_EQ(axis.nMax, 0);
  EXPECT_EQ(axis.margins, TLSize(0, 0));
  EXPECT_EQ(axis.nFactors, 0);
  EXPECT_FALSE(axis.bHorizontal);

  const int32_t factors[] = {1, 2, 4};
  axis.SetFactors(factors, 3);
  ASSERT_EQ(axis.nFactors, 3);
  EXPECT_EQ(axis.pFactors[2], 4);
  // Zero factors and Reset differ in the pointer: SetFactors leaves a non-null empty array, Reset
  // leaves null. Code that asks whether there are factors therefore has to look at nFactors, not
  // at the pointer.
  axis.SetFactors(nullptr, 0);
  EXPECT_EQ(axis.nFactors, 0);
  EXPECT_NE(axis.pFactors, nullptr);  // an empty array, as asked for
  axis.SetFactors(factors, 1);
  axis.Reset();
  EXPECT_EQ(axis.nFactors, 0);
  EXPECT_EQ(axis.pFactors, nullptr);
}

TEST(TAxisData, AssignmentCopiesTheDataButKeepsTheSlotsAxis) {
  TAxisData horizontal(true);
  TAxisData vertical(false);
  vertical.nMin = 50;
  vertical.nMax = 900;
  vertical.margins = TLSize(3, 4);
  const int32_t factors[] = {1, 3};
  vertical.SetFactors(factors, 2);

  // Assignment skips the direction, so the target stays horizontal although its source is
  // vertical. The copy constructor, tested at the end, takes the direction over.
  horizontal = vertical;
  EXPECT_TRUE(horizontal.bHorizontal);
  EXPECT_EQ(horizontal.nMin, 50);
  EXPECT_EQ(horizontal.nMax, 900);
  EXPECT_EQ(horizontal.margins, TLSize(3, 4));
  ASSERT_EQ(horizontal.nFactors, 2);
  // Different addresses show that the factors were copied, so later changes to one axis cannot
  // reach the other.
  EXPECT_NE(horizontal.pFactors.get(), vertical.pFactors.get());
  EXPECT_EQ(horizontal.pFactors[1], 3);

  horizontal = TAxisData(false);
  EXPECT_TRUE(horizontal.bHorizontal);
  EXPECT_EQ(horizontal.nFactors, 0);
  EXPECT_EQ(horizontal.pFactors, nullptr);

  const TAxisData copy(vertical);
  EXPECT_FALSE(copy.bHorizontal);
  EXPECT_EQ(copy.pFactors[0], 1);
}

namespace {

TAxisData FilledAxis(bool horizontal, std::initializer_list<int32_t> factors) {
  TAxisData axis(horizontal);
  axis.nMin = 203;
  axis.nMax = 4064;
  axis.margins = TLSize(-5, 7);
  axis.SetFactors(std::data(factors), static_cast<int32_t>(factors.size()));
  return axis;
}

// Compares contents and leaves the pointers out, because an axis given zero factors may hold an
// empty array where a loaded one holds null.
void ExpectSameRecord(const TAxisData& read, const TAxisData& written) {
  EXPECT_EQ(read.nMin, written.nMin);
  EXPECT_EQ(read.nMax, written.nMax);
  EXPECT_EQ(read.margins, written.margins);
  EXPECT_EQ(read.bHorizontal, written.bHorizontal);
  // Asserted rather than expected: with differing counts the loop below would index past the
  // shorter array.
  ASSERT_EQ(read.nFactors, written.nFactors);
  for (int32_t i = 0; i < written.nFactors; ++i)
    EXPECT_EQ(read.pFactors[i], written.pFactors[i]);
}

// The direction is part of the defaults: the axes loaded from damaged records start out vertical
// and must come back horizontal.
void ExpectLoadDefaults(const TAxisData& axis) {
  EXPECT_EQ(axis.nMin, 100);
  EXPECT_EQ(axis.nMax, 0);
  EXPECT_EQ(axis.margins, TLSize(0, 0));
  EXPECT_TRUE(axis.bHorizontal);
  EXPECT_EQ(axis.nFactors, 0);
  EXPECT_EQ(axis.pFactors, nullptr);
}

QByteArray SaveBinary(const TAxisData& axis) {
  MemoryByteOutput out;
  TIO io(nullptr, &out);
  axis.Save(io);
  return out.data();
}

void LoadBinary(TAxisData& axis, const QByteArray& bytes) {
  MemoryByteInput in(bytes);
  TIO io(&in, nullptr);
  axis.Load(io);
}

}  // namespace

TEST(TAxisDataRecord, BinaryRoundTrip) {
  for (const TAxisData& written : {FilledAxis(false, {1, 2, 5}), FilledAxis(true, {})}) {
    TAxisData read(true);
    // The list lives only until the end of this statement, so SetFactors has to copy the values.
    // Four old factors also exceed the three or none in the records, which shows that the count is
    // replaced.
    read.SetFactors(std::data({9, 9, 9, 9}), 4);
    LoadBinary(read, SaveBinary(written));
    ExpectSameRecord(read, written);
  }
}

TEST(TAxisDataRecord, ADamagedRecordTakesTheLoadDefaults) {
  const QByteArray whole = SaveBinary(FilledAxis(false, {1, 2, 5}));
  // Cuts the record to nothing, to a piece of its head, and to all but its last byte. In the last
  // case only the final factor is incomplete, yet the limits and margins before it must be dropped
  // too.
  for (const qsizetype cut : {qsizetype{0}, qsizetype{7}, whole.size() - 1}) {
    TAxisData axis = FilledAxis(false, {3});
    LoadBinary(axis, whole.left(cut));
    ExpectLoadDefaults(axis);
  }
  // A count far beyond the factors that follow.
  TAxisData huge = FilledAxis(false, {3});
  MemoryByteOutput out;
  {
    TIO io(nullptr, &out);
    // Written by hand in the order of a real record: four long values for limits and margins, the
    // direction, the count, then a single factor. The argument types matter, since they pick the
    // Write overload; another type could make the load fail for a reason other than the count.
    for (const long value : {203L, 4064L, 0L, 0L})
      io.Write(value, nullptr);
    io.Write(false, nullptr);
    io.Write(std::numeric_limits<int>::max(), nullptr);
    io.Write(1, nullptr);
  }
  LoadBinary(huge, out.data());
  ExpectLoadDefaults(huge);
}

TEST(TAxisDataRecord, TextFormCountsTheFactorsOrRepeatsTheCount) {
  QTemporaryDir dir;
  const QString path = dir.filePath("axis.lbt");
  for (const TAxisData& written : {FilledAxis(false, {2, 4}), FilledAxis(false, {})}) {
    {
      TProfileIO io(path);
      io.SetSection("AXIS", "axis");
      written.Save(io);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // For {2, 4} the line axis7_1=2 is the first factor and equals the count in axis6 only by
    // coincidence. Without factors axis7_1 repeats the count 0.
    if (written.nFactors == 0)
      EXPECT_TRUE(text.endsWith("axis6=0\r\naxis7_1=0\r\n")) << text.constData();  // one counted item
    else
      EXPECT_TRUE(text.endsWith("axis6=2\r\naxis7_1=2\r\naxis7_2=4\r\n")) << text.constData();

    TProfileIO io(path);
    io.SetSection("AXIS", "axis");
    TAxisData read(true);
    read.Load(io);
    ExpectSameRecord(read, written);
    // The repeated 0 in axis7_1 must not be taken for a factor, so the loaded axis has no array at
    // all.
    EXPECT_EQ(read.pFactors == nullptr, written.nFactors == 0);
  }
}
