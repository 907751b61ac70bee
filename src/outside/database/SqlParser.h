#pragma once
// Reads a statement written by hand for a lookup into the program's own tree (SqlStatement), and
// refuses whatever its one small grammar does not know: there is no second reading of the text in
// any server's dialect to get wrong, since the server only ever receives the program's rendering of
// the tree (SqlRendering).
//
// The grammar: one SELECT [DISTINCT] [TOP n] with a select list, FROM with tables ([catalog.]
// [schema.]table [[AS] alias]) and joins (INNER, LEFT, RIGHT, FULL with ON or USING, CROSS), WHERE,
// GROUP BY, HAVING, ORDER BY (ASC, DESC), LIMIT n [OFFSET m] or FETCH FIRST n ROWS ONLY. Values:
// '...' strings (a quote doubled), numbers, NULL, TRUE, FALSE, "?" parameters, CURRENT_DATE,
// CURRENT_TIME, CURRENT_TIMESTAMP, columns, CAST(x AS type) to a listed type, CASE, the operators
// + - * / % || = <> != < <= > >= AND OR NOT [NOT] LIKE [ESCAPE], [NOT] BETWEEN, [NOT] IN (list), IS
// [NOT] NULL, and calls of the functions on LookupFunctions() by their plain name. Names are bare
// ASCII words that are no keyword, or between "", [] or ``.
//
// Refused with the token and its place: comments, prefixed strings (E'', U&'', X'', N'', q''),
// dollar quotes and "$" parameters, a backslash, line end or control character inside a string,
// adjacent strings, ";", characters outside ASCII except inside strings and quoted names, a number
// run into letters, subqueries, UNION and every keyword the grammar does not use.

#include "outside/database/SqlDialect.h"
#include "outside/database/SqlStatement.h"

// The functions a lookup may call: ordinary text, number, date and conversion functions of the
// common dialects and the aggregates, lower-case.
const QStringList& LookupFunctions();
// Those a source of the kind receives: each one its own built-in, called so that no function made
// in a database can stand in for it. SQLite has every one (a file holds no functions); PostgreSQL
// those pg_catalog has; a source the program does not know those that the servers which let a bare
// name reach a stored function when they have no built-in of that name (MySQL, MariaDB, Oracle,
// DB2) all have as built-ins.
const QStringList& LookupFunctions(SqlDialect::Kind kind);

// Whether a word is one of the grammar's keywords, which no bare name may be.
bool IsLookupKeyword(const QString& word);

// The places of the colons of a statement that stand outside its strings and quoted names, as the
// grammar's tokenizer reads them: where a lookup's parameter marks (":Name") may be.
std::vector<qsizetype> LookupMarkColons(QStringView sql);

// The longest statement the grammar reads, and the longest rendering the program sends.
inline constexpr qsizetype kLongestLookupStatement = 65536;

// The statement's tree, bare names folded by nameCase. Throws DatabaseFailure kNotUnderstood naming
// the token and its line and column, or kNotAllowedCall naming a function off the list.
SqlStatement ParseLookupStatement(const QString& sql, SqlNameCase nameCase);
