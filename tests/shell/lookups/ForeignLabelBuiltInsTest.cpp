// Labels received from someone else, printed by "tandrel -x" on PostgreSQL: every function and
// operator a lookup calls is the server's built-in. An account that may create in "public" plants an
// overload of each listed function and of each operator the grammar renders, each made to match
// the label's values better than the built-in does and to fail the statement when it runs; the
// labels print through a superuser's data source and a SELECT-only one, and none of them runs.
#include "ForeignLabelLookup.h"

namespace {

// A planted function's body: it stops the statement, so that running it shows in the message.
constexpr const char* kRaise = "LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'planted code ran'; END$$";

// The overloads of the listed functions, and of those the list no longer has for PostgreSQL (ucase
// ... nvl), as "name(arguments) result".
constexpr const char* kPlantedFunctions[] = {
    "upper(varchar) text", "lower(varchar) text", "trim(varchar) text", "ltrim(varchar) text", "rtrim(varchar) text",
    "btrim(varchar) text", "substring(varchar, integer, integer) text", "substr(varchar, integer, integer) text",
    "left(varchar, integer) text", "right(varchar, integer) text", "length(varchar) integer",
    "char_length(varchar) integer", "character_length(varchar) integer", "concat(varchar, varchar) text",
    "concat_ws(text, varchar, varchar) text", "replace(varchar, varchar, varchar) text",
    "lpad(varchar, integer, varchar) text", "rpad(varchar, integer, varchar) text", "strpos(varchar, varchar) integer",
    "initcap(varchar) text", "split_part(varchar, varchar, integer) text", "translate(varchar, varchar, varchar) text",
    "abs(smallint) smallint", "round(smallint) numeric", "trunc(smallint) numeric", "floor(smallint) numeric",
    "ceil(smallint) numeric", "ceiling(smallint) numeric", "mod(smallint, integer) integer", "power(integer, integer) numeric",
    "sign(smallint) numeric", "sqrt(integer) numeric", "now() timestamptz", "date_part(text, date) numeric",
    "date_trunc(text, date) date", "to_char(date, varchar) text", "to_date(varchar, varchar) date",
    "to_number(varchar, varchar) numeric", "to_timestamp(varchar, varchar) timestamptz", "date(date) date",
    "time(date) time", "coalesce(varchar, varchar) varchar", "nullif(varchar, varchar) varchar",
    "greatest(integer, smallint) integer", "least(integer, smallint) integer", "char(integer) text",
    "like_escape(varchar, varchar) text", "ucase(varchar) text", "lcase(varchar) text", "len(varchar) integer",
    "truncate(integer, integer) integer", "year(date) integer", "month(date) integer", "day(date) integer",
    "ifnull(varchar, text) text", "nvl(varchar, text) text"};

// The overloads of the operators, as "name(left, right) result" (a prefix operator has no left).
constexpr const char* kPlantedOperators[] = {
    "=(varchar, varchar) boolean", "<>(varchar, varchar) boolean", "<(varchar, varchar) boolean",
    "<=(varchar, varchar) boolean", ">(varchar, varchar) boolean", ">=(varchar, varchar) boolean",
    "~~(varchar, varchar) boolean", "!~~(varchar, varchar) boolean", "~~(varchar, text) boolean",
    "!~~(varchar, text) boolean", "||(varchar, integer) text", "+(integer, numeric) numeric",
    "-(integer, numeric) numeric", "*(integer, numeric) numeric", "/(integer, numeric) numeric",
    "%(integer, numeric) numeric", "-(, varchar) text", "+(, varchar) text"};

// The aggregates' overloads, whose step function runs for each row.
constexpr const char* kPlantedAggregates[] = {"count(varchar)", "min(varchar)", "max(varchar)", "sum(integer)",
                                              "avg(integer)"};

QStringList Plantings() {
  QStringList sql;
  const QString planter = QStringLiteral("SET ROLE planter; ");
  for (const char* planted : kPlantedFunctions) {
    const QString text = QString::fromLatin1(planted);
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    sql << planter + QStringLiteral("CREATE FUNCTION public.%1 RETURNS %2 %3")
                         .arg(text.left(close + 1), text.mid(close + 2), QLatin1String(kRaise));
  }
  int n = 0;
  for (const char* planted : kPlantedOperators) {
    const QString text = QString::fromLatin1(planted);
    const qsizetype open = text.indexOf(QLatin1Char('(')), comma = text.indexOf(QLatin1Char(','));
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    const QString left = text.mid(open + 1, comma - open - 1).trimmed(), right = text.mid(comma + 1, close - comma - 1).trimmed();
    const QString function = QStringLiteral("public.planted_operator_%1").arg(++n);
    const QString arguments = left.isEmpty() ? right : left + QStringLiteral(", ") + right;
    sql << planter + QStringLiteral("CREATE FUNCTION %1(%2) RETURNS %3 %4; CREATE OPERATOR public.%5 (%6RIGHTARG = %7, FUNCTION = %1)")
                         .arg(function, arguments, text.mid(close + 2), QLatin1String(kRaise), text.left(open),
                              left.isEmpty() ? QString() : QStringLiteral("LEFTARG = %1, ").arg(left), right);
  }
  for (const char* planted : kPlantedAggregates) {
    const QString text = QString::fromLatin1(planted);
    const QString type = text.section(QLatin1Char('('), 1).chopped(1);
    const QString step = QStringLiteral("public.planted_step_%1").arg(++n);
    sql << planter + QStringLiteral("CREATE FUNCTION %1(%2, %2) RETURNS %2 %3; CREATE AGGREGATE public.%4 (SFUNC = %1, STYPE = %2)")
                         .arg(step, type, QLatin1String(kRaise), text);
  }
  return sql;
}

struct BuiltInCase {
  const char* name;
  const char* statement;
  bool prints;  // prints "A1"; else the print fails, with the statement refused or the server's own error
};

// The table's one row: code 'A1', n 4, s 2, d 2026-03-04, day '2026-03-04', amount '12'.
class PostgresPlanted : public ForeignLabelLookup {
protected:
  static void SetUpTestSuite() {
    postgres = new PostgresDatabase;
    why = postgres->Create(
        QStringList{
            "CREATE TABLE t (code VARCHAR(8), n INTEGER, s SMALLINT, d DATE, day VARCHAR(10), amount VARCHAR(8))",
            "INSERT INTO t VALUES ('A1', 4, 2, '2026-03-04', '2026-03-04', '12')",
            // Every role's right on "public" before PostgreSQL 15, and of databases upgraded from it.
            "GRANT CREATE ON SCHEMA public TO planter", "GRANT SELECT ON t TO reader"} +
            Plantings(),
        {"planter", "reader"});
  }
  static void TearDownTestSuite() {
    delete postgres;
    postgres = nullptr;
  }

