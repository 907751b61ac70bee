#pragma once
// Reads the records of a text table (delimited or fixed width) as its schema describes them.
// Text files are outside input: a file over kMaxBytes is refused before it is read, and the records
// hold no more than the schema's fields (extra values are dropped). A delimited record with fewer
// values than fields is refused with its line, lest a label print a blank for the value missing;
// an empty value is written as nothing between separators ("a,,c", "a,b,").
// Bytes are decoded by the schema's FileEncoding; when that is automatic, a UTF-8 or UTF-16 LE
// byte-order mark decides, else bytes that are valid UTF-8 are UTF-8, else the CharSet (code page
// 1252 unless it says "UTF8"). A byte-order mark is dropped. The lines before the schema's start row are no records.

#include "outside/database/TextSchema.h"

class TextTableReader {
public:
  static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;

  // Throws kTextUnreadable when the file cannot be read, is too large or holds a short record.
  static std::vector<std::vector<QVariant>> Read(const QString& path, const TextSchema& schema);
  static QString Decode(const QByteArray& bytes, const TextSchema& schema);
  // A delimited record with fewer values than the schema's fields: the line it starts on and its values.
  struct ShortRecord {
    int line;
    int values;
  };
  // The records of text already decoded; throws ShortRecord.
  static std::vector<std::vector<QVariant>> Parse(const QString& text, const TextSchema& schema);
  // The length of the longest value of each of the schema's fields over the table's records; throws
  // as Read does.
  static std::vector<int> LongestValues(const QString& path, const TextSchema& schema);

private:
  static QString FromStartRow(const QString& text, int startRow);
  static std::vector<QVariant> FixedRecord(QStringView line, const TextSchema& schema);
  static std::vector<std::vector<QVariant>> DelimitedRecords(const QString& text, const TextSchema& schema,
                                                             int firstLine);
};
