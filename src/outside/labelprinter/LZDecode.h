#pragma once
// The decoder of the LZ77 coding of bitmaps sent with escape 6116, coding 1 (a marker byte, then
// literals and marker-length-distance triples in 7-bit groups; src/objects/LZCompress.h). It never
// writes more than expected bytes and never reaches before the start of what it wrote.

#include <QByteArray>

#include <optional>

// Null when the data are malformed or would give more than expected bytes.
std::optional<QByteArray> LZDecode(const char* in, int size, int expected);
