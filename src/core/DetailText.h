#pragma once
// The detail texts that variables and functions hand to error reports ("Name=value\r\n" lines),
// built into a caller's buffer of a given size.

#include <QByteArray>

// Copies the text with its terminating zero when it fits into size characters (0), else answers
// the length it needs and leaves the buffer.
int PutDetailText(char* buffer, int size, const QByteArray& text);
// The buffer's text when appending to it, else nothing.
QByteArray StartText(const char* buffer, bool append);
