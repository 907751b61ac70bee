#pragma once
// How GoogleTest prints Qt's strings in a failed check: as quoted text rather than their bytes.
// Every test source includes it first (tests/CMakeLists.txt), so that all of a program's checks
// print a string the same way.

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{';
  for (qsizetype i = 0; i < texts.size(); ++i)
    *out << (i ? ", " : "") << '"' << texts[i].toStdString() << '"';
  *out << '}';
}
