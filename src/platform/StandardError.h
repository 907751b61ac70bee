#pragma once
// A line for whoever started the program: "tandrel: " and the text on standard error. A run from
// the command line or a script learns there what no window shows it.

#include <QString>

void TellStandardError(const QString& text);
