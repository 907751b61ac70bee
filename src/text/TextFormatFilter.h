#pragma once
// Filters a text's contents through a character-set format, as a font change that brings a new
// format does: of the first kMaxFilteredChars characters, each character the format accepts stays;
// a line break the format refuses stays too, except after a line of which nothing was kept once
// something was dropped; every other character is dropped. What lies beyond them stays. When
// nothing but line breaks is left, the contents become the format's first character.

#include <QString>

#include <optional>

class TFormat;

inline constexpr int kMaxFilteredChars = 4096;

// The filtered contents when something was dropped; nothing when the format accepts them all.
std::optional<QString> FilterByFormat(const QString& contents, const TFormat& format);
