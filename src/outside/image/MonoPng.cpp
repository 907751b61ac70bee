#include "outside/image/MonoPng.h"

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kAdlerModulus = 65521;
constexpr int kMinMatch = 3, kMaxMatch = 258, kMaxDistance = 32768;

// The CRC tables of one byte and of the byte followed by one to seven zero bytes, so that eight
// bytes are taken at a time.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;
constexpr CrcTables crcTables() {
  CrcTables tables{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n)
    for (int t = 1; t < 8; ++t) tables[t][n] = tables[0][tables[t - 1][n] & 0xFF] ^ (tables[t - 1][n] >> 8);
  return tables;
}

// The four bytes from there as a number, the first the lowest.
uint32_t littleEndian(const uchar* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 | static_cast<uint32_t>(bytes[2]) << 16 |
         static_cast<uint32_t>(bytes[3]) << 24;
}

uint32_t crc32(const char* data, qsizetype size) {
  static constexpr CrcTables table = crcTables();
  const auto* bytes = reinterpret_cast<const uchar*>(data);
  uint32_t c = 0xFFFFFFFFu;
  qsizetype i = 0;
  for (; i + 8 <= size; i += 8) {
    const uint32_t low = c ^ littleEndian(bytes + i), high = littleEndian(bytes + i + 4);
    c = table[7][low & 0xFF] ^ table[6][(low >> 8) & 0xFF] ^ table[5][(low >> 16) & 0xFF] ^ table[4][low >> 24] ^
        table[3][high & 0xFF] ^ table[2][(high >> 8) & 0xFF] ^ table[1][(high >> 16) & 0xFF] ^ table[0][high >> 24];
  }
  for (; i < size; ++i) c = table[0][(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void appendU32(QByteArray& out, uint32_t value) {
  const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
  out.append(bytes, 4);
}

void setU32(char* at, uint32_t value) {
  at[0] = char(value >> 24);
  at[1] = char(value >> 16);
  at[2] = char(value >> 8);
  at[3] = char(value);
}

// The chunk's length and CRC around its type and data, which stand from start + 4 to the end.
void closeChunk(QByteArray& out, qsizetype start) {
  setU32(out.data() + start, static_cast<uint32_t>(out.size() - start - 8));
  appendU32(out, crc32(out.constData() + start + 4, out.size() - start - 4));
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
  const qsizetype start = out.size();
  out.append(4, '\0');
  out.append(type, 4);
  out.append(data);
  closeChunk(out, start);
}

constexpr uint32_t reversed(uint32_t code, int length) {
  uint32_t out = 0;
  for (int i = 0; i < length; ++i) out |= ((code >> i) & 1) << (length - 1 - i);
  return out;
}

// A code with its extra bits, as written: reversed Huffman code first, then the extra bits.
struct Code {
  uint32_t bits = 0;
  int length = 0;
};

// The fixed codes of the literal bytes.
constexpr std::array<Code, 256> literalCodes() {
  std::array<Code, 256> codes{};
  for (uint32_t byte = 0; byte < 256; ++byte)
    codes[byte] = byte < 144 ? Code{reversed(0x30 + byte, 8), 8} : Code{reversed(0x190 + byte - 144, 9), 9};
  return codes;
}

// The fixed codes of the copy lengths 3 to 258 with their extra bits (RFC 1951, 3.2.5).
constexpr std::array<Code, kMaxMatch + 1> lengthCodes() {
  constexpr int kBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  std::array<Code, kMaxMatch + 1> codes{};
  for (int length = kMinMatch; length <= kMaxMatch; ++length) {
    int i = 28;
    while (kBase[i] > length) --i;
    const int symbol = 257 + i;
    const Code code = symbol < 280 ? Code{reversed(static_cast<uint32_t>(symbol - 256), 7), 7}
                                   : Code{reversed(static_cast<uint32_t>(0xC0 + symbol - 280), 8), 8};
    codes[length] = {code.bits | static_cast<uint32_t>(length - kBase[i]) << code.length, code.length + kExtra[i]};
  }
  return codes;
}

Code distanceCode(int distance) {
  int code = 0, base = 1, extra = 0;
  // Codes 0-3 stand for one distance each; from code 4 on, each pair doubles the span.
  while (code < 29) {
    extra = code < 4 ? 0 : code / 2 - 1;
    if (distance < base + (1 << extra)) break;
    base += 1 << extra;
    ++code;
  }
  return {reversed(static_cast<uint32_t>(code), 5) | static_cast<uint32_t>(distance - base) << 5, 5 + extra};
}

// Deflate's bits, least significant first, into a buffer the caller made large enough; four bytes
// go out at a time. No call writes more than 32 bits.
class BitWriter {
public:
  explicit BitWriter(uchar* out) : start_(out), out_(out) {}
  void bits(uint32_t value, int count) {
    buffer_ |= static_cast<uint64_t>(value) << used_;
    used_ += count;
    if (used_ >= 32) {
      const uint32_t word = static_cast<uint32_t>(buffer_);
      const uchar bytes[4] = {uchar(word), uchar(word >> 8), uchar(word >> 16), uchar(word >> 24)};
      std::memcpy(out_, bytes, 4);
      out_ += 4;
      buffer_ >>= 32;
      used_ -= 32;
    }
  }
  void code(Code code) { bits(code.bits, code.length); }
  // The first count bits another writer wrote from there on.
  void append(const uchar* written, int count) {
    for (; count >= 32; count -= 32, written += 4) bits(littleEndian(written), 32);
    if (count > 0) bits(littleEndian(written) & ((1u << count) - 1), count);
  }
  // The bits written so far.
  qsizetype count() const { return (out_ - start_) * 8 + used_; }
  // The last bits, the last byte filled with zero bits; where the writing ended.
  uchar* finish() {
    for (; used_ > 0; used_ -= 8) {
      *out_++ = static_cast<uchar>(buffer_ & 0xFF);
      buffer_ >>= 8;
    }
    used_ = 0;
    return out_;
  }

private:
  uchar* start_;
  uchar* out_;
  uint64_t buffer_ = 0;
  int used_ = 0;
};

// The fixed codes of a deflate block (RFC 1951, 3.2.6).
void literal(BitWriter& bits, uchar byte) {
  static constexpr std::array<Code, 256> codes = literalCodes();
  bits.code(codes[byte]);
}

// A copy of length bytes from the distance back, split into copies deflate allows.
void copy(BitWriter& bits, int length, Code distance) {
  static constexpr std::array<Code, kMaxMatch + 1> lengths = lengthCodes();
  const Code longest{lengths[kMaxMatch].bits | distance.bits << lengths[kMaxMatch].length,
                     lengths[kMaxMatch].length + distance.length};
  for (; length - kMaxMatch >= kMinMatch || length == kMaxMatch; length -= kMaxMatch) bits.code(longest);
  if (length > kMaxMatch) {  // a rest of one or two bytes after the longest copies: two shorter ones
    bits.code(lengths[length - kMinMatch]);
    bits.code(distance);
    length = kMinMatch;
  }
  if (length > 0) {
    bits.code(lengths[length]);
    bits.code(distance);
  }
}

// The 64-bit word at a byte, in memory order.
uint64_t word(const uchar* bytes) {
  uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// A row's part of Adler-32 after its zero filter byte: its byte sum, and its sum weighted from the
// row's end.
struct RowSums {
  uint64_t sum = 0, weighted = 0;
};

// Zero bytes add nothing.
RowSums rowSums(const uchar* bytes, int rowBytes) {
  RowSums sums;
  for (int i = 0; i < rowBytes;) {
    if (i + 8 <= rowBytes && word(bytes + i) == 0) {
      i += 8;
      continue;
    }
    sums.sum += bytes[i];
    sums.weighted += static_cast<uint64_t>(bytes[i]) * static_cast<uint64_t>(rowBytes - i);
    ++i;
  }
  return {sums.sum % kAdlerModulus, sums.weighted % kAdlerModulus};
}

// Adler-32 of rows, each after its zero filter byte: a row adds its byte sum to a and its weighted
// sum to b. A row that comes n times adds its sums for all of them at once.
class Adler {
public:
  explicit Adler(int rowBytes) : rowBytes_(rowBytes) {}
  // The row n times: a grows by n sums, b by (row's bytes + 1) times the a before each row and n
  // weighted sums.
  void rows(const RowSums& row, uint64_t n) {
    const uint64_t stride = static_cast<uint64_t>(rowBytes_) + 1;
    const uint64_t steps = n * (n - 1) / 2 % kAdlerModulus;  // the sums a has gained before each row
    b_ = (b_ + stride % kAdlerModulus * ((n % kAdlerModulus * a_ + steps * row.sum) % kAdlerModulus) +
          n % kAdlerModulus * row.weighted) % kAdlerModulus;
    a_ = (a_ + n % kAdlerModulus * row.sum) % kAdlerModulus;
  }
  uint32_t value() const { return static_cast<uint32_t>(b_ << 16 | a_); }

private:
  int rowBytes_;
  uint64_t a_ = 1, b_ = 0;
};

// The bytes of the row from i on that equal row[i], eight at a time while they can.
int runAt(const uchar* row, int i, int size) {
  const uint64_t same = 0x0101010101010101ull * row[i];
  int run = 1;
  while (i + run + 8 <= size && word(row + i + run) == same) run += 8;
  while (i + run < size && row[i + run] == row[i]) ++run;
  return run;
}

// A row that differs from the one above after its filter byte: literals, runs of four or more equal
// bytes as a literal and a copy of it.
void encodeRow(BitWriter& bits, const uchar* row, int size) {
  static const Code kPrevious = distanceCode(1);
  literal(bits, 0);  // the filter byte: none
  for (int i = 0; i < size;) {
    const int run = runAt(row, i, size);
    literal(bits, row[i]);
    if (run - 1 >= kMinMatch) {
      copy(bits, run - 1, kPrevious);
    } else {
      for (int k = 1; k < run; ++k) literal(bits, row[i]);
    }
    i += run;
  }
}

// No byte takes more than 11 bits: a literal takes 9 at most, a copy of 3 or more bytes 31.
qsizetype codeBound(qsizetype bytes) { return bytes * 11 / 8 + 16; }

}  // namespace

namespace MonoPng {

void Encoder::code(Row& known, const uchar* row, int rowBytes) {
  known.bytes.assign(row, row + rowBytes);
  known.code.resize(static_cast<size_t>(codeBound(rowBytes + 1)));
  BitWriter bits(known.code.data());
  encodeRow(bits, row, rowBytes);
  known.bits = static_cast<int>(bits.count());
  bits.finish();
  const RowSums sums = rowSums(row, rowBytes);
  known.sum = sums.sum;
  known.weighted = sums.weighted;
}

void Encoder::appendRows(QByteArray& out, const QImage& image) {
  const int rowBytes = (image.width() + 7) / 8;
  const int stride = rowBytes + 1;  // each row begins with its filter byte, 0 (none)
  const int height = image.height();
  if (rowBytes != rowBytes_ || rows_.size() != static_cast<size_t>(height)) {
    rows_.assign(static_cast<size_t>(height), Row());
    rowBytes_ = rowBytes;
  }
  const qsizetype start = out.size();
  out.resize(start + 2 + codeBound(static_cast<qsizetype>(stride) * height));
  auto* const begin = reinterpret_cast<uchar*>(out.data()) + start;
  begin[0] = 0x78, begin[1] = 0x01;  // deflate, 32 KB window, no dictionary
  BitWriter bits(begin + 2);
  bits.bits(0b011, 3);  // the last block, fixed codes
  const Code rowAbove = distanceCode(stride);
  Adler sums(rowBytes);
  int repeated = 0;  // rows equal to the row before them, not yet written
  const Row* last = nullptr;  // the row they repeat
  const auto writeRepeated = [&] {
    if (repeated == 0) return;
    copy(bits, repeated * stride, rowAbove);
    sums.rows({last->sum, last->weighted}, static_cast<uint64_t>(repeated));
    repeated = 0;
  };
  const uchar* const first = image.constBits();
  const qsizetype bytesPerLine = image.bytesPerLine();
  const bool copies = stride >= kMinMatch && stride <= kMaxDistance;
  for (int y = 0; y < height; ++y) {
    const uchar* row = first + y * bytesPerLine;
    if (y > 0 && copies && std::memcmp(row, row - bytesPerLine, rowBytes) == 0) {
      ++repeated;  // rows equal to the one above go as one copy
      continue;
    }
    writeRepeated();
    // A row as it was on the last page keeps its code.
    Row& known = rows_[static_cast<size_t>(y)];
    if (known.bytes.empty() || std::memcmp(known.bytes.data(), row, rowBytes) != 0) code(known, row, rowBytes);
    bits.append(known.code.data(), known.bits);
    sums.rows({known.sum, known.weighted}, 1);
    last = &known;
  }
  writeRepeated();
  bits.bits(0, 7);  // end of block
  const uchar* const end = bits.finish();
  out.resize(end - reinterpret_cast<const uchar*>(out.constData()));
  appendU32(out, sums.value());
}

QByteArray Encoder::encode(const QImage& image) {
  if (image.format() != QImage::Format_Mono || image.colorCount() != 2 || image.isNull()) return {};
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray header;
  appendU32(header, static_cast<uint32_t>(image.width()));
  appendU32(header, static_cast<uint32_t>(image.height()));
  header.append("\x01\x03\x00\x00\x00", 5);  // 1 bit, indexed, deflate, no filter method, no interlace
  appendChunk(png, "IHDR", header);
  QByteArray palette;
  for (const QRgb colour : image.colorTable()) {
    const char rgb[3] = {char(qRed(colour)), char(qGreen(colour)), char(qBlue(colour))};
    palette.append(rgb, 3);
  }
  appendChunk(png, "PLTE", palette);
  if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
    QByteArray resolution;
    appendU32(resolution, static_cast<uint32_t>(image.dotsPerMeterX()));
    appendU32(resolution, static_cast<uint32_t>(image.dotsPerMeterY()));
    resolution.append('\x01');  // dots per metre
    appendChunk(png, "pHYs", resolution);
  }
  const qsizetype data = png.size();
  png.append(4, '\0');
  png.append("IDAT", 4);
  appendRows(png, image);
  closeChunk(png, data);
  appendChunk(png, "IEND", {});
  return png;
}

QByteArray encode(const QImage& image) { return Encoder().encode(image); }

}  // namespace MonoPng