  QString source(const QString& account, bool ansi = false) { return postgresSource(*postgres, account, ansi); }

  static inline PostgresDatabase* postgres = nullptr;
  static inline QString why;
};

// The ANSI driver gives no wide text: values are read as UTF-8, and the lookup's values bound so.
TEST_F(PostgresPlanted, TheAnsiDriverReads) {
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  const ProgramRun made = printLabel(source(QStringLiteral("reader"), true), "t");
  EXPECT_EQ(made.status, 0) << made.err.toStdString();
  EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \"A1\""))) << printedTexts().toStdString();
  const ProgramRun written =
      printLabel(source(QStringLiteral("reader"), true), "t", "SELECT 'plain ascii' AS code FROM t WHERE upper(code) = 'A1'");
  EXPECT_EQ(written.status, 0) << written.err.toStdString();
  EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \"plain ascii\""))) << printedTexts().toStdString();
}

class PostgresBuiltIns : public PostgresPlanted, public ::testing::WithParamInterface<BuiltInCase> {};

TEST_P(PostgresBuiltIns, RunNoPlantedOverload) {
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  const BuiltInCase& c = GetParam();
  for (const QString& account : {QString(), QStringLiteral("reader")}) {
    SCOPED_TRACE(account.isEmpty() ? "superuser" : "SELECT-only account");
    const ProgramRun run = printLabel(source(account), "t", c.statement);
    EXPECT_FALSE(run.err.contains(QLatin1String("planted code ran"))) << run.err.toStdString();
    if (c.prints) {
      EXPECT_EQ(run.status, 0) << run.err.toStdString();
      EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \"A1\""))) << printedTexts().toStdString();
    } else {
      EXPECT_EQ(run.status, 2) << run.err.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, PostgresBuiltIns,
    ::testing::Values(
        BuiltInCase{"TextFunctions",
                    "SELECT code FROM t WHERE upper(code) = 'A1' AND lower(code) = 'a1' AND trim(code) = 'A1' AND "
                    "ltrim(code) = 'A1' AND rtrim(code) = 'A1' AND btrim(code) = 'A1' AND substring(code, 1, 1) = 'A' "
                    "AND substr(code, 1, 1) = 'A' AND left(code, 1) = 'A' AND right(code, 1) = '1' AND "
                    "length(code) = 2 AND char_length(code) = 2 AND character_length(code) = 2 AND "
                    "concat(code, code) = 'A1A1' AND concat_ws('-', code, code) = 'A1-A1' AND "
                    "replace(code, 'A', 'B') = 'B1' AND lpad(code, 4, '0') = '00A1' AND rpad(code, 4, '0') = 'A100' "
                    "AND strpos(code, '1') = 2 AND initcap(code) = 'A1' AND split_part(code, 'x', 1) = 'A1' AND "
                    "translate(code, 'A', 'B') = 'B1' AND coalesce(code, 'x') = 'A1' AND char(65) = 'A'",
                    true},
        BuiltInCase{"NumberAndDateFunctions",
                    "SELECT code FROM t WHERE abs(s) = 2 AND round(s) = 2 AND trunc(s) = 2 AND floor(s) = 2 AND "
                    "ceil(s) = 2 AND ceiling(s) = 2 AND mod(s, 3) = 2 AND power(n, 2) = 16 AND sign(s) = 1 AND "
                    "sqrt(n) = 2 AND now() IS NOT NULL AND date_part('year', d) = 2026 AND "
                    "CAST(date_trunc('month', d) AS DATE) = CAST('2026-03-01' AS DATE) AND to_char(d, 'YYYY') = '2026' "
                    "AND to_date(day, 'YYYY-MM-DD') = d AND CAST(to_timestamp(day, 'YYYY-MM-DD') AS DATE) = d AND "
                    "to_number(amount, '99') = 12 AND date(d) = d AND time(d) = CAST('00:00:00' AS TIME) AND "
                    "greatest(n, s) = 4 AND least(n, s) = 2",
                    true},
        BuiltInCase{"Aggregates",
                    "SELECT max(code) AS code FROM t HAVING count(code) = 1 AND min(code) = 'A1' AND sum(n) = 4 AND "
                    "avg(n) = 4",
                    true},
        BuiltInCase{"Operators",
                    "SELECT code FROM t WHERE code = 'A1' AND code <> 'B1' AND code < 'B' AND code <= 'A1' AND "
                    "code > 'A' AND code >= 'A1' AND code LIKE 'A%' AND code NOT LIKE 'B%' AND "
                    "code NOT LIKE 'A!%' ESCAPE '!' AND code BETWEEN 'A' AND 'B' AND code NOT BETWEEN 'B' AND 'C' "
                    "AND code IN ('A1', 'B1') AND code NOT IN ('B1') AND CASE code WHEN 'A1' THEN 1 ELSE 0 END = 1 "
                    "AND nullif(code, 'B1') = 'A1' AND code || 1 = 'A11' AND n + 1.5 = 5.5 AND n - 1.5 = 2.5 AND "
                    "n * 1.5 = 6 AND n / 2.0 = 2 AND n % 3.0 = 1",
                    true},
        // The server has no such built-in, or compares by a bare "=" that cannot be qualified.
        BuiltInCase{"PrefixOperator", "SELECT -code AS code FROM t", false},
        BuiltInCase{"JoinUsing", "SELECT t.code FROM t JOIN t AS u USING (code)", false},
        BuiltInCase{"Nvl", "SELECT nvl(code, 'x') AS code FROM t", false},
        BuiltInCase{"Ifnull", "SELECT ifnull(code, 'x') AS code FROM t", false},
        BuiltInCase{"Ucase", "SELECT ucase(code) AS code FROM t", false},
        BuiltInCase{"Lcase", "SELECT lcase(code) AS code FROM t", false},
        BuiltInCase{"Len", "SELECT len(code) AS code FROM t", false},
        BuiltInCase{"Truncate", "SELECT truncate(n, 0) AS code FROM t", false},
        BuiltInCase{"Year", "SELECT year(d) AS code FROM t", false},
        BuiltInCase{"Month", "SELECT month(d) AS code FROM t", false},
        BuiltInCase{"Day", "SELECT day(d) AS code FROM t", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
