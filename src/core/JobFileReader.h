#pragma once
// JobFileReader: splits a job file into its macro lines. The encoding is decided by the first bytes:
// FF FE is UTF-16 little-endian, EF BB BF is UTF-8 (both markers skipped). An unmarked file is
// read from the first byte as UTF-8 when all of it is valid UTF-8, whatever the locale, and
// otherwise as 8-bit text in the code page CodePages::eightBitToWide reads (the locale's character
// set where it has one byte a character, else the ANSI code page 1252), as job files written on
// systems of that code page come. A file that can only be read once (a named pipe) is taken for
// UTF-8 until its first byte that is not, and read in that code page from the line holding it on.
// A line ends at a line feed; a carriage return before it
// (in UTF-16 files every carriage return) is dropped, and the last line needs no line feed. A line
// holds at most kMaxLineLength characters: the rest of a longer one comes back as the next line,
// so memory stays bounded whatever the file holds. Malformed UTF-8 or a lone surrogate becomes
// U+FFFD. Comments (";" in the first column) and lines that are empty or hold only blanks are
// passed over; every other line is handed out with its 1-based number in the file. The byte
// layout is in docs/job-files.md.

#include <QIODevice>
#include <QString>

// Follows bytes through UTF-8's rules: which byte continues a character, and whether all so far
// were valid (no overlong form, surrogate or code point past U+10FFFF, no character cut short).
class Utf8Scan {
public:
  // Whether the byte would continue the character begun before it.
  bool Continues(char byte) const;
  void Take(char byte);
  // No more bytes follow: a character begun and not complete makes the text invalid.
  void End();
  bool IsValid() const { return bValid; }

private:
  int Pending = 0;
  // The range of the next continuation byte.
  unsigned char Low = 0x80;
  unsigned char High = 0xBF;
  bool bValid = true;
};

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
  // The text is UTF-8: marked so, or unmarked and valid so far. Its lines are cut by characters,
  // never inside one.
  bool bUtf8Text = false;
  Utf8Scan Scan;
  int LineNumber = 0;
  // The last piece ended at the length limit, not at a line feed: the next one continues its line.
  bool bContinued = false;
};
