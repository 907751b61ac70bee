/*
 * Turns query parameters into typed values with the storage SQLBindParameter points at, and
 * rewrites a statement's text so that PostgreSQL can prepare it with the same types. BoundValues
 * makes one value for each parameter; ServerParameters takes their SQL types in that order for its
 * numbered marks, and ExecutionValues writes the "?" list they bind to. The order of the values
 * therefore has to be the order of the "?" marks in the statement.
 */
#include "outside/database/OdbcParameters.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The value of a number parameter that is a whole number a double holds exactly ("3", "3.0",
// "3e2"); none for any other.
std::optional<qint64> WholeNumber(int index, const QueryParameter& parameter) {
  if (parameter.type != FieldNumber)
    return std::nullopt;
  bool ok = false;
  // Read as an integer first, because a double would lose digits: 9007199254740993 stays exact
  // here.
  const qint64 integer = ParameterText(index, parameter).trimmed().toLongLong(&ok);
  if (ok)
    return integer;
  const double number = NumberParameter(index, parameter);
  constexpr double kExactDoubles = 9007199254740992.0;  // 2^53
  // "3e2" passes as 300 and 2.5 fails the trunc test. NaN fails it too, as it equals nothing, and
  // an infinity is over the bound, so the cast below gets only values it can hold.
  if (number != std::trunc(number) || std::abs(number) > kExactDoubles)
    return std::nullopt;
  return qint64(number);
}

// The PostgreSQL type of a value bound as the SQL type, as psqlODBC casts a value it writes into a
// statement's text; none for a text, which the server reads as what it is compared with.
QString PostgresType(SQLSMALLINT sqlType) {
  switch (sqlType) {
  case SQL_BIGINT: return QStringLiteral("pg_catalog.int8");
  case SQL_DOUBLE: return QStringLiteral("pg_catalog.float8");
  case SQL_TYPE_DATE: return QStringLiteral("pg_catalog.date");
  case SQL_TYPE_TIME: return QStringLiteral("pg_catalog.\"time\"");
  case SQL_TYPE_TIMESTAMP: return QStringLiteral("pg_catalog.\"timestamp\"");
  default: return QString();
  }
}

}  // namespace

BoundValue::BoundValue(SQLUSMALLINT index, const QueryParameter& parameter, bool wide) {
  const QString& value = ParameterText(index, parameter);
  if (parameter.type == FieldInteger) {
    integer_ = IntegerParameter(index, parameter);
    // size_ is the column size ODBC expects: 19 digits for a 64-bit integer, and further down 10
    // characters for 2024-05-01 and 8 for 12:34:56.
    cType_ = SQL_C_SBIGINT, sqlType_ = SQL_BIGINT, size_ = 19;
  } else if (const std::optional<qint64> whole = WholeNumber(index, parameter); whole) {
    // A server compares an integer column with an integer through the column's index, with a
    // double only after converting every row's value.
    integer_ = *whole;
    cType_ = SQL_C_SBIGINT, sqlType_ = SQL_BIGINT, size_ = 19;
  } else if (parameter.type == FieldNumber) {
    number_ = NumberParameter(index, parameter);
    cType_ = SQL_C_DOUBLE, sqlType_ = SQL_DOUBLE, size_ = 15;
  } else if (const QDate date = QDate::fromString(value.trimmed(), Qt::ISODate);
             parameter.type == FieldDate && date.isValid()) {
    date_ = {SQLSMALLINT(date.year()), SQLUSMALLINT(date.month()), SQLUSMALLINT(date.day())};
    cType_ = SQL_C_TYPE_DATE, sqlType_ = SQL_TYPE_DATE, size_ = 10;
  } else if (const QTime time = QTime::fromString(value.trimmed(), Qt::ISODate);
             parameter.type == FieldTime && time.isValid()) {
    time_ = {SQLUSMALLINT(time.hour()), SQLUSMALLINT(time.minute()), SQLUSMALLINT(time.second())};
    cType_ = SQL_C_TYPE_TIME, sqlType_ = SQL_TYPE_TIME, size_ = 8;
  } else if (const QDateTime stamp = QDateTime::fromString(value.trimmed(), Qt::ISODate);
             parameter.type == FieldDateTime && stamp.isValid()) {
    stamp_ = {SQLSMALLINT(stamp.date().year()), SQLUSMALLINT(stamp.date().month()), SQLUSMALLINT(stamp.date().day()),
              SQLUSMALLINT(stamp.time().hour()), SQLUSMALLINT(stamp.time().minute()),
              SQLUSMALLINT(stamp.time().second()), 0};
    cType_ = SQL_C_TYPE_TIMESTAMP, sqlType_ = SQL_TYPE_TIMESTAMP, size_ = 19;
  } else if (!wide) {
    // Dates and times that do not parse, such as "2024-13-01", end up as text here or in the wide
    // branch below.
    utf8_ = value.toUtf8();
    cType_ = SQL_C_CHAR, sqlType_ = SQL_VARCHAR;
    // An empty text still gets size 1, since drivers may refuse a column size of 0; length_ stays
    // 0.
    size_ = std::max<SQLULEN>(utf8_.size(), 1);
    length_ = SQLLEN(utf8_.size());
  } else {
    text_ = ToOdbc(value);
    size_ = std::max<SQLULEN>(text_.size(), 1);
    // The size counts UTF-16 units but the length counts bytes: "abc" has size 3 and length 6.
    length_ = SQLLEN(text_.size() * sizeof(SQLWCHAR));
  }
}

std::vector<BoundValue> BoundValues(const std::vector<QueryParameter>& parameters, bool wide) {
  std::vector<BoundValue> values;
  values.reserve(parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i)
    values.emplace_back(SQLUSMALLINT(i + 1), parameters[i], wide);
  return values;
}

QString ServerParameters(const QString& sql, const std::vector<BoundValue>& values) {
  QString numbered;
  QChar quote;
  size_t parameter = 0;
  for (const QChar c : sql) {
    // With one integer value, "a = ? AND b = '?'" becomes "a = CAST($1 AS pg_catalog.int8) AND b =
    // '?'". A "?" beyond the last value is copied as it is.
    if (quote.isNull() && c == QLatin1Char('?') && parameter < values.size()) {
      const QString type = PostgresType(values[parameter++].SqlType());
      const QString mark = QStringLiteral("$%1").arg(parameter);
      numbered += type.isEmpty() ? mark : QStringLiteral("CAST(%1 AS %2)").arg(mark, type);
      continue;
    }
    // A doubled quote closes and at once reopens the string, so the text after it still counts as
    // quoted. The other kind of quote inside a string changes nothing.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
      quote = quote.isNull() ? c : quote == c ? QChar() : quote;
    numbered += c;
  }
  return numbered;
}

QString ExecutionValues(size_t count) {
  if (count == 0)
    return QString();
  QStringList marks;
  for (size_t i = 0; i < count; ++i)
    marks << QStringLiteral("?");
  return QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}
