/*
 * Gathers what the data sources have in common: raising failures, matching and quoting table
 * names, checking parameter values, reading rows on demand and counting their memory. The checks
 * end in FailDatabase, which builds the user's text and throws, so nothing after a failed check
 * runs. The time limit is the one piece of state kept here; a memory total belongs to the caller,
 * who passes the same variable to each count.
 */
#include "outside/database/DatabaseBackend.h"

#include "outside/servers/ServerTexts.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <sys/stat.h>

namespace {

// An id without a case here gets a null text as its fallback. The placeholders follow the order in
// which callers list their arguments: kCannotOpen takes the path first and the reason second.
QString BuiltInText(qint32 id) {
  using namespace DatabaseErrors;
  switch (id) {
  case kNoDatabase: return QStringLiteral("No database is chosen.");
  case kCannotOpen: return QStringLiteral("The database %1 cannot be opened: %2");
  case kNoSuchTable: return QStringLiteral("The table %1 is not in the database.");
  case kNeedsDefinitions: return QStringLiteral("The text table %1 needs field definitions.");
  case kReadOnly: return QStringLiteral("Only one SELECT statement can be run: data sets are read-only.");
  case kQueryFailed: return QStringLiteral("The query failed: %1");
  case kNoDriver: return QStringLiteral("The database driver %1 is not available on this system.");
  case kTextUnreadable: return QStringLiteral("The text file %1 cannot be read: %2");
  case kNotOpen: return QStringLiteral("The data set is not open.");
  case kTooLarge: return QStringLiteral("The data set is too large to be held in memory.");
  case kBadParameter: return QStringLiteral("The query parameter %1 does not fit its type.");
  case kNoSuchField: return QStringLiteral("The field %1 is not in the data set.");
  case kBadConnection: return QStringLiteral("The connection value %1 holds a line break.");
  case kCommaInName: return QStringLiteral("The field name %1 holds a comma, which a text table's field list cannot hold.");
  case kQuoteInName: return QStringLiteral("The field name %1 holds a double quote or a control character, which a text table's field list cannot hold.");
  case kRefusedCall: return QStringLiteral("The statement calls %1, which may reach files, servers or code: it is not run.");
  case kNotAllowedCall:
    return QStringLiteral("The statement calls %1, which is not among the text, number, date and conversion "
                          "functions a lookup may call: it is not run.");
  case kNotUnderstood: return QStringLiteral("The statement is not run: %1 at line %2, column %3 is not understood.");
  case kNotConvertible:
    return QStringLiteral("The statement holds %1, which this driver may not receive unchanged: it is not run.");
  case kTimedOut: return QStringLiteral("The query took longer than %1 seconds and was stopped.");
  case kAmbiguousTable:
    return QStringLiteral("The table %1 is in more than one schema on the search path (%2): name it with its "
                          "schema. The statement is not run.");
  default: return QString();
  }
}

} // namespace

namespace {
// Atomic, so that one thread may set the limit while another reads it.
std::atomic<int> timeLimit{DatabaseBackend::kDefaultTimeLimit};
} // namespace

// Zero and negative values become the default, so TimeLimit() is always positive: 5 stays 5, while
// 0 gives 30.
void DatabaseBackend::SetTimeLimit(int seconds) { timeLimit = seconds > 0 ? seconds : kDefaultTimeLimit; }

int DatabaseBackend::TimeLimit() { return timeLimit; }

void FailDatabase(qint32 id, const QStringList& arguments) {
  // One pass, so that an argument holding "%2" stays as it is.
  const QString pattern = ServerTexts::Text(id, BuiltInText(id));
  QString text;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    // -1 stands for a "%" that ends the pattern or has no digit after it. One digit is read, so
    // "%10" means the first argument followed by a 0.
    const int n = i + 1 < pattern.size() ? pattern[i + 1].digitValue() : -1;
    if (pattern[i] == QLatin1Char('%') && n >= 1 && n <= arguments.size()) {
      text += arguments[n - 1];
      // Steps over the digit; the loop's own increment steps over the "%".
      ++i;
    } else {
      text += pattern[i];
    }
  }
  throw DatabaseFailure(id, text);
}

void CheckDatabaseFile(const QString& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a regular file passes and a dangling one fails here
  // with the system's reason.
  if (stat(QFile::encodeName(path).constData(), &status) != 0)
    FailDatabase(DatabaseErrors::kCannotOpen, {path, QString::fromLocal8Bit(std::strerror(errno))});
  if (!S_ISREG(status.st_mode))
    FailDatabase(DatabaseErrors::kCannotOpen, {path, QStringLiteral("it is not a regular file.")});
}

