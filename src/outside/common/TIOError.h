#pragma once
// Raised by the typed streams when a value cannot be read or written: the stream is unbound or
// exhausted, holds another type than the one asked for, or is damaged.

#include <QString>

#include <stdexcept>

class TIOError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Throws TIOError with the given text.
[[noreturn]] inline void FailIO(const QString& text) { throw TIOError(text.toStdString()); }
