#pragma once
// The size words of an RTF text as the fitting of rich texts sees them: "\fsN" gives a size of N
// half-points; "\fs" followed by a letter is another word ("\fswiss"); a word after an odd number of
// backslashes is escaped text. Marked spans run from "\fl" to the next "\fl0".

#include <QByteArray>

namespace rtfsize {

// The position of the next size word at or after from (at its backslash); -1 when there is none.
qsizetype NextSizeWord(const QByteArray& rtf, qsizetype from);
// The size of the word at the position, in points (halves kept); 0 without digits.
double SizeAt(const QByteArray& rtf, qsizetype at);
// The number of digits of the word at the position (they follow its "fs").
qsizetype DigitCount(const QByteArray& rtf, qsizetype at);
// The next span marker "\fl" (start, not "\fl0") or "\fl0" (end) at or after from; -1 for none.
qsizetype NextSpanStart(const QByteArray& rtf, qsizetype from);
qsizetype NextSpanEnd(const QByteArray& rtf, qsizetype from);
// The position just after the control word at the position (its parameter and one blank included).
qsizetype AfterWord(const QByteArray& rtf, qsizetype at);

}  // namespace rtfsize
