// A buffer output takes writes of any size, straight into its room or by growing it, and keeps
// its memory when it starts over.

#include "platform/ByteStream.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

TEST(BufferByteOutput, KeepsEveryByteAcrossItsGrowth) {
  BufferByteOutput out;
  QByteArray expected;
  // Small values, one that passes the room left, and one larger than all the room there was.
  for (int size : {1, 5, 9, 3, 250, 7, 2, 600, 4, 5000, 1}) {
    const QByteArray bytes(size, static_cast<char>('a' + expected.size() % 26));
    ASSERT_TRUE(out.write(bytes.constData(), bytes.size()));
    expected += bytes;
    ASSERT_EQ(out.written(), expected.size());
  }
  EXPECT_EQ(QByteArray(out.data().data(), out.data().size()), expected);
}

TEST(BufferByteOutput, StartsOverEmptyAndRefusesANegativeLength) {
  BufferByteOutput out;
  EXPECT_TRUE(out.data().isEmpty());
  EXPECT_TRUE(out.write(nullptr, 0));
  ASSERT_TRUE(out.write("first bytes", 11));
  out.rewind();
  EXPECT_EQ(out.written(), 0);
  ASSERT_TRUE(out.write("next", 4));
  EXPECT_EQ(QByteArray(out.data().data(), out.data().size()), "next");
  EXPECT_FALSE(out.write("x", -1));
  EXPECT_EQ(out.written(), 4);
}

// The bytes a save hands to its storage: taken whole, the output empty after, its room for the
// next one as large as asked.
TEST(BufferByteOutput, HandsOverWhatItWroteAndStartsOverEmpty) {
  BufferByteOutput out;
  out.reserve(8);
  ASSERT_TRUE(out.write("0123456789", 10));
  ASSERT_TRUE(out.write("ab", 2));
  EXPECT_EQ(out.take(), "0123456789ab");
  EXPECT_EQ(out.written(), 0);
  EXPECT_TRUE(out.take().isEmpty());
  out.reserve(4);
  ASSERT_TRUE(out.write("xyz", 3));
  EXPECT_EQ(QByteArray(out.data().data(), out.data().size()), "xyz");
}

}  // namespace
