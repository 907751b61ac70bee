#pragma once
// Parser of the code lists of the data files: decimal numbers separated by commas, a range written as
// two numbers with dots between ("32,48..57,65..90").

#include <QByteArrayView>

// Zeroes out[0..count), then stores the listed numbers (every number of a range) in order, at most count
// of them. Returns the number of values stored, or -1 at a character that is neither a digit, a blank
// after a number, a comma nor a point (the values stored before it stay).
int load_limits(QByteArrayView text, int* out, int count);
