#include "outside/database/OdbcDatabase.h"

#include "outside/database/OdbcDriverLibrary.h"
#include "outside/database/ReadingStatement.h"

#include <QDateTime>

#include <algorithm>

#include <sql.h>
#include <sqlext.h>

namespace {

QString FromOdbc(const SQLWCHAR* text, qsizetype length) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

// A length the driver reports, kept inside its buffer.
qsizetype Clamped(qint64 length, qsizetype max) { return length < 0 ? 0 : length > max ? max : qsizetype(length); }

std::u16string ToOdbc(const QString& text) { return text.toStdU16String(); }

SQLWCHAR* OdbcText(std::u16string& text) { return reinterpret_cast<SQLWCHAR*>(text.data()); }

// The driver's messages of a failed call, without the password should a driver repeat it.
QString Diagnostics(SQLSMALLINT type, SQLHANDLE handle, const QString& password) {
  QStringList messages;
  for (SQLSMALLINT record = 1; record <= 5; ++record) {
    SQLWCHAR state[6] = {};
    SQLWCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, record, state, &native, message, 1024, &length)))
      break;
    messages << FromOdbc(message, Clamped(length, 1023));
  }
  QString text = messages.join(QLatin1Char(' '));
  if (!password.isEmpty())
    text.replace(password, QStringLiteral("***"));
  return text;
}

class OdbcStatement {
public:
  OdbcStatement(SQLHDBC connection, const QString& password) : password_(password) {
    SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement_);
  }
  ~OdbcStatement() { SQLFreeHandle(SQL_HANDLE_STMT, statement_); }
  OdbcStatement(const OdbcStatement&) = delete;
  OdbcStatement& operator=(const OdbcStatement&) = delete;

  SQLHSTMT Handle() const { return statement_; }
  void Check(SQLRETURN rc) const {
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
      FailDatabase(DatabaseErrors::kQueryFailed, {Diagnostics(SQL_HANDLE_STMT, statement_, password_)});
  }

  // The text of a column of the current row; nothing for null.
  std::optional<QString> Text(SQLUSMALLINT column) const {
    QString text;
    SQLWCHAR buffer[2048];
    for (;;) {
      SQLLEN length = 0;
      const SQLRETURN rc = SQLGetData(statement_, column, SQL_C_WCHAR, buffer, sizeof buffer, &length);
      if (rc == SQL_NO_DATA)
        break;
      Check(rc);
      if (length == SQL_NULL_DATA)
        return std::nullopt;
      const qsizetype units = length == SQL_NO_TOTAL || length >= SQLLEN(sizeof buffer)
                                  ? qsizetype(sizeof buffer / sizeof(SQLWCHAR)) - 1
                                  : qsizetype(length / sizeof(SQLWCHAR));
      text += FromOdbc(buffer, units);
      if (rc == SQL_SUCCESS)
        break;
      if (text.size() > DatabaseBackend::kMaxDataBytes / 2)
        FailDatabase(DatabaseErrors::kTooLarge);
    }
    return text;
  }

private:
  SQLHSTMT statement_ = SQL_NULL_HSTMT;
  QString password_;
};

// A parameter's value as its type binds it: an integer, a double, a date, a time or a date and time
// when the text reads as one (ISO form, as the sources store them), else wide text.
class BoundValue {
public:
  void Bind(const OdbcStatement& statement, SQLUSMALLINT index, const QueryParameter& parameter) {
    SQLSMALLINT cType = SQL_C_WCHAR, sqlType = SQL_WVARCHAR;
    SQLULEN size = 0;
    SQLPOINTER data = nullptr;
    const QString& value = ParameterText(index, parameter);
    if (parameter.type == FieldInteger) {
      integer_ = IntegerParameter(index, parameter);
      cType = SQL_C_SBIGINT, sqlType = SQL_BIGINT, size = 19, data = &integer_;
    } else if (parameter.type == FieldNumber) {
      number_ = NumberParameter(index, parameter);
      cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE, size = 15, data = &number_;
    } else if (const QDate date = QDate::fromString(value.trimmed(), Qt::ISODate);
               parameter.type == FieldDate && date.isValid()) {
      date_ = {SQLSMALLINT(date.year()), SQLUSMALLINT(date.month()), SQLUSMALLINT(date.day())};
      cType = SQL_C_TYPE_DATE, sqlType = SQL_TYPE_DATE, size = 10, data = &date_;
    } else if (const QTime time = QTime::fromString(value.trimmed(), Qt::ISODate);
               parameter.type == FieldTime && time.isValid()) {
      time_ = {SQLUSMALLINT(time.hour()), SQLUSMALLINT(time.minute()), SQLUSMALLINT(time.second())};
      cType = SQL_C_TYPE_TIME, sqlType = SQL_TYPE_TIME, size = 8, data = &time_;
    } else if (const QDateTime stamp = QDateTime::fromString(value.trimmed(), Qt::ISODate);
               parameter.type == FieldDateTime && stamp.isValid()) {
      stamp_ = {SQLSMALLINT(stamp.date().year()), SQLUSMALLINT(stamp.date().month()), SQLUSMALLINT(stamp.date().day()),
                SQLUSMALLINT(stamp.time().hour()), SQLUSMALLINT(stamp.time().minute()),
                SQLUSMALLINT(stamp.time().second()), 0};
      cType = SQL_C_TYPE_TIMESTAMP, sqlType = SQL_TYPE_TIMESTAMP, size = 19, data = &stamp_;
    } else {
      text_ = ToOdbc(value);
      size = std::max<SQLULEN>(text_.size(), 1);
      length_ = SQLLEN(text_.size() * sizeof(SQLWCHAR));
      data = OdbcText(text_);
    }
    statement.Check(SQLBindParameter(statement.Handle(), index, SQL_PARAM_INPUT, cType, sqlType, size, 0, data, length_,
                                     &length_));
  }

private:
  std::u16string text_;
  qint64 integer_ = 0;
  double number_ = 0;
  SQL_DATE_STRUCT date_{};
  SQL_TIME_STRUCT time_{};
  SQL_TIMESTAMP_STRUCT stamp_{};
  SQLLEN length_ = 0;  // the bytes of a text; 0 for the fixed-size types
};

