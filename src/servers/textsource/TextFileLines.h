#pragma once
// Reads the wizard's data file as lines of text. The encoding decides how the bytes are decoded:
// automatic takes a UTF-8 or UTF-16 LE byte-order mark, else reads 8-bit text in code page 1252, as
// the database session does (outside/database/TextTableReader.h); "ASCII" is code page 1252; UTF-8;
// UTF-16 little-endian. A byte-order mark is no text. CR LF, LF and CR end a line; a last line end
// adds no empty line.
//
// The file is outside input: a file over kMaxBytes or with more than kMaxLines lines is refused with
// a message, and the list is left empty; so is what the session could not read as a table, a UTF-16
// big-endian file (by its mark, or a zero byte before its first character) and one that holds NUL
// characters in the chosen encoding (binary data).

#include "servers/textsource/MorvaneProps.h"

#include <optional>

class TextFileLines {
public:
  static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;
  static constexpr qsizetype kMaxLines = 4 * 1024 * 1024;

  // The lines of the file; nothing with the reason in error when it cannot be read.
  static std::optional<QStringList> Read(const QString& path, WizardEncoding encoding, QString& error);
  // The first line, as Read reads it; empty when the file cannot be read or is empty.
  static QString ReadFirstLine(const QString& path, WizardEncoding encoding);
  // The lines of bytes already read.
  static std::optional<QStringList> Split(const QByteArray& bytes, WizardEncoding encoding, QString& error);
  static int LongestLineLength(const QStringList& lines);
};
