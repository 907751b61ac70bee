/*
 * Converts connection settings between fields and lines of the form key=value. Parse reads such
 * lines through IniFile, Text writes them, and FromDescription fills the same fields from separate
 * arguments. Tab and space separators are spelled as two-character escapes in the text, and Parse
 * turns them back.
 */
#include "outside/database/ConnectionText.h"

#include "outside/database/DatabaseBackend.h"
#include "platform/IniFile.h"

namespace {

// Anything but TRUE, in whatever case, counts as false, an empty value included.
bool IsTrue(const QString& value) { return value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0; }

const char* Bool(bool on) { return on ? "TRUE" : "FALSE"; }

} // namespace

// Ini readers commonly trim blanks around a value, which would lose a bare tab or space.
QString ConnectionText::EscapedSeparator(QChar c) {
  if (c == QLatin1Char('\t'))
    return QStringLiteral("\\t");
  if (c == QLatin1Char(' '))
    return QStringLiteral("\\s");
  return QString(c);
}

// Only the first character of other values counts, so ";;" gives ";". An empty value takes the
// fallback.
QChar ConnectionText::UnescapedSeparator(const QString& value, QChar fallback) {
  if (value == QLatin1String("\\t"))
    return QLatin1Char('\t');
  if (value == QLatin1String("\\s"))
    return QLatin1Char(' ');
  return value.isEmpty() ? fallback : value[0];
}

ConnectionText ConnectionText::Parse(const QString& text) {
  // The text has no section of its own, so one is put in front for the lookups to name.
  const IniFile ini = IniFile::fromText("[Connection]\r\n" + text.toUtf8());
  auto value = [&](const char* key) { return QString::fromUtf8(ini.value("Connection", key)); };
  ConnectionText connection;
  connection.driver = value("Driver").toUpper();
  connection.database = value("Database");
  connection.browsable = IsTrue(value("Browsable"));
  connection.odbcDriver = value("ODBCDriver");
  connection.password = value("Password");
  connection.delimited = IsTrue(value("Delimited"));
  connection.delimiter = UnescapedSeparator(value("Delimiter"), QLatin1Char('"'));
  connection.separator = UnescapedSeparator(value("Separator"), QLatin1Char(','));
  const QString mask = value("FileMask");
  // An empty mask leaves the field's initial value in place.
  if (!mask.isEmpty())
    connection.fileMask = mask;
  return connection;
}

ConnectionText ConnectionText::FromDescription(const QString& driverType, const QString& alias,
                                               const QString& password, bool browsable, bool delimited,
                                               QChar delimiter, QChar separator, const QString& fileMask) {
  ConnectionText connection;
  static const char* const ownNames[] = {kSqlite, kText, "PARADOX", "DBASE", "FOXPRO", "EXCEL", "MSACCESS", "STANDARD"};
  // Starts as ODBC with the type as the ODBC driver's name; a match with an own name replaces
  // both. "standard" gives driver STANDARD and no ODBC driver, while "MyDriver" stays ODBC with
  // that name.
  connection.driver = QString::fromLatin1(kOdbc);
  connection.odbcDriver = driverType;
  for (const char* name : ownNames)
    if (driverType.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
      connection.driver = QString::fromLatin1(name);
      connection.odbcDriver.clear();
    }
  // No type at all selects the kSqlite driver.
  if (driverType.isEmpty()) {
    connection.driver = QString::fromLatin1(kSqlite);
    connection.odbcDriver.clear();
  }
  connection.database = alias;
  connection.password = password;
  connection.browsable = browsable;
  connection.delimited = delimited;
  connection.delimiter = delimiter;
  connection.separator = separator;
  if (!fileMask.isEmpty())
    connection.fileMask = fileMask;
  return connection;
}

QString ConnectionText::Text() const {
  const std::pair<const char*, QString> lines[] = {
      {"Driver", driver},
      {"Database", database},
      {"Browsable", QString::fromLatin1(Bool(browsable))},
      {"ODBCDriver", odbcDriver},
      {"Password", QLatin1Char('"') + password + QLatin1Char('"')},
      {"Delimited", QString::fromLatin1(Bool(delimited))},
      {"Delimiter", EscapedSeparator(delimiter)},
      {"Separator", EscapedSeparator(separator)},
      {"FileMask", fileMask},
  };
  QString text;
  for (const auto& [key, value] : lines) {
    // A line break inside a value would end its line and make the rest read as another key: a
    // database "a", break, "Driver=X" would add a second Driver line. The error gets the key
    // alone, not the value, which may be the password.
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) || value.contains(QChar(0)))
      FailDatabase(DatabaseErrors::kBadConnection, {QString::fromLatin1(key)});
    text += QString::fromLatin1(key) + QLatin1Char('=') + value + QStringLiteral("\r\n");
  }
  return text;
}
