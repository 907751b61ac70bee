// PostgreSQL's own parser reads what the program renders for it as one statement: each rendering of
// a corpus that uses every form of the lookups' grammar is prepared on the suite's private server,
// where it fails at most for want of a table, never for its syntax.
#include "outside/database/SqlParser.h"
#include "outside/database/SqlRendering.h"
#include "support/PostgresDatabase.h"
#include "support/Prerequisites.h"

#include <gtest/gtest.h>

namespace {

// The statements name tables such as t and u that the test does not create, so most can get no
// further than the table lookup. The entry with CURRENT_DATE and its neighbours has no FROM and
// can be prepared completely.
constexpr const char* kCorpus[] = {
    "SELECT * FROM t",
    "SELECT DISTINCT a, t.b AS \"x y\", s.t.c, u.* FROM s.t AS u, v",
    "SELECT Code, T.\"a b\" FROM \"Order Items\" T WHERE T.\"a:b\" = ? ORDER BY Code",
    "SELECT a FROM t LEFT OUTER JOIN u ON u.k = t.k RIGHT JOIN v ON v.k = t.k FULL JOIN w ON TRUE CROSS JOIN x "
    "INNER JOIN y ON y.k <> ?",
    "SELECT count(*), count(DISTINCT a), sum(b) FROM t GROUP BY c, d HAVING min(e) >= 1 ORDER BY 1 DESC, 2 ASC "
    "LIMIT 10 OFFSET 5",
    "SELECT a FROM t FETCH FIRST 3 ROWS ONLY",
    "SELECT TOP 3 a FROM t",
    "SELECT -a - -1 + +2 * 3 / 4 % 5 || 'x' FROM t",
    "SELECT NOT a = 1 AND b <> 2 OR c != 3, d < 4, e <= 5.5, f > 6e3, g >= .5 FROM t",
    "SELECT a NOT LIKE 'x!%' ESCAPE '!', b LIKE ?, c NOT BETWEEN 1 AND 2, d IN (1, 2, ?), e NOT IN ('a'), "
    "f IS NULL, g IS NOT NULL FROM t",
    "SELECT CASE WHEN a = 1 THEN 'one' WHEN a = 2 THEN 'two' ELSE NULL END, CASE b WHEN 1 THEN 2 END FROM t",
    "SELECT CAST(a AS numeric(10, 2)), CAST(b AS DOUBLE PRECISION), CAST(c AS varchar(8)), CAST(d AS boolean), "
    "CAST(e AS timestamp) FROM t",
    "SELECT CURRENT_DATE, CURRENT_TIME, CURRENT_TIMESTAMP, NULL, TRUE, FALSE",
    "SELECT CASE a WHEN 1 THEN 'x' END, nullif(b, ''), CAST(c AS text), CAST(d AS DATE), char(65), time(e), "
    "date(f), trim(g), ltrim(h), rtrim(i), btrim(j), strpos(k, 'x'), initcap(l), split_part(m, '-', 1), "
    "translate(n, 'a', 'b'), trunc(o), floor(p), ceil(q), ceiling(r), mod(s, 2), power(u, 2), sign(v), sqrt(w), "
    "date_part('year', x), to_date(y, 'YYYY'), to_number(z, '99'), to_timestamp(aa, 'YYYY'), char_length(bb), "
    "character_length(cc), length(dd), concat_ws('-', ee, ff), rpad(gg, 3), min(hh), max(ii), avg(jj) FROM t",
    "SELECT upper(trim(a)), lower(b), substring(c, 1, 2), substr(d, 2), left(e, 1), right(f, 1), "
    "lpad(g, 5, '0'), replace(h, 'a', 'b'), coalesce(i, j, 'k'), nullif(l, ''), round(m, 2), abs(n), "
    "now(), to_char(now(), 'YYYY'), greatest(1, 2), least(3, 4), concat(o, p), date_trunc('day', q) FROM t",
    "SELECT 'it''s ; -- /* x */', '?', 'Gr\xc3\xbc\xc3\x9f\xe2\x80\xa7\xf0\x9f\x98\x80' AS \"N\xc2\xb7\" FROM t",
    "SELECT select_, \"select\", \"from\" FROM \"table\"",
};

// The rendering with each "?" outside strings and names as PostgreSQL's own $1, $2 ..., as psqlODBC
// sends it.
QString Numbered(const QString& rendered) {
  QString text;
  // Holds the quote character of the string or name being read, and is null outside both. Only the
  // same character ends it, so a double quote inside a string changes nothing. A doubled quote, as
  // in 'it''s', closes the string and opens it again at once, which leaves the state right for
  // what follows.
  QChar quote;
  int parameter = 0;
  for (const QChar c : rendered) {
    if (quote.isNull() && (c == QLatin1Char('\'') || c == QLatin1Char('"')))
      quote = c;
    else if (c == quote)
      quote = QChar();
    // With "SELECT '?', ?" the first mark is inside a string and is copied, while the second
    // becomes $1. Numbers start at 1 and rise from left to right.
    if (quote.isNull() && c == QLatin1Char('?'))
      text += QStringLiteral("$%1").arg(++parameter);
    else
      text += c;
  }
  return text;
}

TEST(LookupStatementPostgresTest, PostgresReadsEachRenderingAsOneStatement) {
  PostgresDatabase database;
  const QString why = database.Create({});
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  int prepared = 0;
  for (const char* sql : kCorpus) {
    // Names are folded to lower case while parsing, as PostgreSQL does with bare names, because
    // the rendering puts them between quotes and the server then takes them literally.
    const QString rendered =
        RenderLookupStatement(ParseLookupStatement(QString::fromUtf8(sql), SqlNameCase::Lower), SqlDialect::OfPostgreSql());
    // PREPARE has the server parse and analyse the statement without running it. It also needs the
    // "?" marks replaced, since PostgreSQL's own parameters are written $1, $2 and so on.
    const QString failure = database.Failure(QStringLiteral("PREPARE p AS ") + Numbered(rendered));
    // An unknown table is reported in other words, so that failure passes here.
    EXPECT_FALSE(failure.contains(QLatin1String("syntax"))) << sql << "\n" << rendered.toStdString() << "\n"
                                                             << failure.toStdString();
    EXPECT_FALSE(failure.contains(QLatin1String("cannot insert multiple commands"))) << rendered.toStdString();
    prepared += failure.isEmpty() ? 1 : 0;
  }
  // Guards against a run in which every statement failed for some unrelated reason, such as a lost
  // connection, and the two checks above found nothing to object to.
  EXPECT_GT(prepared, 0);
}

}  // namespace
