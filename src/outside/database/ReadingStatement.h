#pragma once
// What a statement handed to an ODBC data source (any but SQLite's, which the session reads itself)
// may hold, checked before the driver sees it: one SELECT that copies nothing INTO a table or file
// and whose function calls are all on a short list of ordinary functions (text, number, date and
// conversion functions and the aggregates). A list of what may not be called cannot be completed
// across dialects; a list of what may be can. The server's read-only session and the account's
// rights stay the last guards.
//
// The statement is split into tokens by the data source's own dialect, so that strings, quoted
// names and comments end where the server ends them:
// - PostgreSQL: "--" comments end at a carriage return or a line feed, "/* */" comments nest,
//   '...' strings double their quote (the connection sets standard_conforming_strings on), E'...'
//   strings take backslash escapes, $tag$ ... $tag$ strings run to the same tag; U& strings and
//   names and positional parameters ($1) are refused.
// - Any other dialect: what dialects read differently is refused (a backslash, "#", a "$" outside
//   a name, a "--" not followed by a blank, a carriage return inside a "--" comment, a comment
//   opened inside a comment, "/*!" and "/*M!" comments, E'...' strings and U& forms), and the
//   statement is split twice, with brackets and with backquotes quoting names, and must pass both.
// ODBC escape clauses ({fn ...}, {call ...}) are refused in every dialect.
//
// A call is a name followed by "(" (comments between them do not matter); a keyword that takes
// parentheses (IN, EXISTS, VALUES, OVER ...) is none. A call of a function named with its schema
// (a name after ".") is refused whatever its name, as the schema could hold a function of any name.

#include "outside/database/DatabaseBackend.h"

enum class SqlDialect { Generic, PostgreSql };

// The dialect of a data source from the name of the DBMS its driver reports (SQL_DBMS_NAME).
SqlDialect DialectOfDbms(const QString& dbmsName);

// Returns when the statement may run; else throws kNotAllowedCall naming the first call off the
// list, or kReadOnly for anything but one SELECT (SELECT ... INTO included) or a construct the
// dialect refuses.
void CheckReadingStatement(const QString& sql, SqlDialect dialect);
