#pragma once
// Questions about the installed printers that the label asks by printer name.

#include <QString>

// The installed-printer list marks the printer as one that only cuts outlines; false for a printer
// that is not installed.
bool IsCutOnlyPrinter(const QString& printer);

// The program's default printer: the installed printer marked as default, else the first one
// installed, else none (empty).
QString GetDefaultCXPrinter();
