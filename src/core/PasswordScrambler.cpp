/*
 * Shifts a text byte by byte under a repeating key. Both directions run the same loop and differ
 * only in the transform they pass to it. The configured key is only kept here: the scrambling
 * functions use the key they are given.
 */
#include "core/PasswordScrambler.h"

#include <cstring>

namespace {

std::string& ConfiguredKey() {
  static std::string key = kDefaultLabelPasswordKey;
  return key;
}

// Gives 17 to 32, never 0, so the shift can stand in for a zero byte; 'v' (0x76) gives 6 + 17 =
// 23.
unsigned char Shift(const char* key, size_t keyLength, size_t i) {
  return static_cast<unsigned char>((static_cast<unsigned char>(key[i % keyLength]) & 0x0F) + 17);
}

// Applies transform(byte, shift) to every byte of in, writes the terminating zero and returns the count.
template <class Transform>
int Scramble(const char* key, const char* in, char* out, Transform transform) {
  const size_t keyLength = key ? std::strlen(key) : 0;
  if (keyLength < 2)
    return 0;
  size_t i = 0;
  for (; in[i] != '\0'; ++i)
    out[i] = static_cast<char>(transform(static_cast<unsigned char>(in[i]), Shift(key, keyLength, i)));
  out[i] = '\0';
  return static_cast<int>(i);
}

}  // namespace

std::string LabelPasswordKey() { return ConfiguredKey(); }

void SetLabelPasswordKey(const std::string& key) { ConfiguredKey() = key; }

int EncryptStr(const char* key, const char* clear, char* out) {
  return Scramble(key, clear, out, [](unsigned char c, unsigned char shift) {
    // The sum wraps at 256: with shift 23 the byte 233 becomes 0 and is stored as 23, which
    // DecryptStr turns back into 0 - 23 = 233.
    const auto shifted = static_cast<unsigned char>(c + shift);
    return shifted == 0 ? shift : shifted;
  });
}

int DecryptStr(const char* key, const char* scrambled, char* out) {
  return Scramble(key, scrambled, out, [](unsigned char s, unsigned char shift) {
    // The stored shift stands for the byte that shifted to 0.
    return static_cast<unsigned char>((s == shift ? 0 : s) - shift);
  });
}
