#pragma once
// What the database session reads from a data source, whatever its kind (a SQLite file, an ODBC data
// source, a folder of text files): the list of tables, the fields of a table and the rows of one
// read-only query. Rows read are kept in memory, so a data set moves freely in both directions; every
// source reads them as the data set asks for them (a job that prints the first rows of a large table
// reads those; a text file is loaded whole first).
//
// Every failure throws DatabaseFailure with the session's error id and a text for the user; the
// text never holds the connection's password.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

// The session's error ids (texts in the language module, 96201 ...).
namespace DatabaseErrors {
inline constexpr qint32 kNoDatabase = 96201;        // no database named in the connection
inline constexpr qint32 kCannotOpen = 96202;        // the data source cannot be opened
inline constexpr qint32 kNoSuchTable = 96203;       // a table that is not in the database
inline constexpr qint32 kNeedsDefinitions = 96204;  // a text table without field definitions
inline constexpr qint32 kReadOnly = 96205;          // a statement that is not one SELECT
inline constexpr qint32 kQueryFailed = 96206;       // the data source refused the query
inline constexpr qint32 kNoDriver = 96207;          // a driver this system does not have
inline constexpr qint32 kTextUnreadable = 96208;    // a text table or schema that cannot be read
inline constexpr qint32 kNotOpen = 96209;           // a data set used before it was opened
inline constexpr qint32 kTooLarge = 96210;          // a data set beyond the memory bound
inline constexpr qint32 kBadParameter = 96211;      // a query parameter that does not fit its type
inline constexpr qint32 kNoSuchField = 96212;       // a field that is not in the data set
inline constexpr qint32 kBadConnection = 96213;     // a connection value with a line break
inline constexpr qint32 kRefusedCall = 96214;       // a statement calling a function that reaches files or code
inline constexpr qint32 kCommaInName = 96215;       // a text table's field name with a comma
inline constexpr qint32 kQuoteInName = 96216;       // a text table's field name with a quote or a control character
inline constexpr qint32 kNotAllowedCall = 96217;    // a statement calling a function off the lookups' list
inline constexpr qint32 kNotUnderstood = 96218;     // a statement the lookups' grammar does not know
inline constexpr qint32 kNotConvertible = 96219;    // a statement text the driver may not receive unchanged
inline constexpr qint32 kTimedOut = 96220;          // a query stopped at its time bound
inline constexpr qint32 kAmbiguousTable = 96221;    // a bare table name that two schemas on the path hold
}  // namespace DatabaseErrors

class DatabaseFailure : public std::runtime_error {
public:
  DatabaseFailure(qint32 id, const QString& text) : std::runtime_error(text.toStdString()), id_(id), text_(text) {}
  qint32 Id() const { return id_; }
  const QString& Text() const { return text_; }

private:
  qint32 id_;
  QString text_;
};

// The session's field type codes (docs/database.md): the one list of field types that field lists,
// cursors and dialogs share.
enum DatabaseFieldType : qint16 {
  FieldText = 1,
  FieldInteger = 2,
  FieldNumber = 3,
  FieldDate = 4,
  FieldTime = 5,
  FieldDateTime = 6,
  FieldLogical = 7,
  FieldBinary = 8,
  FieldLongText = 9,  // a text without a length bound (memo, CLOB)
};

struct DatabaseField {
  QString name;
  qint16 type = FieldText;
  qint32 length = 0;  // characters; 0 when the source does not say
  qint32 offset = 0;  // start in a fixed-width text record, else 0

  bool operator==(const DatabaseField&) const = default;
};

// A value bound to a query's next "?" placeholder, read as its type says.
struct QueryParameter {
  qint16 type = FieldText;
  QString value;
};

using DataRow = std::vector<QVariant>;

// The rows of a query that its source reads as they are asked for, through a cursor it keeps open.
class RowSource {
public:
  virtual ~RowSource() = default;
  // Adds the next rows to rows: false when the query had none left. Fails as the query would.
  virtual bool ReadMore(std::vector<DataRow>& rows) = 0;
};

// The rows of a query: each value is null (QVariant()), text, a 64-bit integer, a double or bytes.
// A source may give the first rows only, and the rest as they are asked for (more).
struct DataRows {
  std::vector<DatabaseField> fields;
  std::vector<DataRow> rows;
  std::unique_ptr<RowSource> more;  // the rows not read yet; none once rows holds them all

  // Reads rows until the one of the index (from 0) is there: false when the query has no such row.
  bool Reaches(qsizetype index);
  // Reads every row.
  void ReadAll() { Reaches(std::numeric_limits<qsizetype>::max()); }
};

class DatabaseBackend {
public:
  // The bytes of values a data set may hold in memory.
  static constexpr qint64 kMaxDataBytes = 256ll * 1024 * 1024;
  // The seconds a query may run before it is stopped (kTimedOut): the preference "LookupTimeLimit",
  // kDefaultTimeLimit when it is not set or not positive.
  static constexpr int kDefaultTimeLimit = 30;
  static void SetTimeLimit(int seconds);
  static int TimeLimit();

  virtual ~DatabaseBackend() = default;
  virtual QStringList Tables() = 0;
  // The table must be one of Tables() (compared without regard to case).
  virtual std::vector<DatabaseField> Fields(const QString& table) = 0;
  // Runs a statement written for a lookup: it is read by the lookups' grammar (SqlParser) and the
  // source receives the program's rendering of it for its dialect.
  virtual DataRows Query(const QString& sql, const std::vector<QueryParameter>& parameters) = 0;
  // The statement that reads a whole table.
  virtual QString TableQuery(const QString& table);

  // The name of Tables() that equals the table without regard to case; kNoSuchTable when none.
  virtual QString ExistingTable(const QString& table);
  // A name quoted for SQL: between double quotes, an inner double quote doubled.
  static QString QuoteName(const QString& name);
};

// Throws the failure of id with its text from the language module (a built-in text when the module
// has none), "%1", "%2" ... replaced by the arguments.
[[noreturn]] void FailDatabase(qint32 id, const QStringList& arguments = {});

// A database file must be a regular file: a FIFO would hold the open until someone writes to it, and
// a device is no database. Looked at by its status, which never waits and opens nothing; kCannotOpen
// for a path that names no such file.
void CheckDatabaseFile(const QString& path);

// Throws kQueryFailed for a query stopped because the program was asked to stop (StopSignals).
[[noreturn]] void FailStopped();

// The checked value of a query parameter of the given index (from 1): kBadParameter when it holds a
// NUL, which a driver would take as the value's end. IntegerParameter also takes a number with a
// zero fraction ("2.0"); both refuse what is no number with kBadParameter.
const QString& ParameterText(int index, const QueryParameter& parameter);
qint64 IntegerParameter(int index, const QueryParameter& parameter);
double NumberParameter(int index, const QueryParameter& parameter);

// Adds what a row of a data set costs in memory to a running total, beside its values: its slot in
// the data set (which grows by doubling) and its own block. kTooLarge past kMaxDataBytes.
void CountDataRow(qint64& total);
// Adds what a value costs in memory to a running total: its QVariant, and the block of a text's
// characters or of bytes. kTooLarge past kMaxDataBytes.
void CountDataBytes(qint64& total, const QVariant& value);
