#include "outside/database/OdbcDatabase.h"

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
  default:
    field.type = FieldText;
  }
  field.length = size > 0 && size < 65536 ? qint32(size) : 0;
  return field;
}

} // namespace

struct OdbcDatabase::Handles {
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
  std::u16string text = ToOdbc(ConnectionText(dataSource, password));
  const SQLRETURN rc = SQLDriverConnectW(handles_->connection, nullptr, OdbcText(text), SQLSMALLINT(text.size()),
                                         nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc))
    FailDatabase(DatabaseErrors::kCannotOpen,
                 {dataSource, Diagnostics(SQL_HANDLE_DBC, handles_->connection, password)});
  handles_->connected = true;
}

OdbcDatabase::~OdbcDatabase() {
  if (handles_->connected)
    SQLDisconnect(handles_->connection);
  SQLFreeHandle(SQL_HANDLE_DBC, handles_->connection);
  SQLFreeHandle(SQL_HANDLE_ENV, handles_->environment);
}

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

QString OdbcDatabase::ConnectionText(const QString& dataSource, const QString& password) {
  // A value with characters that would end or change the attribute stands between braces, a closing
  // brace doubled; plain values go as they are, as some drivers read the text themselves.
  auto value = [](QString text) {
    static const QString special = QStringLiteral("[]{}(),;?*=!@");
    const bool plain = text.trimmed() == text &&
                       std::none_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); });
    if (plain)
      return text;
    return QLatin1Char('{') + text.replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
  };
  QString text = QStringLiteral("DSN=") + value(dataSource) + QLatin1Char(';');
  if (!password.isEmpty())
    text += QStringLiteral("PWD=") + value(password) + QLatin1Char(';');
  return text;
}

bool OdbcDatabase::IsOneSelect(const QString& sql) {
  const QString trimmed = sql.trimmed();
  if (!trimmed.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
      (trimmed.size() > 6 && (trimmed[6].isLetterOrNumber() || trimmed[6] == QLatin1Char('_'))))
    return false;
  QChar quote;
  for (qsizetype i = 0; i < trimmed.size(); ++i) {
    const QChar c = trimmed[i];
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
      quote = c;
    } else if (c == QLatin1Char('-') && trimmed.mid(i, 2) == QLatin1String("--")) {
      return false;  // a comment could hide the end of the statement from this check
    } else if (c == QLatin1Char('/') && trimmed.mid(i, 2) == QLatin1String("/*")) {
      return false;
    } else if (c == QLatin1Char(';') && !trimmed.mid(i).remove(QLatin1Char(';')).trimmed().isEmpty()) {
      return false;
    }
  }
  return quote.isNull();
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
  if (!IsOneSelect(sql))
    FailDatabase(DatabaseErrors::kReadOnly);
  OdbcStatement statement(handles_->connection, password_);
  std::u16string text = ToOdbc(sql);
  statement.Check(SQLPrepareW(statement.Handle(), OdbcText(text), SQLINTEGER(text.size())));
  // The bound values must live until the statement has run.
  std::vector<std::u16string> values;
  std::vector<SQLLEN> lengths(parameters.size());
  values.reserve(parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    values.push_back(ToOdbc(parameters[i].value));
    lengths[i] = SQLLEN(values[i].size() * sizeof(SQLWCHAR));
    statement.Check(SQLBindParameter(statement.Handle(), SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR,
                                     SQL_WVARCHAR, std::max<SQLULEN>(values[i].size(), 1), 0, OdbcText(values[i]),
                                     lengths[i], &lengths[i]));
  }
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