DatabaseField FieldOfSqlType(const QString& name, SQLSMALLINT type, SQLULEN size) {
  DatabaseField field;
  field.name = name;
  switch (type) {
  case SQL_SMALLINT: case SQL_INTEGER: case SQL_TINYINT: case SQL_BIGINT:
    field.type = FieldInteger; break;
  case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: case SQL_NUMERIC: case SQL_DECIMAL:
    field.type = FieldNumber; break;
  case SQL_TYPE_DATE: case SQL_DATE:
    field.type = FieldDate; break;
  case SQL_TYPE_TIME: case SQL_TIME:
    field.type = FieldTime; break;
  case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP:
    field.type = FieldDateTime; break;
  case SQL_BIT:
    field.type = FieldLogical; break;
  case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
    field.type = FieldBinary; break;
  case SQL_LONGVARCHAR: case SQL_WLONGVARCHAR:
    field.type = FieldLongText; break;
  default:
    field.type = FieldText;
  }
  field.length = size > 0 && size < 65536 ? qint32(size) : 0;
  return field;
}

} // namespace

// Freed with the database, and also when its constructor fails after allocating them.
struct OdbcDatabase::Handles {
  Handles() = default;
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;
  ~Handles() {
    if (connected)
      SQLDisconnect(connection);
    SQLFreeHandle(SQL_HANDLE_DBC, connection);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
  }

  SQLHENV environment = SQL_NULL_HENV;
  SQLHDBC connection = SQL_NULL_HDBC;
  bool connected = false;
};

OdbcDatabase::OdbcDatabase(const QString& dataSource, const QString& password)
    : handles_(std::make_unique<Handles>()), password_(password) {
  if (dataSource.isEmpty())
    FailDatabase(DatabaseErrors::kNoDatabase);
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handles_->environment);
  SQLSetEnvAttr(handles_->environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, handles_->environment, &handles_->connection);
  SQLSetConnectAttr(handles_->connection, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
  // The name and the password go as SQLConnect's own arguments: no connection text is made of them,
  // which a driver that reads the text itself could take further attributes from.
  std::u16string name = ToOdbc(dataSource);
  std::u16string user;
  std::u16string secret = ToOdbc(password);
  const SQLRETURN rc =
      SQLConnectW(handles_->connection, OdbcText(name), SQLSMALLINT(name.size()), OdbcText(user), 0,
                  OdbcText(secret), SQLSMALLINT(secret.size()));
  if (!SQL_SUCCEEDED(rc))
    FailDatabase(DatabaseErrors::kCannotOpen,
                 {dataSource, Diagnostics(SQL_HANDLE_DBC, handles_->connection, password)});
  handles_->connected = true;
  dialect_ = DialectOfDbms(InfoText(SQL_DBMS_NAME));
  if (dialect_ == SqlDialect::PostgreSql)
    SetUpPostgresSession(dataSource);
}

QString OdbcDatabase::InfoText(unsigned short item) const {
  SQLWCHAR text[256] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfoW(handles_->connection, item, text, sizeof text, &length)))
    return QString();
  return FromOdbc(text, Clamped(length / qsizetype(sizeof(SQLWCHAR)), 255));
}

