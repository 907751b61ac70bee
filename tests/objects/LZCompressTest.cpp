// The LZ77 coder of printer bitmaps: the library's format byte for byte on small inputs, and every
// kind of input decoded back exactly by the virtual driver's decoder.

#include "objects/LZCompress.h"
#include "outside/labelprinter/LZDecode.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray Compress(const QByteArray& input) {
  QByteArray out(LZ_OutputBound(input.size()), '\0');
  const int length = LZ_Compress(reinterpret_cast<const uint8_t*>(input.constData()),
                                 reinterpret_cast<uint8_t*>(out.data()), static_cast<int>(input.size()));
  EXPECT_LE(length, out.size());
  return out.left(length);
}

TEST(LZCompress, WritesTheLibrarysFormat) {
  EXPECT_TRUE(Compress(QByteArray()).isEmpty());
  // Three bytes: the marker (the lowest value absent), then three literals.
  EXPECT_EQ(Compress("abc"), QByteArray("\x00" "abc", 4));
  // Twelve equal bytes: literals while no match of 4 is 3 back, then matches as long as their distance.
  EXPECT_EQ(Compress(QByteArray(12, 'a')), QByteArray("\x00" "aaaa" "\x00\x04\x04" "\x00\x04\x04", 11));
  // The marker value in the input is followed by a 0 byte.
  QByteArray all;
  for (int i = 255; i >= 0; --i)
    all.append(static_cast<char>(i));
  all.append('\x07');
  const QByteArray coded = Compress(all);
  EXPECT_EQ(coded.at(0), '\x00') << "0 is the lowest of the values seen once";
  EXPECT_EQ(coded.right(4), QByteArray("\x01\x00\x00\x07", 4));
  // Lengths and distances above 127 take several 7-bit groups, most significant first.
  // 300 equal bytes: each match reaches back as far as it is long, 128 in two groups.
  EXPECT_EQ(Compress(QByteArray(300, 'x')).toHex(' '),
            QByteArray("00 78 78 78 78 00 04 04 00 08 08 00 10 10 00 20 20 00 40 40 00 81 00 81 00 00 2c 2c"));
}

TEST(LZCompress, OneRepeatedValueGetsAMarkerOutsideIt) {
  for (char value : {'\x00', '\x01', '\xFF'}) {
    const QByteArray coded = Compress(QByteArray(5000, value));
    EXPECT_NE(coded.at(0), value);
    EXPECT_LT(coded.size(), 100);
  }
}

struct RoundTrip {
  const char* name;
  std::function<QByteArray()> make;
};

class LZRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(LZRoundTrip, DecodesBackExactly) {
  const QByteArray input = GetParam().make();
  const QByteArray coded = Compress(input);
  EXPECT_LE(coded.size(), LZ_OutputBound(input.size()));
  const std::optional<QByteArray> decoded = LZDecode(coded.constData(), static_cast<int>(coded.size()),
                                                     static_cast<int>(input.size()));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, input);
}

QByteArray Random(int size, quint32 seed, int values) {
  QRandomGenerator random(seed);
  QByteArray bytes(size, '\0');
  for (char& c : bytes)
    c = static_cast<char>(random.bounded(values));
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LZRoundTrip,
    ::testing::Values(
        RoundTrip{"OneByte", [] { return QByteArray("z"); }},
        RoundTrip{"FourBytes", [] { return QByteArray("abab"); }},
        RoundTrip{"EveryValueTwice", [] {
                    QByteArray b;
                    for (int i = 0; i < 512; ++i)
                      b.append(static_cast<char>(i % 256));
                    return b;
                  }},
        // Runs longer than the farthest distance are cut into matches of 100000.
        RoundTrip{"LongRun", [] { return QByteArray(350000, '\xFF'); }},
        RoundTrip{"RandomBytes", [] { return Random(20000, 7, 256); }},
        RoundTrip{"FewValues", [] { return Random(20000, 11, 3); }},
        RoundTrip{"BitmapRows", [] {
                    // White rows with a black box and a hatch, 64 bytes a row.
                    QByteArray b(64 * 400, '\xFF');
                    for (int row = 100; row < 300; ++row)
                      for (int col = 10; col < 40; ++col)
                        b[row * 64 + col] = (row % 8 == 0) ? '\x00' : '\x88';
                    return b;
                  }}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

}  // namespace