// Shares its id with a query the source refused, so only the text tells the two apart.
void FailStopped() { FailDatabase(DatabaseErrors::kQueryFailed, {QStringLiteral("the program was asked to stop.")}); }

// Each pass lets the source append its next rows, so more rows than asked for may arrive. The
// source is dropped only once it reports that nothing was left, so more can still be set when the
// last row is already in rows. A negative index reads nothing and answers false.
bool DataRows::Reaches(qsizetype index) {
  while (qsizetype(rows.size()) <= index && more) {
    if (!more->ReadMore(rows))
      more.reset();
  }
  return index >= 0 && index < qsizetype(rows.size());
}

// Quoting can make a name's letter case count, so the source's own spelling goes in: "orders"
// becomes "Orders" if Tables() lists it that way.
QString DatabaseBackend::TableQuery(const QString& table) {
  return QStringLiteral("SELECT * FROM ") + QuoteName(ExistingTable(table));
}

// Asks Tables() on each call and takes the first match, so of two names that differ only in case
// the earlier one wins.
QString DatabaseBackend::ExistingTable(const QString& table) {
  for (const QString& name : Tables())
    if (name.compare(table, Qt::CaseInsensitive) == 0)
      return name;
  FailDatabase(DatabaseErrors::kNoSuchTable, {table});
}

QString DatabaseBackend::QuoteName(const QString& name) {
  QString quoted = name;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The result refers into the parameter and must not outlive it.
const QString& ParameterText(int index, const QueryParameter& parameter) {
  if (parameter.value.contains(QChar(0)))
    FailDatabase(DatabaseErrors::kBadParameter, {QString::number(index)});
  return parameter.value;
}

qint64 IntegerParameter(int index, const QueryParameter& parameter) {
  const QString text = ParameterText(index, parameter).trimmed();
  bool ok = false;
  // Tried as an integer first, because a double has only 53 bits of precision: 9007199254740993
  // would come back as 9007199254740992.
  const qint64 integer = text.toLongLong(&ok);
  if (ok)
    return integer;
  // 2^63 is the first double past the range; every double below it in size converts exactly.
  const double number = text.toDouble(&ok);
  // "1e3" passes as 1000 and "2.5" fails the comparison with its whole part. A NaN fails it too,
  // being unequal to itself; an infinity equals its own and is caught by the size.
  if (!ok || number != std::trunc(number) || std::abs(number) >= 9223372036854775808.0)
    FailDatabase(DatabaseErrors::kBadParameter, {QString::number(index)});
  return qint64(number);
}

double NumberParameter(int index, const QueryParameter& parameter) {
  bool ok = false;
  const double number = ParameterText(index, parameter).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(number))
    FailDatabase(DatabaseErrors::kBadParameter, {QString::number(index)});
  return number;
}

namespace {

// A row's std::vector in the data set's vector, counted twice for the doubling, and the heap block of
// its values with what the allocator adds to a small block (a header, rounding, the address
// checker's red zones); a QVariant; the heap block of a text or bytes (Qt's header and the
// allocator's share).
constexpr qint64 kRowCost = 2 * 24 + 64;
constexpr qint64 kValueCost = 32;
constexpr qint64 kBlockCost = 64;

// A total of exactly kMaxDataBytes still passes. The callers add before they check, so the total
// already includes the refused row or value when this throws.
void CheckDataBytes(qint64 total) {
  if (total > DatabaseBackend::kMaxDataBytes)
    FailDatabase(DatabaseErrors::kTooLarge);
}

} // namespace

// Counts the row alone; its values are counted one by one with CountDataBytes. A row of three
// integers comes to 112 + 3 * 32 = 208 bytes.
void CountDataRow(qint64& total) {
  total += kRowCost;
  CheckDataBytes(total);
}

// A text of 10 characters adds 32 + 64 + 20 = 116 bytes, at two bytes a character; a null, an
// integer or a double adds just 32.
void CountDataBytes(qint64& total, const QVariant& value) {
  total += kValueCost;
  if (value.typeId() == QMetaType::QString)
    total += kBlockCost + value.toString().size() * 2;
  else if (value.typeId() == QMetaType::QByteArray)
    total += kBlockCost + value.toByteArray().size();
  CheckDataBytes(total);
}
