#pragma once
// Counts and texts read from the shipped INI data files are untrusted: a damaged count must not make
// the reader run through billions of entries, and texts have the lengths the records hold.

#include <QByteArray>
#include <QString>

// The count, 0 when negative, and cut (with a run-log entry naming what) to the size of the file in
// bytes: no file can describe more entries than it has bytes.
int CountBoundedByFile(int count, const QString& file, const char* what);

// The text, cut (with a run-log entry naming what) to at most maxLength characters.
QByteArray LimitedText(const QByteArray& text, int maxLength, const char* what);
