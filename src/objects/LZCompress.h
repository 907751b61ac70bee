#pragma once
// The LZ77 coder of bitmaps sent to the label printers (escape 6116, coding 1): the format of the
// Basic Compression Library's lz.c, as its plain coder writes it.
//
// Byte 0 is the marker, the byte value least frequent in the input (the lowest on ties). Then
// literals, a literal equal to the marker followed by a 0 byte, and matches written as the marker,
// the length and the distance, each in 7-bit groups, most significant first, bit 7 set on every
// group but the last. Matches reach 3 to 100000 bytes back and are never longer than their
// distance; the longest wins, the nearest among equals, and one is taken when it is at least 8
// long, or 4 below distance 128, 5 below 16384, 6 below 2097152, 7 below 268435456. The last three
// bytes are always literals. The output may be longer than the input by 1 byte in 256 plus 1.

#include <cstdint>

// The bound of the output buffer for length input bytes.
inline long LZ_OutputBound(long length) { return length + length / 256 + 2; }

// Codes length bytes of input into output (room for LZ_OutputBound bytes); the coded length.
int LZ_Compress(const uint8_t* input, uint8_t* output, int length);
