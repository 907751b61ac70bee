#include "outside/image/MonoPng.h"

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kAdlerModulus = 65521;
constexpr int kMinMatch = 3, kMaxMatch = 258, kMaxDistance = 32768;

// The CRC tables of one byte and of the byte followed by one, two and three zero bytes, so that
// four bytes are taken at a time.
using CrcTables = std::array<std::array<uint32_t, 256>, 4>;
constexpr CrcTables crcTables() {
  CrcTables tables{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n)
    for (int t = 1; t < 4; ++t) tables[t][n] = tables[0][tables[t - 1][n] & 0xFF] ^ (tables[t - 1][n] >> 8);
  return tables;
}

uint32_t crc32(const char* data, qsizetype size) {
  static constexpr CrcTables table = crcTables();
  const auto* bytes = reinterpret_cast<const uchar*>(data);
  uint32_t c = 0xFFFFFFFFu;
  qsizetype i = 0;
  for (; i + 4 <= size; i += 4) {
    c ^= static_cast<uint32_t>(bytes[i]) | static_cast<uint32_t>(bytes[i + 1]) << 8 |
         static_cast<uint32_t>(bytes[i + 2]) << 16 | static_cast<uint32_t>(bytes[i + 3]) << 24;
    c = table[3][c & 0xFF] ^ table[2][(c >> 8) & 0xFF] ^ table[1][(c >> 16) & 0xFF] ^ table[0][c >> 24];
  }
  for (; i < size; ++i) c = table[0][(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void appendU32(QByteArray& out, uint32_t value) {
  const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
  out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
  appendU32(out, static_cast<uint32_t>(data.size()));
  const qsizetype start = out.size();
  out.append(type, 4);
  out.append(data);
  appendU32(out, crc32(out.constData() + start, out.size() - start));
}

constexpr uint32_t reversed(uint32_t code, int length) {
  uint32_t out = 0;
  for (int i = 0; i < length; ++i) out |= ((code >> i) & 1) << (length - 1 - i);
  return out;
}

// The fixed codes of the literal bytes, reversed as they are written.
constexpr std::array<uint16_t, 256> literalCodes() {
  std::array<uint16_t, 256> codes{};
  for (uint32_t byte = 0; byte < 256; ++byte)
    codes[byte] = static_cast<uint16_t>(byte < 144 ? reversed(0x30 + byte, 8) : reversed(0x190 + byte - 144, 9));
  return codes;
}

// Deflate's bits, least significant first; Huffman codes go in reversed. The bits go out four
// bytes at a time; no call writes more than 16.
class BitWriter {
public:
  explicit BitWriter(QByteArray& out) : out_(out) {}
  void bits(uint32_t value, int count) {
    buffer_ |= static_cast<uint64_t>(value) << used_;
    used_ += count;
    if (used_ >= 32) {
      const char bytes[4] = {char(buffer_), char(buffer_ >> 8), char(buffer_ >> 16), char(buffer_ >> 24)};
      out_.append(bytes, 4);
      buffer_ >>= 32;
      used_ -= 32;
    }
  }
  void code(uint32_t code, int length) { bits(reversed(code, length), length); }
  // The last bits, the last byte filled with zero bits.
  void finish() {
    for (; used_ > 0; used_ -= 8) {
      out_.append(static_cast<char>(buffer_ & 0xFF));
      buffer_ >>= 8;
    }
    used_ = 0;
  }

private:
  QByteArray& out_;
  uint64_t buffer_ = 0;
  int used_ = 0;
};

// One deflate block with the fixed codes (RFC 1951, 3.2.6), and the Adler-32 of what it holds.
class FixedBlock {
public:
  explicit FixedBlock(QByteArray& out) : bits_(out) { bits_.bits(0b011, 3); }  // last block, fixed codes

  void literal(uchar byte) {
    static constexpr std::array<uint16_t, 256> codes = literalCodes();
    bits_.bits(codes[byte], byte < 144 ? 8 : 9);
  }
  // A copy of length bytes from distance back, split into copies deflate allows.
  void copy(int length, int distance) {
    while (length > 0) {
      int part = std::min(length, kMaxMatch);
      if (length - part > 0 && length - part < kMinMatch) part = length - kMinMatch;
      lengthCode(part);
      distanceCode(distance);
      length -= part;
    }
  }
  void finish() {
    bits_.code(0, 7);  // end of block
    bits_.finish();
  }

private:
  void lengthCode(int length) {
    static constexpr int kBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    int i = 28;
    while (kBase[i] > length) --i;
    const int symbol = 257 + i;
    if (symbol < 280) bits_.code(symbol - 256, 7);
    else bits_.code(0xC0 + symbol - 280, 8);
    bits_.bits(static_cast<uint32_t>(length - kBase[i]), kExtra[i]);
  }
  void distanceCode(int distance) {
    int code = 0, base = 1, extra = 0;
    // Codes 0-3 stand for one distance each; from code 4 on, each pair doubles the span.
    while (code < 29) {
      extra = code < 4 ? 0 : code / 2 - 1;
      if (distance < base + (1 << extra)) break;
      base += 1 << extra;
      ++code;
    }
    bits_.code(static_cast<uint32_t>(code), 5);
    bits_.bits(static_cast<uint32_t>(distance - base), extra);
  }

  BitWriter bits_;
};

// Adler-32 of rows: a row adds its byte sum to a and its sum weighted from the row's end to b,
// so a row equal to the one above adds the same sums again; zero bytes add nothing.
class Adler {
public:
  void zeroByte() { b_ = (b_ + a_) % kAdlerModulus; }
  void row(const uchar* bytes, int size, bool sameAsAbove) {
    if (!sameAsAbove) {
      sum_ = weighted_ = 0;
      for (int i = 0; i < size; ++i) {
        if (bytes[i] == 0) continue;
        sum_ += bytes[i];
        weighted_ += static_cast<uint64_t>(bytes[i]) * static_cast<uint64_t>(size - i);
      }
      sum_ %= kAdlerModulus;
      weighted_ %= kAdlerModulus;
    }
    b_ = (b_ + static_cast<uint64_t>(size) % kAdlerModulus * a_ + weighted_) % kAdlerModulus;
    a_ = (a_ + sum_) % kAdlerModulus;
  }
  uint32_t value() const { return static_cast<uint32_t>(b_ << 16 | a_); }

private:
  uint64_t a_ = 1, b_ = 0, sum_ = 0, weighted_ = 0;
};

// A row that differs from the one above: literals, runs of four or more equal bytes as a literal
// and a copy of it.
void encodeRow(FixedBlock& block, const uchar* row, int size) {
  for (int i = 0; i < size;) {
    int run = 1;
    while (i + run < size && row[i + run] == row[i]) ++run;
    block.literal(row[i]);
    if (run - 1 >= kMinMatch) {
      block.copy(run - 1, 1);
    } else {
      for (int k = 1; k < run; ++k) block.literal(row[i]);
    }
    i += run;
  }
}

QByteArray compressedRows(const QImage& image, uint32_t* adler) {
  const int rowBytes = (image.width() + 7) / 8;
  const int stride = rowBytes + 1;  // each row begins with its filter byte, 0 (none)
  QByteArray out;
  out.reserve(4096);
  out.append("\x78\x01", 2);  // deflate, 32 KB window, no dictionary
  FixedBlock block(out);
  Adler sums;
  const uchar none = 0;  // the filter byte
  int repeated = 0;  // bytes of rows equal to the row before them, not yet written
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    const bool sameAsAbove = y > 0 && stride >= kMinMatch && stride <= kMaxDistance && std::memcmp(row, image.constScanLine(y - 1), rowBytes) == 0;
    sums.zeroByte();
    sums.row(row, rowBytes, sameAsAbove);
    if (sameAsAbove) {
      repeated += stride;  // rows equal to the one above go as one copy
      continue;
    }
    if (repeated > 0) block.copy(repeated, stride);
    repeated = 0;
    block.literal(none);
    encodeRow(block, row, rowBytes);
  }
  if (repeated > 0) block.copy(repeated, stride);
  block.finish();
  *adler = sums.value();
  return out;
}

}  // namespace

namespace MonoPng {

QByteArray encode(const QImage& image) {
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
  uint32_t adler = 0;
  QByteArray data = compressedRows(image, &adler);
  appendU32(data, adler);
  appendChunk(png, "IDAT", data);
  appendChunk(png, "IEND", {});
  return png;
}

}  // namespace MonoPng
