/*
 * Undoes the coding in one pass, growing the output by literals and by copies of what it already
 * holds.
 */
#include "outside/labelprinter/LZDecode.h"

#include <algorithm>
#include <cstdint>

std::optional<QByteArray> LZDecode(const char* in, int size, int expected) {
  QByteArray out;
  if (size <= 0) return out;
  out.reserve(std::max(0, expected));
  const auto marker = static_cast<uint8_t>(in[0]);
  int pos = 1;
  auto readSize = [&](int& value) {
    // Five groups can carry 35 bits, hence the wider type; the bytes 0x82 0x05 give 2 * 128 + 5 =
    // 261.
    long long read = 0;
    for (int groups = 0; groups < 5; ++groups) {
      if (pos >= size) return false;
      const auto byte = static_cast<uint8_t>(in[pos++]);
      read = (read << 7) | (byte & 0x7F);
      if (!(byte & 0x80)) {
        if (read > INT32_MAX) return false;
        value = static_cast<int>(read);
        return true;
      }
    }
    return false;
  };

  while (pos < size) {
    const auto symbol = static_cast<uint8_t>(in[pos++]);
    if (symbol != marker) {
      out.append(static_cast<char>(symbol));
      continue;
    }
    // A zero after the marker means the marker byte itself as a literal.
    if (pos < size && in[pos] == 0) {
      out.append(static_cast<char>(marker));
      ++pos;
      continue;
    }
    int length = 0, distance = 0;
    if (!readSize(length) || !readSize(distance)) return std::nullopt;
    if (distance <= 0 || distance > out.size() || length > expected - out.size()) return std::nullopt;
    // Copied byte by byte because a match may overlap its own output: after "ab", length 5 at
    // distance 2 appends "ababa".
    for (int i = 0; i < length; ++i) out.append(out.at(out.size() - distance));
  }
  return out;
}
