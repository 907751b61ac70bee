#pragma once
// The one parser of the macro command language: job-file lines, lines from automation clients and
// a label document's macro text. Parse turns one line into a TParseResult and touches nothing
// else; every problem becomes a code in the record (8 malformed line, 9 malformed value, 23
// malformed SETDATABASE or SETTABLE value), and the caller decides what to report.
//
// A line is a keyword and its arguments. The first argument follows the keyword; every further one
// is read from just after the next comma; the value of a name-and-value command follows the first
// "=" of the line. Words end at a blank, ",", "=" or the end, or are quoted with the double quote
// (two in a row stand for one). Texts are stored narrow (ANSI code page) and cut at 254 bytes; a
// SET value keeps Unicode, at most 4095 characters. A line longer than 4299 characters is cut.
// "[" at the start of a line, and then "]" at its end, are dropped.
//
// The only state is DataDelimiter, the quote character of SET values: a TEXTQUALIFIER line changes
// it for every later line of the process.

#include <QByteArray>
#include <QString>

#include <cstdint>

struct TParseResult {
  // Command codes.
  static constexpr int kLabel = 1, kSet = 2, kPrint = 3, kQuit = 4, kReturn = 5, kPort = 6, kFileClose = 7;
  static constexpr int kMalformedLine = 8, kMalformedValue = 9;
  // The errors a line of either code is reported with.
  static constexpr int kMalformedLineError = 1137, kMalformedValueError = 1138;
  static constexpr int kMessageBox = 10, kDeleteFile = 11, kCreateFile = 12, kLogin = 13, kOemToAnsi = 14;
  static constexpr int kPrinter = 15, kPrintJobName = 16, kSessionStart = 17, kSessionPrint = 18, kSessionEnd = 19;
  static constexpr int kImportLabel = 20, kSetDatabase = 21, kSetTable = 22, kMalformedDatabaseValue = 23;
  static constexpr int kSetPrintParam = 24, kTextQualifier = 25, kExportLabel = 26, kUserName = 27;
  static constexpr int kWorkstation = 28, kParentPrintJobId = 29, kIgnoreError = 30, kClearVariableValues = 31;
  // Quantity words; the SET numbers when not given.
  static constexpr int kUnlimitedQuantity = -1;
  static constexpr int kVariableQuantity = -2;
  static constexpr int kNoParam = -9999;
  static constexpr int kMaxTextBytes = 254;
  static constexpr int kMaxValueLength = 4095;

  std::int32_t Code = kMalformedLine;
  QByteArray Text;
  // PRINT, FILEPRINT and SESSIONPRINT.
  std::int32_t Quantity = 0;
  std::int32_t SkipLabels = 0;
  std::int32_t nCopies = 1;
  std::int32_t NumberOfLabelSets = 1;
  // OEMTOANSI and IGNOREERROR: the argument is "ON".
  bool bOn = false;
  QByteArray Text2;
  // SET.
  QString Value;
  std::int32_t Param1 = kNoParam;
  std::int32_t Param2 = kNoParam;
  // EXPORTLABEL.
  std::int32_t Variant = 0;
  bool bExportFlag = false;
  // IMPORTLABEL.
  std::int32_t ConverterIndex = 0;
  std::int32_t ConverterOptions = 0;
  // PARENTPRINTJOBID.
  QByteArray Text3;
};

// The text qualifier of SET values; initially the double quote.
extern unsigned char DataDelimiter;

TParseResult Parse(const QString& line);

// The words of the print commands: "UNLIMITED" kUnlimitedQuantity, "VARIABLE" kVariableQuantity
// (any case), else DecimalOfWord; and the C library's decimal reading of a word (a sign and digits,
// stopping at anything else; 0 without digits; kept within 32 bits).
int QuantityOfWord(const QString& word);
int DecimalOfWord(const QString& word);

// NextWord's answers besides a position: no further word; the word is too long.
inline constexpr int kNoWord = -1;
inline constexpr int kWordTooLong = -2;

// Reads the word at or after position into word (at most size - 1 characters), with the backslash
// escapes \r, \n and \\ when escapes is set. Returns the position just after the word (after its
// closing quote), kNoWord or kWordTooLong.
int NextWord(const QString& text, int position, QString& word, int size, bool escapes);
