#pragma once
// What a statement handed to a data source that this system cannot restrict itself (an ODBC driver
// other than SQLite's) may hold: one SELECT that calls no function that reads or writes files,
// reaches other servers or loads code, and copies nothing INTO a table or file.
//
// The statement is split into tokens that know strings, quoted names and comments. Dialects differ
// in how a string escapes its quote (doubled, or after a backslash) and whether brackets quote a
// name, so the statement is split under each of these rules and must pass under all of them: text
// that one dialect reads as a string cannot hide a call from the check. A "$" outside a name (a
// dollar-quoted string) and an executable comment ("/*!") are refused outright.

#include "outside/database/DatabaseBackend.h"

// Whether a function of that name (letter case ignored) is one that no lookup may call.
bool IsRefusedFunction(QStringView name);

// Returns when the statement may run; else throws kRefusedCall naming a refused function, or
// kReadOnly for anything but one SELECT (SELECT ... INTO included).
void CheckReadingStatement(const QString& sql);
