#pragma once
// The stored form of the separators of functions: "##" stands for "#", and "#" followed by one or
// two hexadecimal digits for the character with that code; every other character for itself.

#include <QByteArray>

// Decodes text into buffer: at most limit characters and a terminating zero (buffer holds
// limit + 1). A "#" at the end stands for itself, as does "#" before a character that is no
// hexadecimal digit.
void EncodeString(const char* text, char* buffer, int limit);
// The decoded text, at most limit characters.
QByteArray EncodeString(const QByteArray& text, int limit);
// The characters of the decoded text as the stored form counts them: "##", a final "#" and "#"
// with the (at most two) characters after it count one each, every other character one.
int EncodedLength(const char* text);
