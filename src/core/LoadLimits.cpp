/*
 * Parses a list of numbers and ranges in one forward pass into the caller's array. Each turn of
 * the loop reads a number and lets the character after it decide whether that number or a whole
 * range is stored.
 */
#include "core/LoadLimits.h"

#include "core/AsciiChars.h"

#include <algorithm>
#include <cstdint>

namespace {

// Walks the text once; every read stops at its end.
class LimitsReader {
public:
  explicit LimitsReader(QByteArrayView text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Current() const { return text_[pos_]; }
  void Advance() { ++pos_; }

  // A run of at most 10 digits; no digits read as 0.
  std::int64_t ReadNumber() {
    std::int64_t value = 0;
    // Ten digits fit easily in 64 bits; Clamped later brings 9999999999 down to 2147483647. An
    // eleventh digit at the start of an entry is taken as its separator and gives -1.
    for (int digits = 0; digits < 10 && !AtEnd() && IsAsciiDigit(Current()); ++digits, Advance())
      value = value * 10 + (Current() - '0');
    return value;
  }
  void SkipBlanks() {
    while (!AtEnd() && Current() == ' ')
      Advance();
  }
  void SkipNonDigits() {
    while (!AtEnd() && !IsAsciiDigit(Current()))
      Advance();
  }

private:
  QByteArrayView text_;
  qsizetype pos_ = 0;
};

int Clamped(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

int load_limits(QByteArrayView text, int* out, int count) {
  if (count <= 0)
    return 0;
  std::fill(out, out + count, 0);
  LimitsReader reader(text);
  int stored = 0;
  while (!reader.AtEnd() && stored < count) {
    const std::int64_t first = reader.ReadNumber();
    reader.SkipBlanks();
    if (reader.AtEnd()) {
      out[stored++] = Clamped(first);
      break;
    }
    const char separator = reader.Current();
    if (separator == ',') {
      out[stored++] = Clamped(first);
      // Skips to the next digit, so "5,,7" gives 5 and 7, and a trailing comma adds nothing.
      reader.SkipNonDigits();
    } else if (separator == '.') {
      reader.SkipNonDigits();
      const std::int64_t last = reader.ReadNumber();
      // "48..57" stores ten values; a range whose end is below its start stores none.
      for (std::int64_t value = first; value <= last && stored < count; ++value)
        out[stored++] = Clamped(value);
      reader.SkipNonDigits();
    } else {
      return -1;
    }
  }
  return stored;
}
