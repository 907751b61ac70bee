#pragma once
// Reads the records of a text table (delimited or fixed width) as its schema describes them.
// Text files are outside input: a file over kMaxBytes is refused before it is read, and the records
// hold no more than the schema's fields (extra values are dropped, missing ones are empty).
// Bytes are read in the ANSI code page unless the schema's CharSet says "UTF8" or the file starts
// with the UTF-8 byte-order mark, which is dropped.

#include "outside/database/TextSchema.h"

class TextTableReader {
public:
  static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;

  // Throws kTextUnreadable when the file cannot be read or is too large.
  static std::vector<std::vector<QVariant>> Read(const QString& path, const TextSchema& schema);
  // The records of text already decoded.
  static std::vector<std::vector<QVariant>> Parse(const QString& text, const TextSchema& schema);

private:
  static std::vector<QVariant> FixedRecord(QStringView line, const TextSchema& schema);
  static std::vector<std::vector<QVariant>> DelimitedRecords(const QString& text, const TextSchema& schema);
};
