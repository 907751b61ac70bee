// Statements written by hand for a lookup: what the grammar takes, the text each dialect receives,
// and what is refused with the token and its place. Every accepted statement read again from its
// SQLite rendering gives the same tree; PostgreSQL's names pg_catalog's built-ins.
#include "outside/database/DatabaseBackend.h"
#include "outside/database/SqlParser.h"
#include "outside/database/SqlRendering.h"

#include <gtest/gtest.h>

namespace {

using namespace DatabaseErrors;

const SqlDialect kSqlite = SqlDialect::OfSqlite();
const SqlDialect kPostgres = SqlDialect::OfPostgreSql();
// Differs from the other two dialects in both quote and letter case, so a name that was handled by
// the wrong rules shows at once: t must come out as `T`.
const SqlDialect kOther{SqlDialect::Other, QLatin1Char('`'), SqlNameCase::Upper};

// The dialect is used twice. Its letter case goes to the parser, which folds bare names, and the
// whole of it goes to the renderer, which chooses quotes, operators and the form of a row limit.
// Either step may throw a DatabaseFailure, and the callers that expect one do not tell the steps
// apart except by the error's id.
QString Rendered(const char* sql, const SqlDialect& dialect) {
  return RenderLookupStatement(ParseLookupStatement(QString::fromUtf8(sql), dialect.nameCase), dialect);
}

struct Rendering {
  const char* name;
  // Parsed afresh for each dialect, because the letter case of bare names differs: Code stays
  // "Code" for SQLite and becomes "code" for PostgreSQL.
  const char* sql;
  const char* sqlite;
  const char* postgres;
};

class LookupStatementRendering : public ::testing::TestWithParam<Rendering> {};

TEST_P(LookupStatementRendering, SendsTheProgramsOwnText) {
  const Rendering& c = GetParam();
  EXPECT_EQ(Rendered(c.sql, kSqlite), QString::fromUtf8(c.sqlite));
  EXPECT_EQ(Rendered(c.sql, kPostgres), QString::fromUtf8(c.postgres));
  const SqlStatement tree = ParseLookupStatement(QString::fromUtf8(c.sql), kSqlite.nameCase);
  const QString text = RenderLookupStatement(tree, kSqlite);
  // The trees are compared and not the texts, since the rendering adds quotes and parentheses that
  // the written statement did not have. Those may change the spelling but not the meaning.
  EXPECT_EQ(ParseLookupStatement(text, kSqlite.nameCase), tree) << text.toStdString();
}

// PostgreSQL's operators are written OPERATOR(pg_catalog.=) so that the search path has no say in
// which one is used. All operators in that form share one precedence there, so the parentheses
// around each expression carry the grouping. BETWEEN turns into two comparisons, NOT IN (1, ?)
// into a negated OR of two equalities, and NOT LIKE into !~~ with the escape applied by
// like_escape. In "- -1" the parentheses also keep apart two minus signs that would begin a
// comment if they met. Escapes take four hex digits, or six after a plus sign for characters
// beyond U+FFFF.
INSTANTIATE_TEST_SUITE_P(
    Statements, LookupStatementRendering,
    ::testing::Values(
        Rendering{"BuiltByTheLookup", "SELECT Code, T.\"a b\" FROM \"Order Items\" T WHERE T.\"a:b\" = ? ORDER BY Code",
                  "SELECT \"Code\", \"T\".\"a b\" FROM \"Order Items\" AS \"T\" WHERE (\"T\".\"a:b\" = ?) ORDER BY \"Code\"",
                  "SELECT \"code\", \"t\".\"a b\" FROM \"Order Items\" AS \"t\" WHERE (\"t\".\"a:b\" OPERATOR(pg_catalog.=) ?) "
                  "ORDER BY \"code\""},
        Rendering{"StringsAndCalls", "select upper(trim(name)) as n, 'it''s ;--' from t where qty between 1 and 2.5e3",
                  "SELECT upper(trim(\"name\")) AS \"n\", 'it''s ;--' FROM \"t\" WHERE (\"qty\" BETWEEN 1 AND 2.5e3)",
                  "SELECT pg_catalog.upper(pg_catalog.btrim(\"name\")) AS \"n\", 'it''s ;--' FROM \"t\" WHERE "
                  "((\"qty\" OPERATOR(pg_catalog.>=) 1) AND (\"qty\" OPERATOR(pg_catalog.<=) 2.5e3))"},
        Rendering{"JoinsGroupsAndLimit",
                  "SELECT a.x, count(*), COUNT(DISTINCT b.y) FROM a LEFT OUTER JOIN b ON b.k = a.k CROSS JOIN c "
                  "GROUP BY a.x HAVING count(*) > 1 ORDER BY 2 DESC LIMIT 10 OFFSET 5",
                  "SELECT \"a\".\"x\", count(*), count(DISTINCT \"b\".\"y\") FROM \"a\" LEFT JOIN \"b\" ON (\"b\".\"k\" = "
                  "\"a\".\"k\") CROSS JOIN \"c\" GROUP BY \"a\".\"x\" HAVING (count(*) > 1) ORDER BY 2 DESC LIMIT 10 OFFSET 5",
                  "SELECT \"a\".\"x\", pg_catalog.count(*), pg_catalog.count(DISTINCT \"b\".\"y\") FROM \"a\" LEFT JOIN \"b\" "
                  "ON (\"b\".\"k\" OPERATOR(pg_catalog.=) \"a\".\"k\") CROSS JOIN \"c\" GROUP BY \"a\".\"x\" HAVING "
                  "(pg_catalog.count(*) OPERATOR(pg_catalog.>) 1) ORDER BY 2 DESC LIMIT 10 OFFSET 5"},
        Rendering{"Operators",
                  "SELECT -a - -1, NOT x IS NOT NULL, y NOT IN (1, ?), z NOT LIKE 'a!%' ESCAPE '!', "
                  "CASE WHEN a <> 1 THEN 'x' ELSE NULL END, CAST(a AS numeric(10, 2)), b || 'c' FROM t",
                  "SELECT ((-\"a\") - (-1)), (NOT (\"x\" IS NOT NULL)), (\"y\" NOT IN (1, ?)), "
                  "(\"z\" NOT LIKE 'a!%' ESCAPE '!'), CASE WHEN (\"a\" <> 1) THEN 'x' ELSE NULL END, "
                  "CAST(\"a\" AS NUMERIC(10,2)), (\"b\" || 'c') FROM \"t\"",
                  "SELECT ((OPERATOR(pg_catalog.-)\"a\") OPERATOR(pg_catalog.-) (OPERATOR(pg_catalog.-)1)), "
                  "(NOT (\"x\" IS NOT NULL)), (NOT ((\"y\" OPERATOR(pg_catalog.=) 1) OR (\"y\" OPERATOR(pg_catalog.=) ?))), "
                  "(\"z\" OPERATOR(pg_catalog.!~~) pg_catalog.like_escape('a!%', '!')), "
                  "CASE WHEN (\"a\" OPERATOR(pg_catalog.<>) 1) THEN 'x' ELSE NULL END, CAST(\"a\" AS NUMERIC(10,2)), "
                  "(\"b\" OPERATOR(pg_catalog.||) 'c') FROM \"t\""},
        // What PostgreSQL would compare by a bare "=" is written out; its own syntax stays.
        Rendering{"ComparingConstructs",
                  "SELECT CASE a WHEN 1 THEN 'x' END, nullif(b, ''), coalesce(c, 'd'), CAST(d AS text), "
                  "CAST(e AS DATE), char(65), e BETWEEN 1 AND 2 FROM t",
                  "SELECT CASE \"a\" WHEN 1 THEN 'x' END, nullif(\"b\", ''), coalesce(\"c\", 'd'), CAST(\"d\" AS TEXT), "
                  "CAST(\"e\" AS DATE), char(65), (\"e\" BETWEEN 1 AND 2) FROM \"t\"",
                  "SELECT CASE WHEN (\"a\" OPERATOR(pg_catalog.=) 1) THEN 'x' END, CASE WHEN (\"b\" "
                  "OPERATOR(pg_catalog.=) '') THEN NULL ELSE \"b\" END, COALESCE(\"c\", 'd'), CAST(\"d\" AS "
                  "pg_catalog.text), CAST(\"e\" AS pg_catalog.date), pg_catalog.char(65), ((\"e\" OPERATOR(pg_catalog.>=) 1) "
                  "AND (\"e\" OPERATOR(pg_catalog.<=) 2)) FROM \"t\""},
        // Characters outside ASCII reach PostgreSQL as escapes, which no driver's conversion changes.
        Rendering{"BeyondAscii", "SELECT 'Gr\xc3\xbc\xc3\x9f\xe2\x80\xa7\xf0\x9f\x98\x80' AS \"N\xc2\xb7\" FROM t",
                  "SELECT 'Gr\xc3\xbc\xc3\x9f\xe2\x80\xa7\xf0\x9f\x98\x80' AS \"N\xc2\xb7\" FROM \"t\"",
                  "SELECT U&'Gr\\00fc\\00df\\2027\\+01f600' AS U&\"N\\00b7\" FROM \"t\""}),
    [](const auto& info) { return std::string(info.param.name); });

struct RowLimitRendering {
  const char* name;
  const char* sql;
  const char* sqliteAndPostgres;  // the statement's end on both
  // The whole statement, as this source keeps the limit where it was written: TOP stands before
  // the columns, FETCH and LIMIT at the end.
  const char* other;
};

class LookupRowLimit : public ::testing::TestWithParam<RowLimitRendering> {};

// SQLite and PostgreSQL read a row limit as LIMIT only; another source receives the form written.
TEST_P(LookupRowLimit, ReachesEachSourceInItsOwnForm) {
  const RowLimitRendering& c = GetParam();
  // Both dialects can share one expected beginning because a and t are already in lower case, so
  // keeping the letters and folding them give the same names.
  for (const SqlDialect& dialect : {kSqlite, kPostgres})
    EXPECT_EQ(Rendered(c.sql, dialect), QStringLiteral("SELECT \"a\" FROM \"t\"") + QString::fromUtf8(c.sqliteAndPostgres));
  EXPECT_EQ(Rendered(c.sql, kOther), QString::fromUtf8(c.other));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LookupRowLimit,
    ::testing::Values(RowLimitRendering{"Top", "SELECT TOP 3 a FROM t", " LIMIT 3", "SELECT TOP 3 `A` FROM `T`"},
                      RowLimitRendering{"FetchFirst", "SELECT a FROM t FETCH FIRST 3 ROWS ONLY", " LIMIT 3",
                                        "SELECT `A` FROM `T` FETCH FIRST 3 ROWS ONLY"},
                      RowLimitRendering{"LimitWithOffset", "SELECT a FROM t LIMIT 3 OFFSET 2", " LIMIT 3 OFFSET 2",
                                        "SELECT `A` FROM `T` LIMIT 3 OFFSET 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LookupStatementTest, AnotherDriverGetsItsQuoteItsLetterCaseAndAsciiOnly) {
  // Bare names are folded to upper case, but the quoted one keeps its letters. Its doubled
  // backtick stands for a single one in the name and is doubled again on the way out.
  EXPECT_EQ(Rendered("SELECT code, `a``b` FROM items WHERE x = 'y'", kOther),
            QStringLiteral("SELECT `CODE`, `a``b` FROM `ITEMS` WHERE (`X` = 'y')"));
  // A null quote character means that the source has no way to quote, so names are written bare.
  const SqlDialect bare{SqlDialect::Other, QChar(), SqlNameCase::AsWritten};
  EXPECT_EQ(Rendered("SELECT code FROM items", bare), QStringLiteral("SELECT code FROM items"));
  // The first two hold a character beyond ASCII, one in a string and one in a name, and this kind
  // of source gets no escapes as PostgreSQL does. The third needs quotes for the space in its
  // name, which the source lacks.
  for (const auto& [sql, dialect] : {std::pair{"SELECT 'x\xe2\x80\xa7' FROM t", kOther},
                                     std::pair{"SELECT \"\xc2\xb7\" FROM t", kOther},
                                     std::pair{"SELECT \"a b\" FROM t", bare}}) {
    try {
      Rendered(sql, dialect);
      ADD_FAILURE() << sql;
    } catch (const DatabaseFailure& failure) {
      EXPECT_EQ(failure.Id(), kNotConvertible) << failure.Text().toStdString();
    }
  }
}

// Marks are the colons the tokenizer leaves outside strings and quoted names.
TEST(LookupStatementTest, MarksStandOutsideStringsAndQuotedNames) {
  // The four quoting styles each hide a colon, and the doubled quote in 'h''i:j' does not end its
  // string. What remains are the colons of :k and :l, at the zero-based positions 60 and 71.
  EXPECT_EQ(LookupMarkColons(u"SELECT ':a', \"b:c\", [d:e], `f:g`, 'h''i:j' FROM t WHERE k = :k AND l = :l"),
            (std::vector<qsizetype>{60, 71}));
  // A string that is never closed takes in everything after it, so its colon is no mark. The
  // function reports no marks here and does not throw.
  EXPECT_EQ(LookupMarkColons(u"SELECT 'open :a"), std::vector<qsizetype>{});
}

// Each source receives only calls of its own built-ins: PostgreSQL those pg_catalog has, a source
// the program does not know those that every server which lets a bare name reach a stored function
// has built in. PostgreSQL's USING compares by a bare "=", so a join with it is not sent there.
TEST(LookupStatementTest, EachSourceReceivesOnlyItsBuiltIns) {
  // Each statement is paired with the dialect that must refuse it. The same call can be fine
  // elsewhere: nvl is refused for two dialects here but rendered for SQLite below, so the decision
  // depends on the target and not on the grammar alone.
  const std::pair<const char*, const SqlDialect*> refused[] = {
      {"SELECT nvl(a, 'x') FROM t", &kPostgres}, {"SELECT ucase(a) FROM t", &kPostgres},
      {"SELECT year(d) FROM t", &kPostgres},     {"SELECT nvl(a, 'x') FROM t", &kOther},
      {"SELECT ifnull(a, 'x') FROM t", &kOther}, {"SELECT left(a, 1) FROM t", &kOther}};
  for (const auto& [sql, dialect] : refused) {
    try {
      Rendered(sql, *dialect);
      ADD_FAILURE() << sql;
    } catch (const DatabaseFailure& failure) {
      // A call off the target's list has its own id, distinct from the one for a construct that
      // cannot be expressed there, which the USING case below expects.
      EXPECT_EQ(failure.Id(), kNotAllowedCall) << failure.Text().toStdString();
    }
  }
  EXPECT_EQ(Rendered("SELECT nvl(a, 'x'), upper(a) FROM t", kSqlite), QStringLiteral("SELECT nvl(\"a\", 'x'), upper(\"a\") FROM \"t\""));
  EXPECT_EQ(Rendered("SELECT upper(a) FROM t", kOther), QStringLiteral("SELECT upper(`A`) FROM `T`"));
  EXPECT_EQ(Rendered("SELECT a FROM t JOIN u USING (k)", kSqlite), QStringLiteral("SELECT \"a\" FROM \"t\" JOIN \"u\" USING (\"k\")"));
  try {
    Rendered("SELECT a FROM t JOIN u USING (k)", kPostgres);
    ADD_FAILURE() << "USING was sent";
  } catch (const DatabaseFailure& failure) {
    EXPECT_EQ(failure.Id(), kNotConvertible) << failure.Text().toStdString();
  }
}

// Found by fuzzing: a tree as deep as the grammar takes is read again from its rendering, whose
// parentheses nest deeper than the text it came from.
TEST(LookupStatementTest, TheDeepestTreeIsReadAgainFromItsRendering) {
  // The first plus joins y and 2, and the other 45 are signs in front of the 2, each nested in the
  // one before. In the rendering every sign gets parentheses of its own, so the reader must allow
  // for more depth there than in this text.
  const QString sql = QStringLiteral("SELECT y") + QString(46, QLatin1Char('+')) + QStringLiteral(" 2");
  const SqlStatement tree = ParseLookupStatement(sql, SqlNameCase::AsWritten);
  EXPECT_EQ(ParseLookupStatement(RenderLookupStatement(tree, kSqlite), SqlNameCase::AsWritten), tree);
  // Two more signs are past the limit, and the parser refuses the text itself before there is a
  // tree to render.
  EXPECT_THROW(ParseLookupStatement(QStringLiteral("SELECT y") + QString(48, QLatin1Char('+')) + QStringLiteral(" 2"),
                                    SqlNameCase::AsWritten),
               DatabaseFailure);
}

// Found by fuzzing: a statement the grammar reads whose rendering, every name between quotes, is
// longer than the grammar would read again. It is not sent; one a little shorter is, and reads again.
TEST(LookupStatementTest, ARenderingLongerThanTheGrammarReadsIsRefused) {
  // Builds a statement with the given number of columns, all named a. Its length is 2 * count +
  // 13, so each column costs two characters here, against five once it is rendered with quotes, a
  // comma and a space.
  const auto columns = [](int count) {
    QString sql = QStringLiteral("SELECT a");
    for (int i = 1; i < count; ++i)
      sql += QStringLiteral(",a");
    return sql + QStringLiteral(" FROM t");
  };
  const QString longest = columns(13200);
  // The text has 26413 characters, well under the limit of 65536, so the parser takes it. Rendered
  // it would be 5 * 13200 + 14 = 66014 characters, which is over.
  ASSERT_GT(longest.size(), 26000);
  const SqlStatement tree = ParseLookupStatement(longest, SqlNameCase::AsWritten);
  for (const SqlDialect& dialect : {kSqlite, kPostgres, kOther}) {
    try {
      const QString text = RenderLookupStatement(tree, dialect);
      ADD_FAILURE() << text.size() << " characters were rendered";
    } catch (const DatabaseFailure& failure) {
      EXPECT_EQ(failure.Id(), kNotConvertible) << failure.Text().toStdString();
      // The message must state the limit, so that the failure can be told from other things that
      // cannot be converted.
      EXPECT_TRUE(failure.Text().contains(QStringLiteral("65536"))) << failure.Text().toStdString();
    }
  }
  // With 200 columns fewer the rendering has 5 * 13000 + 14 = 65014 characters and fits.
  const SqlStatement shorter = ParseLookupStatement(columns(13000), SqlNameCase::AsWritten);
  const QString rendered = RenderLookupStatement(shorter, kSqlite);
  EXPECT_EQ(ParseLookupStatement(rendered, SqlNameCase::AsWritten), shorter);
}

// Found by fuzzing: a source without quotes would fold a bare name that is not in its letter case.
TEST(LookupStatementTest, ABareNameKeepsItsLetterCase) {
  // No quote character and lower case: a bare name can be sent only if folding it to lower case
  // leaves it unchanged.
  const SqlDialect lower{SqlDialect::Other, QChar(), SqlNameCase::Lower};
  EXPECT_EQ(Rendered("SELECT Code FROM Items", lower), QStringLiteral("SELECT code FROM items"));
  // Words a server reads as a value of its own cannot be a bare column or table.
  for (const char* sql : {"SELECT \"aEL\" k", "SELECT \"select\" FROM t", "SELECT user FROM t", "SELECT sysdate FROM t",
                          "SELECT code FROM t WHERE rownum < 2", "SELECT level FROM t"}) {
    try {
      Rendered(sql, lower);
      ADD_FAILURE() << sql;
    } catch (const DatabaseFailure& failure) {
      EXPECT_EQ(failure.Id(), kNotConvertible) << failure.Text().toStdString();
    }
  }
}

struct Refusal {
  const char* name;
  // UTF-8 bytes. Where a hex escape is followed by a letter or digit that could belong to it, as
  // in "\xbf" "a", the literal is split in two, because the escape would otherwise take that
  // character in.
  const char* sql;
  qint32 error;
  const char* shown;  // what the message names
};

class LookupStatementRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(LookupStatementRefusal, NamesTheTokenAndItsPlace) {
  const Refusal& c = GetParam();
  try {
    // Nothing is rendered here, so these refusals hold for every dialect. The parser must throw
    // before a tree exists.
    ParseLookupStatement(QString::fromUtf8(c.sql), SqlNameCase::Lower);
    ADD_FAILURE() << "accepted";
  } catch (const DatabaseFailure& failure) {
    EXPECT_EQ(failure.Id(), c.error) << failure.Text().toStdString();
    // Only a part of the message is compared, so a row may give the token alone or the token with
    // its place.
    EXPECT_TRUE(failure.Text().contains(QString::fromUtf8(c.shown))) << failure.Text().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Statements, LookupStatementRefusal,
    ::testing::Values(
        // What dialects read differently never reaches the tree.
        Refusal{"ContinuedEscapeString", "SELECT E'a'\n'\\' ', pg_read_file($$/etc/hostname$$) AS code -- '",
                kNotUnderstood, "\"E'\" at line 1, column 8"},
        Refusal{"LineEndInAString", "SELECT 'a\nb'", kNotUnderstood, "U+000A at line 1, column 10"},
        Refusal{"AdjacentStrings", "SELECT 'a'\n  'b'", kNotUnderstood, "\"'b'\" after another string at line 2, column 3"},
        Refusal{"BackslashInAString", "SELECT 'a\\' FROM t", kNotUnderstood, "backslash at line 1, column 10"},
        Refusal{"NonAsciiAfterAName", "SELECT 1 AS \xc2\xb7$a$ ; COMMIT", kNotUnderstood, "U+00B7 at line 1, column 13"},
        Refusal{"NoBreakSpace", "SELECT\xc2\xa0" "1", kNotUnderstood, "U+00A0"},
        Refusal{"ByteOrderMark", "SELECT 1 AS\xef\xbb\xbf" "a", kNotUnderstood, "U+FEFF at line 1, column 12"},
        Refusal{"LineComment", "SELECT 1 -- x", kNotUnderstood, "comment \"--\" at line 1, column 10"},
        Refusal{"BlockComment", "SELECT /* x */ 1", kNotUnderstood, "comment \"/*\""},
        Refusal{"Semicolon", "SELECT 1;", kNotUnderstood, "\";\" at line 1, column 9"},
        Refusal{"SecondStatement", "SELECT 1 ; DELETE FROM t", kNotUnderstood, "\";\""},
        Refusal{"DollarQuote", "SELECT $a$ x $a$", kNotUnderstood, "\"$\""},
        Refusal{"PositionalParameter", "SELECT $1", kNotUnderstood, "\"$\""},
        Refusal{"UnicodeName", "SELECT U&\"pg\\005fread\\005ffile\"('/etc/hostname')", kNotUnderstood, "\"U&\""},
        Refusal{"OracleQuote", "SELECT q'!x!' FROM dual", kNotUnderstood, "\"q'\""},
        Refusal{"BlobLiteral", "SELECT x'41'", kNotUnderstood, "\"x'\""},
        Refusal{"NumberRunIntoAString", "SELECT 1e'x'", kNotUnderstood, "\"1e\""},
        Refusal{"HexNumber", "SELECT 0x41", kNotUnderstood, "\"0x\""},
        Refusal{"OdbcEscape", "SELECT {fn ucase(a)} FROM t", kNotUnderstood, "\"{\""},
        Refusal{"PostgresCast", "SELECT a::text FROM t", kNotUnderstood, "\":\""},
        Refusal{"Hash", "SELECT 1 # x", kNotUnderstood, "\"#\""},
        Refusal{"OpenString", "SELECT 'open", kNotUnderstood, "string that is not closed at line 1, column 8"},
        Refusal{"SelectInto", "SELECT * INTO copy FROM t", kNotUnderstood, "\"INTO\" at line 1, column 10"},
        Refusal{"Union", "SELECT a FROM t UNION SELECT b FROM u", kNotUnderstood, "\"UNION\""},
        Refusal{"Subquery", "SELECT a FROM t WHERE a IN (SELECT b FROM u)", kNotUnderstood, "\"SELECT\""},
        Refusal{"With", "WITH RECURSIVE r AS (SELECT 1) SELECT * FROM r", kNotUnderstood, "\"WITH\" at line 1, column 1"},
        Refusal{"Delete", "DELETE FROM t", kNotUnderstood, "\"DELETE\""},
        Refusal{"Nothing", "  ", kNotUnderstood, "end of the statement"},
        Refusal{"WindowCall", "SELECT count(*) OVER () FROM t", kNotUnderstood, "\"OVER\""},
        Refusal{"CastToAnyType", "SELECT CAST(a AS regclass) FROM t", kNotUnderstood, "\"regclass\""},
        Refusal{"DeepNesting", "SELECT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT "
                "NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT NOT "
                "NOT NOT NOT x", kNotUnderstood, "nested too deep"},
        // Calls off the list, however they are spelt.
        Refusal{"FileRead", "SELECT pg_read_file('/etc/hostname')", kNotAllowedCall, "pg_read_file"},
        Refusal{"SetConfig", "SELECT set_config('default_transaction_read_only', 'off', false)", kNotAllowedCall,
                "set_config"},
        Refusal{"LargeObject", "SELECT lo_from_bytea(0, 'x')", kNotAllowedCall, "lo_from_bytea"},
        Refusal{"SchemaQualified", "SELECT pg_catalog.upper('x')", kNotAllowedCall, "pg_catalog.upper"},
        Refusal{"TableFunction", "SELECT * FROM pg_ls_dir('.')", kNotUnderstood, "\"(\""},
        Refusal{"QuotedFunctionName", "SELECT \"upper\"('x')", kNotAllowedCall, "upper"},
        Refusal{"ListedNameWithALetterGlued", "SELECT upper\xc2\xb7('x')", kNotUnderstood, "U+00B7"},
        Refusal{"KeywordTakenForACall", "SELECT top('x')", kNotUnderstood, "\"(\" at line 1, column 11"},
        Refusal{"LoadExtension", "SELECT load_extension('/x.so')", kNotAllowedCall, "load_extension"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
