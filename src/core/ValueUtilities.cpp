/*
 * Small checks and conversions without shared state; HexStrToBytes relies on HexDigitValue for
 * each character it reads.
 */
#include "core/ValueUtilities.h"

#include <cstring>

int HexDigitValue(unsigned c) {
  if (c >= '0' && c <= '9')
    return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f')
    return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F')
    return static_cast<int>(c - 'A' + 10);
  return -1;
}

bool HexStrToBytes(const char* hex, unsigned char* out, int maxBytes) {
  int count = 0;
  for (; count < maxBytes && hex[0] != '\0'; ++count, hex += 2) {
    const int high = HexDigitValue(static_cast<unsigned char>(hex[0]));
    // The end of the text counts as a bad digit, so a lone last digit fails before the pointer can
    // step over the terminator.
    const int low = hex[1] == '\0' ? -1 : HexDigitValue(static_cast<unsigned char>(hex[1]));
    if (high < 0 || low < 0)
      return false;
    // "4F" gives 4 * 16 + 15 = 79.
    out[count] = static_cast<unsigned char>(high * 16 + low);
  }
  out[count] = 0;
  return true;
}

bool IsColorInArray(TColor color, const TColor* colors, int count) {
  for (int i = 0; i < count; ++i)
    if (colors[i] == color)
      return true;
  return false;
}

// Checks the shape only: the first dot after the first '@' may neither follow it directly nor end
// the text.
bool IsEmailAddressValid(const char* text) {
  if (!text || std::strlen(text) <= 4 || text[0] == '@')
    return false;
  const char* at = std::strchr(text, '@');
  if (!at || at[1] == '.')
    return false;
  const char* dot = std::strchr(at, '.');
  return dot && dot[1] != '\0';
}
