#pragma once
// The wizard's side of a text file's schema file (docs/database.md gives the format, which the
// database session reads). The schema stands where the session looks for it (TextSchema's one
// rule): "orders.txt" and "orders.csv" are described by "orders.SCH" beside them (or the one there
// under another letter case), any other name by that name and ".SCH"; the section is the upper-cased
// file name without ".TXT" ("ORDERS", "ORDERS.CSV", "ORDERS.TSV"). A section an older wizard wrote
// (the name without its extension) is still read. The wizard reads the schema before its run, so
// that a second run starts from the earlier answers, and writes it after Finish.
//
// The reader is lenient where the session is strict: a length that is no number is 30, a position
// that is no number 0; a fixed-width file's columns between two fields become skipped fields. It reads
// at most TextSchema::kMaxBytes and kMaxFields fields; a larger file is no schema. The writer writes
// only the schema file beside the data file, through a temporary file, and field names as the
// session reads them (trimmed), never one with a comma, a double quote or a control character,
// which not every reader could take back, nor a length or position beyond the session's bounds
// (TextSchema::kMaxFieldLength, kMaxOffset; a negative length from fields out of order).

#include "servers/textsource/MorvaneProps.h"

namespace SchemaFile {

// The length of a field the schema gives no number for, and of the field after the last.
inline constexpr int kDefaultLength = 30;
inline constexpr int kTrailingLength = 50;
// Earlier fields beyond the ones written that are removed.
inline constexpr int kStaleFields = 30;

// Sets the state up for the data file and reads its schema; false when the path cannot be handled.
bool PrepareSchema(TMorvaneProps& props, const QString& dataFile);
// Reads the schema file into the state; nothing when there is none.
void ReadSchemaFile(TMorvaneProps& props);
// Writes the state as the schema file's section; false with the reason in error when it cannot.
// fieldPrefix is the translation of "Field", for the names of unnamed fields.
bool WriteSchemaFile(TMorvaneProps& props, const QString& fieldPrefix, QString& error);

// Lengths from the positions and the longest line, and names for the unnamed imported fields (a name of
// blanks alone is none).
void CompleteFields(TMorvaneProps& props, const QString& fieldPrefix);
// A name for the field at index: its text in the header row, else fieldPrefix and a number not yet
// used.
QString GuessFieldName(const TMorvaneProps& props, size_t index, const QString& fieldPrefix);
// The same with the data file's first line already read.
QString GuessFieldName(const TMorvaneProps& props, size_t index, const QString& fieldPrefix, const QString& header);

// The name without the characters a field line cannot carry (commas, quotes, control characters).
QString WritableName(QString name);

QByteArray SeparatorForSchema(QChar separator);
QByteArray QualifierForSchema(QChar qualifier);

}  // namespace SchemaFile
