#pragma once
// JobFileReader: splits a job file into its macro lines. The encoding is decided by the first bytes:
// FF FE is UTF-16 little-endian, EF BB BF is UTF-8 (both markers skipped), anything else is 8-bit
// text in the system code page read from the first byte: the character set of the locale the
// program runs in (CodePages::systemCharset), so that an unmarked file is UTF-8 under a UTF-8
// locale and Latin-1 under a Latin-1 one. A line ends at a line feed; a carriage return before it
// (in UTF-16 files every carriage return) is dropped, and the last line needs no line feed. A line
// holds at most kMaxLineLength characters: the rest of a longer one comes back as the next line,
// so memory stays bounded whatever the file holds. Malformed UTF-8 or a lone surrogate becomes
// U+FFFD. Comments (";" in the first column) and lines that are empty or hold only blanks are
// passed over; every other line is handed out with its 1-based number in the file. The byte
// layout is in docs/job-files.md.

#include <QIODevice>
#include <QString>

class JobFileReader {
public:
  static constexpr int kMaxLineLength = 4299;
  enum class Encoding { EightBit, Utf8, Utf16 };

  // Reads from an open device, which must outlive the reader.
  explicit JobFileReader(QIODevice& device);

  Encoding GetEncoding() const { return Kind; }
  // The next macro line and its number; false at the end of the file.
  bool NextLine(QString& line, int& number);
  // Whether a line read from the file is run (not a comment, not blank).
  static bool IsMacroLine(const QString& line);

private:
  // The next piece of the file up to a line feed or kMaxLineLength characters; false at the end.
  bool ReadPiece(QString& piece);
  bool ReadUtf16Piece(QString& piece);
  bool ReadByteWisePiece(QString& piece);

  QIODevice& Device;
  Encoding Kind = Encoding::EightBit;
  // The text is UTF-8: marked so, or 8-bit text under a UTF-8 locale. Its lines are cut by
  // characters, never inside one.
  bool bUtf8Text = false;
  int LineNumber = 0;
  // The last piece ended at the length limit, not at a line feed: the next one continues its line.
  bool bContinued = false;
};
