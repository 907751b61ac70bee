#pragma once
// Counts read from the shipped INI data files ("Number of pictures", "nCurrencies") are untrusted: a
// damaged count must not make the reader run through billions of entries.

#include <QString>

// The count, 0 when negative, and cut (with a run-log entry naming what) to the size of the file in
// bytes: no file can describe more entries than it has bytes.
int CountBoundedByFile(int count, const QString& file, const char* what);