// psqlODBC does not pass the read-only attribute on, so the server is asked to refuse writes for the
// session; and strings are read as the statement check reads them, a backslash being a character.
void OdbcDatabase::SetUpPostgresSession(const QString& dataSource) {
  for (const char16_t* sql : {u"SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY",
                              u"SET standard_conforming_strings = on"}) {
    OdbcStatement statement(handles_->connection, password_);
    std::u16string text(sql);
    if (!SQL_SUCCEEDED(SQLExecDirectW(statement.Handle(), OdbcText(text), SQLINTEGER(text.size()))))
      FailDatabase(DatabaseErrors::kCannotOpen,
                   {dataSource, Diagnostics(SQL_HANDLE_STMT, statement.Handle(), password_)});
  }
}

OdbcDatabase::~OdbcDatabase() = default;

namespace {

// Each data source with its driver's name.
std::vector<std::pair<QString, QString>> DataSourceList() {
  std::vector<std::pair<QString, QString>> sources;
  SQLHENV environment = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
    return sources;
  SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLWCHAR name[256], driver[256];
  SQLSMALLINT nameLength = 0, driverLength = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  while (SQL_SUCCEEDED(SQLDataSourcesW(environment, direction, name, 256, &nameLength, driver, 256, &driverLength))) {
    sources.emplace_back(FromOdbc(name, Clamped(nameLength, 255)),
                         FromOdbc(driver, Clamped(driverLength, 255)));
    direction = SQL_FETCH_NEXT;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, environment);
  return sources;
}

} // namespace

QStringList OdbcDatabase::DataSources() {
  QStringList names;
  for (const auto& [name, driver] : DataSourceList())
    names << name;
  return names;
}

QString OdbcDatabase::DriverOf(const QString& dataSource) {
  for (const auto& [name, driver] : DataSourceList())
    if (name.compare(dataSource, Qt::CaseInsensitive) == 0)
      return driver;
  return QString();
}

QString OdbcDatabase::SqliteFileOf(const QString& dataSource) {
  if (!OdbcDriverLibrary::Of(dataSource).IsSqliteDriver())
    return QString();
  const QString database = OdbcIniValue(dataSource, "Database", "odbc.ini");
  if (database.isEmpty())
    FailDatabase(DatabaseErrors::kNoDatabase);
  return database;
}

QStringList OdbcDatabase::Tables() {
  OdbcStatement statement(handles_->connection, password_);
  std::u16string types = u"TABLE,VIEW";
  statement.Check(SQLTablesW(statement.Handle(), nullptr, 0, nullptr, 0, nullptr, 0, OdbcText(types),
                             SQLSMALLINT(types.size())));
  QStringList tables;
  while (SQL_SUCCEEDED(SQLFetch(statement.Handle())))
    if (std::optional<QString> name = statement.Text(3))
      tables << *name;
  tables.sort(Qt::CaseInsensitive);
  return tables;
}

std::vector<DatabaseField> OdbcDatabase::Fields(const QString& table) {
  return Query(TableQuery(table) + QStringLiteral(" WHERE 1 = 0"), {}).fields;
}

DataRows OdbcDatabase::Query(const QString& sql, const std::vector<QueryParameter>& parameters) {
  CheckReadingStatement(sql, dialect_);
  OdbcStatement statement(handles_->connection, password_);
  std::u16string text = ToOdbc(sql);
  statement.Check(SQLPrepareW(statement.Handle(), OdbcText(text), SQLINTEGER(text.size())));
  // The bound values must live until the statement has run.
  std::vector<BoundValue> values(parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i)
    values[i].Bind(statement, SQLUSMALLINT(i + 1), parameters[i]);
  statement.Check(SQLExecute(statement.Handle()));
  DataRows rows;
  SQLSMALLINT columns = 0;
  statement.Check(SQLNumResultCols(statement.Handle(), &columns));
  if (columns <= 0)
    FailDatabase(DatabaseErrors::kReadOnly);
  for (SQLUSMALLINT column = 1; column <= columns; ++column) {
    SQLWCHAR name[256] = {};
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    statement.Check(SQLDescribeColW(statement.Handle(), column, name, 256, &nameLength, &type, &size, &digits, &nullable));
    rows.fields.push_back(FieldOfSqlType(FromOdbc(name, Clamped(nameLength, 255)), type, size));
  }
  qint64 bytes = 0;
  for (;;) {
    const SQLRETURN rc = SQLFetch(statement.Handle());
    if (rc == SQL_NO_DATA)
      break;
    statement.Check(rc);
    std::vector<QVariant> row;
    for (SQLUSMALLINT column = 1; column <= columns; ++column) {
      const std::optional<QString> value = statement.Text(column);
      row.push_back(value ? QVariant(*value) : QVariant());
      CountDataBytes(bytes, row.back());
    }
    rows.rows.push_back(std::move(row));
  }
  return rows;
}
