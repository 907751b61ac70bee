#pragma once
// Text as the ODBC calls hand it over: wide characters with a length the driver reports.

#include "outside/database/OdbcCalls.h"

#include <QString>

#include <string>

inline std::u16string ToOdbc(const QString& text) { return text.toStdU16String(); }

inline SQLWCHAR* OdbcText(std::u16string& text) { return reinterpret_cast<SQLWCHAR*>(text.data()); }

inline QString FromOdbc(const SQLWCHAR* text, qsizetype length) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

// A length the driver reports, kept inside its buffer.
inline qsizetype ClampedLength(qint64 length, qsizetype max) {
  return length < 0 ? 0 : length > max ? max : qsizetype(length);
}
