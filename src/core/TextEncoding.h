#pragma once
// Conversions between wide text, multibyte code pages and UTF-8.

#include "outside/common/TVoraContents.h"

#include <QString>

#include <string>

// The text in the program's ANSI code page, as the number, date and time conversions take it.
std::string NarrowString(const QString& text);
std::string NarrowString(const TVoraContents& text);

// The text in the code page of a font's character set (Windows character-set number); narrow text
// is returned as it is.
std::string GetMBString(const TVoraContents& text, unsigned char charset);
// The first character of the text that the code page of the font's character set lacks (one or two
// code units), which GetMBString writes as "?"; empty when it has them all.
QString FirstUnwritableCharacter(const QString& text, unsigned char charset);

// Writes the UTF-8 form of the text and a terminating zero into buffer. False, and the buffer left
// alone, when it does not fit.
bool GetUtf8(const TVoraContents& text, char* buffer, int bufferSize);

// Converts zero-terminated UTF-8 into at most maxChars UTF-16 units; the rest of out is zero-filled.
void DecodeUtf8(const char* utf8, char16_t* out, int maxChars);

// Compares two wide texts by code unit. Either may be null: two nulls are equal, a null left text
// is greater, a null right text smaller.
int UStrCmp(const QString* a, const QString* b);

// True when the byte starts a double-byte character in the program's ANSI code page.
bool IsAnsiLeadByte(unsigned char byte);
