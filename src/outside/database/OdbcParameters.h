#pragma once
// The values a query is asked with, as an ODBC statement binds them, and as a statement PostgreSQL
// prepares itself numbers and types them.

#include "outside/database/DatabaseBackend.h"
#include "outside/database/OdbcText.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

// A parameter's value as its type binds it: an integer (also a whole number), a double, a date, a
// time or a date and time when the text reads as one (ISO form, as the sources store them), else
// wide text.
class BoundValue {
public:
  BoundValue(SQLUSMALLINT index, const QueryParameter& parameter, bool wide);

  SQLSMALLINT SqlType() const { return sqlType_; }

  // The value must stay where it is until the statement has run.
  SQLRETURN Bind(SQLHSTMT statement, SQLUSMALLINT index) {
    return SQLBindParameter(statement, index, SQL_PARAM_INPUT, cType_, sqlType_, size_, 0, Data(), length_, &length_);
  }

private:
  SQLPOINTER Data() {
    switch (cType_) {
    case SQL_C_SBIGINT: return &integer_;
    case SQL_C_DOUBLE: return &number_;
    case SQL_C_TYPE_DATE: return &date_;
    case SQL_C_TYPE_TIME: return &time_;
    case SQL_C_TYPE_TIMESTAMP: return &stamp_;
    case SQL_C_CHAR: return utf8_.data();
    default: return OdbcText(text_);
    }
  }

  SQLSMALLINT cType_ = SQL_C_WCHAR;
  SQLSMALLINT sqlType_ = SQL_WVARCHAR;
  SQLULEN size_ = 0;
  std::u16string text_;
  QByteArray utf8_;  // a text for a driver without wide text
  qint64 integer_ = 0;
  double number_ = 0;
  SQL_DATE_STRUCT date_{};
  SQL_TIME_STRUCT time_{};
  SQL_TIMESTAMP_STRUCT stamp_{};
  SQLLEN length_ = 0;  // the bytes of a text; 0 for the fixed-size types
};

// The values of the parameters as they bind, the first at index 1.
std::vector<BoundValue> BoundValues(const std::vector<QueryParameter>& parameters, bool wide);

// A statement of the program's own rendering for PostgreSQL (every string and name between
// quotes, a quote inside doubled) as the server prepares it: each parameter, "?" outside them,
// numbered in order ($1, $2 ...) and cast to its value's type, so that the server, which reads the
// statement before any value, compares each value as the type it has, as it does with a value
// written into the text.
QString ServerParameters(const QString& sql, const std::vector<BoundValue>& values);

// The values of a prepared statement's execution: a "?" for each, which the driver writes out.
QString ExecutionValues(size_t count);
