#pragma once
// The description of a text table: read from its schema file (the table's name with ".SCH", an INI
// file whose section is the upper-cased table name) or from field definitions handed to the session
// in the same key lines. docs/database.md gives the keys.
//
// Schema files are outside input: at most kMaxBytes are read and at most kMaxFields fields, and a
// field whose length or offset is out of range makes the schema unreadable.

#include "outside/database/DatabaseBackend.h"

#include <QByteArray>

#include <optional>

// How a text table's bytes are decoded ("FileEncoding").
enum class TextEncoding {
  Automatic,  // "AUTO" or missing: a UTF-8 or UTF-16 LE byte-order mark, else the CharSet's code page
  Ansi,       // "ASCII": code page 1252
  Utf8,       // "UTF-8"
  Utf16,      // "UTF-16": little-endian
};

struct TextSchema {
  static constexpr qint64 kMaxBytes = 1024 * 1024;
  static constexpr int kMaxFields = 4096;
  static constexpr int kMaxFieldLength = 65535;
  static constexpr int kMaxOffset = 16 * 1024 * 1024;

  bool delimited = true;         // "FileType" VARYING; FIXED gives false
  QChar delimiter = QLatin1Char('"');  // the null character when the text has no qualifier
  QChar separator = QLatin1Char(',');
  QByteArray charSet;            // "DBWINUS0" (the ANSI code page) unless it says "UTF8"
  TextEncoding encoding = TextEncoding::Automatic;
  int startRow = 1;              // "StartAtRow": the lines before it (a header row among them) are no records
  bool useHeaderRow = false;     // "UseHeaderRow"
  std::vector<DatabaseField> fields;  // text fields with their lengths and fixed-width offsets

  bool operator==(const TextSchema&) const = default;
};

// The values of the keys as any writer of schema files writes them (docs/database.md).
QChar SchemaSeparator(const QByteArray& value);
QChar SchemaDelimiter(const std::optional<QByteArray>& value);
TextEncoding SchemaEncoding(const QByteArray& value);

// The schema of the table whose file is tablePath, or nothing when it has no schema file or the file
// has no section for it. Throws kTextUnreadable for a schema that cannot be read.
std::optional<TextSchema> ReadTableSchema(const QString& tablePath);
// The key lines of field definitions (no section header); nothing when they name no field.
std::optional<TextSchema> ParseFieldDefinitions(const QByteArray& text, const QString& table);

// The schema file of a table file (found under any letter case) and the section names it may use.
QString SchemaFileOf(const QString& tablePath);
// The name of a table's schema file in the letter case of the table's name: its file name without
// ".txt" or ".csv", and ".SCH" ("orders.tsv" gives "orders.tsv.SCH").
QString SchemaFileName(const QString& tablePath);
// The schema file a table file has (found under any letter case), else the one to make:
// SchemaFileName upper-cased.
QString SchemaFileFor(const QString& tablePath);
// The one rule for the section of a table in its schema file, which every writer writes and the
// session looks up first: the table's file name upper-cased, without ".TXT" (any other extension,
// ".CSV" among them, stays). The session also finds the sections older writers wrote.
QByteArray SchemaSection(const QString& tablePath);

// What keeps a field name out of a schema file's field lines, once the blanks around it are gone:
// a comma, which ends the name for the readers that split at every comma (kCommaInName), a double
// quote, which the designer's profile reader drops from the front of a value and so from a quoted
// name, or a control character, which the profile functions trim or the session's statements
// cannot carry (kQuoteInName). 0 when the name can be written.
qint32 SchemaFieldNameFault(const QString& name);
// The "Field%d" value of one field as every reader reads it back: the name in UTF-8 without the
// blanks around it, "CHAR", the length, 0 and the position.
QByteArray SchemaFieldLine(const QString& name, int length, int position);
// The items of a "Field%d" value; an item between double quotes may hold commas and doubled
// quotes.
QList<QByteArray> SchemaFieldItems(const QByteArray& value);

// Writes field definitions as the schema of the table file beside it (SchemaFileFor); other
// sections and keys stay. False when the definitions name no field or the file cannot be written;
// kCommaInName or kQuoteInName for a field name the key lines cannot carry.
bool WriteTableSchema(const QString& tablePath, const QByteArray& definitions);
