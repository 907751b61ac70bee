#pragma once
// The connection text of the database session: Key=Value lines, read as one INI section
// (docs/database.md lists the keys). The program reads "Driver", "Database", "Browsable" and
// "ODBCDriver" from it; the session reads all of them. A value with a line break is refused, so no
// value can add a key of its own; the password stands between quotes so that its blanks survive.

#include <QString>

struct ConnectionText {
  // The drivers the session reaches.
  static constexpr const char* kSqlite = "SQLITE";
  static constexpr const char* kText = "TEXT";
  static constexpr const char* kOdbc = "ODBC";

  QString driver = QString::fromLatin1(kSqlite);
  QString database;    // the SQLite file, the folder of the text files or the ODBC data source
  bool browsable = true;
  QString odbcDriver;  // the ODBC driver of the data source
  QString password;
  bool delimited = true;
  QChar delimiter = QLatin1Char('"');
  QChar separator = QLatin1Char(',');
  QString fileMask = QStringLiteral("*.txt");

  static ConnectionText Parse(const QString& text);
  // The settings of a stored description: a driver type that is none of the session's own names is
  // the ODBC driver of the data source named by the alias.
  static ConnectionText FromDescription(const QString& driverType, const QString& alias, const QString& password,
                                        bool browsable, bool delimited, QChar delimiter, QChar separator,
                                        const QString& fileMask);
  // Throws DatabaseFailure kBadConnection when a value holds a line break.
  QString Text() const;

  // A separator as the texts hold it: a tab as "\t", a space as "\s", any other character as it is;
  // and back, with the fallback for an empty text.
  static QString EscapedSeparator(QChar c);
  static QChar UnescapedSeparator(const QString& value, QChar fallback);

  bool Is(const char* name) const { return driver.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
};
