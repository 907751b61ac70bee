#pragma once
// Hex strings, bit masks, colour lists and e-mail addresses.

#include "platform/TColor.h"

#include <cstdint>

// The value of a hex digit (either case), -1 for any other character.
int HexDigitValue(unsigned c);

// Reads pairs of hex digits into bytes until the text ends or maxBytes are read, then writes a zero
// byte after them (out holds maxBytes + 1). False at once on a non-hex character or a lone digit.
bool HexStrToBytes(const char* hex, unsigned char* out, int maxBytes);

// True when every bit of the mask is set in the value (a mask of 0 always is).
inline bool IsFlagSetEx(uint32_t value, uint32_t mask) { return (value & mask) == mask; }

// True when the colour equals one of the first count entries.
bool IsColorInArray(TColor color, const TColor* colors, int count);

bool IsEmailAddressValid(const char* text);
