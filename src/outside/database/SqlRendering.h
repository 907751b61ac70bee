#pragma once
// The text the program sends a data source for a lookup's statement tree: one statement without
// comments, every name between the source's own quotes (an inner quote doubled), every string
// written by the program ('...' with the quote doubled), every operation in parentheses, the
// functions by their listed names.
//
// SQLite receives UTF-8 as it stands. PostgreSQL receives ASCII only: a string or name holding
// other characters is written in Unicode-escape form (U&'...' with \XXXX), which no driver
// conversion can change. Any other source receives ASCII only, and a string or name holding more is
// refused (kNotConvertible), as the driver manager may convert the text lossily for an ANSI driver;
// a source that quotes no names takes bare names that are plain words and no word a server reads as
// a value of its own (USER, SYSDATE, ROWNUM ...).
//
// Each source receives calls of its own built-ins only (LookupFunctions(kind), else
// kNotAllowedCall). PostgreSQL, which would resolve a bare function or operator along the
// search_path, receives every call as pg_catalog.name(...) and every operator as
// OPERATOR(pg_catalog.op), and what it would compare with a bare "=" (IN, BETWEEN, a CASE with an
// operand, NULLIF) written out with them; a join with USING is refused there (kNotConvertible).
//
// SQLite and PostgreSQL receive every row limit (TOP n, FETCH FIRST n ROWS ONLY) as LIMIT n.
//
// A rendering longer than the grammar reads (kLongestLookupStatement) is refused (kNotConvertible).

#include "outside/database/SqlDialect.h"
#include "outside/database/SqlStatement.h"

QString RenderLookupStatement(const SqlStatement& statement, const SqlDialect& dialect);

// The rendering of a statement written by hand: ParseLookupStatement, then RenderLookupStatement.
QString LookupStatementText(const QString& sql, const SqlDialect& dialect);
