/*
 * Expands "#" escapes into single characters and counts them without decoding. Both EncodeString
 * forms share one loop, which stops at the terminating zero or at limit decoded characters.
 */
#include "functions/EncodedText.h"

#include "core/ValueUtilities.h"

#include <cstring>

namespace {

// Decodes the escape that starts at text[i] == '#'; i moves past it.
char DecodeEscape(const char* text, size_t& i) {
  const char first = text[i + 1];
  if (first == '\0' || first == '#') {
    i += first == '\0' ? 1 : 2;
    return '#';
  }
  const int high = HexDigitValue(static_cast<unsigned char>(first));
  if (high < 0) {
    i += 2;
    return first;
  }
  // Reading two ahead stays within the text, because first was not the terminator. "#41" gives
  // "A"; "#4G" gives code 4 and leaves the "G" to be read next.
  const int low = HexDigitValue(static_cast<unsigned char>(text[i + 2]));
  if (low < 0) {
    i += 2;
    return static_cast<char>(high);
  }
  i += 3;
  return static_cast<char>(high * 16 + low);
}

}  // namespace

QByteArray EncodeString(const QByteArray& text, int limit) {
  QByteArray decoded;
  const char* data = text.constData();
  for (size_t i = 0; data[i] != '\0' && decoded.size() < limit;) {
    if (data[i] == '#')
      decoded += DecodeEscape(data, i);
    else
      decoded += data[i++];
  }
  return decoded;
}

void EncodeString(const char* text, char* buffer, int limit) {
  const QByteArray decoded = EncodeString(QByteArray(text), limit);
  // The extra byte copies the terminating zero that QByteArray keeps after its data.
  std::memcpy(buffer, decoded.constData(), static_cast<size_t>(decoded.size()) + 1);
}

int EncodedLength(const char* text) {
  const size_t length = std::strlen(text);
  int count = 0;
  for (size_t i = 0; i < length; ++count) {
    // For example, "a##b#41" counts 4.
    if (text[i] != '#' || i + 1 == length)
      i += 1;
    else if (text[i + 1] == '#')
      i += 2;
    else
      i += i + 2 < length ? 3 : 2;
  }
  return count;
}
