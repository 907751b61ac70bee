#pragma once
// Picks one field out of a delimited text such as a list picture or a table list:
// fields are separated by the separator or a CR outside quotes, the delimiter quotes a field
// and is not copied, and a doubled delimiter inside a field stands for one.

#include "outside/common/TVoraContents.h"

#include <QString>

#include <string>

// Field numbers count from 1. When the field exists, start and end (each only when given) receive
// where its text is found in the given text from where the field began, or 0 and 0 when it is not
// found there. When the text ends before the field, the result is empty and start and end stay.
QString GetDelimitedField(const QString& text, int field, QChar delimiter, QChar separator,
                          int* start = nullptr, int* end = nullptr);
// The same on a label value; the result keeps the value's width.
TVoraContents GetDelimitedField(const TVoraContents& text, int field, char delimiter, char separator,
                                int* start = nullptr, int* end = nullptr);
// The same on narrow text, byte by byte.
std::string GetDelimitedField(const std::string& text, int field, char delimiter, char separator,
                              int* start = nullptr, int* end = nullptr);
