#pragma once
// How a data source reads the text the program sends it: its kind, the character that quotes its
// names and the letter case it gives a bare name.

#include <QChar>
#include <QString>

enum class SqlNameCase { AsWritten, Lower, Upper };

struct SqlDialect {
  enum Kind { Sqlite, PostgreSql, Other } kind = Other;
  QChar quote = QLatin1Char('"');  // null when the source quotes no names
  SqlNameCase nameCase = SqlNameCase::AsWritten;

  static SqlDialect OfSqlite() { return {Sqlite, QLatin1Char('"'), SqlNameCase::AsWritten}; }
  static SqlDialect OfPostgreSql() { return {PostgreSql, QLatin1Char('"'), SqlNameCase::Lower}; }
};
