#pragma once
// Character tests of the ASCII ranges alone, whatever the locale and whether char is signed, for
// reading numbers and words out of stored text.

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
