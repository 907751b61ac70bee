/*
 * Turns one line of a job file into a TParseResult. Parse looks up the first word as the keyword,
 * stores its code and hands the rest of the line to the argument function for that code, which
 * fills the fields or replaces the code with an error. Words are cut out by NextWord, while
 * MacroLineReader remembers where the last one ended. DataDelimiter outlives the line:
 * TEXTQUALIFIER sets it and later SET values use it, so lines must be parsed in their order.
 */
#include "core/MacroParser.h"

#include "outside/common/TVoraContents.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// The quote character of SET values only; names and the arguments of other commands keep the
// double quote.
unsigned char DataDelimiter = '"';

namespace {

// The sizes count one place for a terminator, so 4300 admits 4299 characters, the same number as
// JobFileReader::kMaxLineLength, and 255 admits 254.
constexpr int kMacroLineBuffer = 4300;
constexpr int kMacroTextSize = 255;
constexpr int kMacroPathSize = 260;
constexpr int kMacroValueSize = TParseResult::kMaxValueLength + 1;
constexpr unsigned char kMacroDoubleQuote = '"';

// The quote character of words; the text qualifier while a SET value is read.
unsigned char MacroParseDelimiter = kMacroDoubleQuote;

struct MacroKeyword {
  const char* word;
  int code;
};

// The words must be in upper case, since only the word from the line is converted. Whole words are
// compared, so PRINT does not catch PRINTER and the order of entries does not matter.
constexpr MacroKeyword kMacroKeywords[] = {
    {"LABEL", TParseResult::kLabel},
    {"FILEOPEN", TParseResult::kLabel},
    {"SET", TParseResult::kSet},
    {"PRINT", TParseResult::kPrint},
    {"FILEPRINT", TParseResult::kPrint},
    {"QUIT", TParseResult::kQuit},
    {"FILEEXIT", TParseResult::kQuit},
    {"RETURN", TParseResult::kReturn},
    {"PORT", TParseResult::kPort},
    {"FILECLOSE", TParseResult::kFileClose},
    {"LABELCLOSE", TParseResult::kFileClose},
    {"MESSAGEBOX", TParseResult::kMessageBox},
    {"DELETEFILE", TParseResult::kDeleteFile},
    {"CREATEFILE", TParseResult::kCreateFile},
    {"LOGIN", TParseResult::kLogin},
    {"OEMTOANSI", TParseResult::kOemToAnsi},
    {"PRINTER", TParseResult::kPrinter},
    {"PRINTJOBNAME", TParseResult::kPrintJobName},
    {"SESSIONSTART", TParseResult::kSessionStart},
    {"SESSIONPRINT", TParseResult::kSessionPrint},
    {"SESSIONEND", TParseResult::kSessionEnd},
    {"IMPORTLABEL", TParseResult::kImportLabel},
    {"SETDATABASE", TParseResult::kSetDatabase},
    {"SETTABLE", TParseResult::kSetTable},
    {"SETPRINTPARAM", TParseResult::kSetPrintParam},
    {"TEXTQUALIFIER", TParseResult::kTextQualifier},
    {"EXPORTLABEL", TParseResult::kExportLabel},
    {"USERNAME", TParseResult::kUserName},
    {"WORKSTATION", TParseResult::kWorkstation},
    {"PARENTPRINTJOBID", TParseResult::kParentPrintJobId},
    {"IGNOREERROR", TParseResult::kIgnoreError},
    {"CLEARVARIABLEVALUES", TParseResult::kClearVariableValues},
};

bool IsMacroBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

int MacroKeywordCode(const QString& word) {
  const QString upper = word.toUpper();
  for (const MacroKeyword& keyword : kMacroKeywords)
    if (upper == QLatin1String(keyword.word))
      return keyword.code;
  // 0 means an unknown keyword and Parse reports it as a malformed line, so no command may use 0
  // as its code.
  return 0;
}

QByteArray MacroNarrowText(const QString& word) {
  // The cut comes after the conversion and so counts bytes, not characters.
  return TVoraContents(word).GetNarrow().left(TParseResult::kMaxTextBytes);
}

int MacroAtLeastOne(const QString& word) {
  const int value = DecimalOfWord(word);
  // Words that do not start with a number also read as 0 and so give 1; negative numbers pass
  // unchanged.
  return value == 0 ? 1 : value;
}

// Reads the arguments of one line in order: the first where the keyword ended, each further one
// after the next comma, a value after the first "=" of the line.
class MacroLineReader {
public:
  explicit MacroLineReader(const QString& line) : Line(line) {}

  // Starts where the last word ended. Parse calls it at 0 for the keyword, and the argument
  // functions call it again for the first argument.
  bool First(QString& word, int size, bool escapes = false) { return readAt(End, word, size, escapes); }
  bool Next(QString& word, int size, bool escapes = false) {
    // Whatever stands between the last word and the comma is passed over. The search starts at
    // End, so commas inside a quoted word already read are not seen.
    const int comma = Line.indexOf(QLatin1Char(','), End);
    return comma >= 0 && readAt(comma + 1, word, size, escapes);
  }
  bool HasCommaAfterWord() const { return Line.indexOf(QLatin1Char(','), End) >= 0; }
  bool HasEquals() const { return Line.contains(QLatin1Char('=')); }
  bool Value(QString& word, int size, bool escapes, unsigned char quote = kMacroDoubleQuote) {
    MacroParseDelimiter = quote;
    // Without "=" the index would be -1 and the read would start at the beginning of the line, so
    // callers test HasEquals first.
    const bool read = readAt(Line.indexOf(QLatin1Char('=')) + 1, word, size, escapes);
    // The double quote is put back whether or not the read succeeded, because the numbers after
    // the value are read with it.
    MacroParseDelimiter = kMacroDoubleQuote;
    return read;
  }

private:
  bool readAt(int position, QString& word, int size, bool escapes) {
    const int end = NextWord(Line, position, word, size, escapes);
    if (end < 0)
      return false;
    // Moves only on success; after a failed read the next call still starts from the last good
    // word.
    End = end;
    return true;
  }

  // A reference, so the line must outlive the reader and stay unchanged while it is in use.
  const QString& Line;
  int End = 0;
};

void ParseMacroPrint(MacroLineReader& reader, TParseResult& result) {
  QString word;
  if (!reader.First(word, kMacroTextSize)) {
    result.Code = TParseResult::kMalformedLine;
    return;
  }
  result.Quantity = QuantityOfWord(word);
  // Arguments can be left off from the end: the first one missing stops the reading and the later
  // fields keep their initial values. PRINT 5,0,2 sets the quantity to 5, SkipLabels to 0 and
  // nCopies to 2.
  if (!reader.Next(word, kMacroTextSize))
    return;
  result.SkipLabels = DecimalOfWord(word);
  if (!reader.Next(word, kMacroTextSize))
    return;
  result.nCopies = MacroAtLeastOne(word);
  if (reader.Next(word, kMacroTextSize))
    result.NumberOfLabelSets = MacroAtLeastOne(word);
}

void ParseMacroSet(MacroLineReader& reader, TParseResult& result) {
  QString name;
  if (!reader.First(name, kMacroTextSize, true) || !reader.HasEquals()) {
    result.Code = TParseResult::kMalformedLine;
    return;
  }
  QString value;
  // With the double quote as qualifier, SET A="x,y",1,2 gives the value x,y and the parameters 1
  // and 2: the quotes protect the first comma, and Next goes on behind the closing quote. An empty
  // value at the end of the line needs its quotes, since nothing after "=" is a malformed value.
  if (!reader.Value(value, kMacroValueSize, true, DataDelimiter)) {
    result.Code = TParseResult::kMalformedValue;
    return;
  }
  // The fields are filled only once both name and value are read, so an error leaves them as they
  // were.
  result.Text = MacroNarrowText(name);
  result.Value = value;
  QString number;
  if (!reader.Next(number, kMacroTextSize, true))
    return;
  result.Param1 = DecimalOfWord(number);
  if (reader.Next(number, kMacroTextSize, true))
    result.Param2 = DecimalOfWord(number);
}

// SETDATABASE, SETTABLE and SETPRINTPARAM: a name, "=" and a value.
void ParseMacroNameValue(MacroLineReader& reader, TParseResult& result, bool escapes, int badValueCode) {
  QString name;
  QString value;
  if (!reader.First(name, kMacroTextSize, escapes) || !reader.HasEquals()) {
    result.Code = TParseResult::kMalformedLine;
    return;
  }
  if (!reader.Value(value, kMacroTextSize, escapes)) {
    // The caller picks this code, so a bad value of SETDATABASE or SETTABLE can be told from a
    // line without "=".
    result.Code = badValueCode;
    return;
  }
  result.Text = MacroNarrowText(name);
  result.Text2 = MacroNarrowText(value);
}

void ParseMacroImport(MacroLineReader& reader, TParseResult& result) {
  QString source;
  // The comma is tested apart from Next, which fails alike for a missing comma and a missing word:
  // no comma is a malformed line, a comma with no word after it a malformed value.
  if (!reader.First(source, kMacroTextSize) || !reader.HasCommaAfterWord()) {
    result.Code = TParseResult::kMalformedLine;
    return;
  }
  QString target;
  if (!reader.Next(target, kMacroTextSize)) {
    result.Code = TParseResult::kMalformedValue;
    return;
  }
  result.Text = MacroNarrowText(source);
  result.Text2 = MacroNarrowText(target);
  QString number;
  if (!reader.Next(number, kMacroTextSize, true))
    return;
  result.ConverterIndex = DecimalOfWord(number);
  if (reader.Next(number, kMacroTextSize, true))
    result.ConverterOptions = DecimalOfWord(number);
}

void ParseMacroExport(MacroLineReader& reader, TParseResult& result) {
  QString word;
  if (!reader.First(word, kMacroTextSize)) {
    result.Code = TParseResult::kMalformedLine;
    return;
  }
  result.Text = MacroNarrowText(word);
  if (!reader.Next(word, kMacroTextSize))
    return;
  result.Variant = DecimalOfWord(word);
  if (reader.Next(word, kMacroTextSize, true))
    result.bExportFlag = word.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

// A text and an optional second one (LABEL, MESSAGEBOX, PORT).
void ParseMacroTexts(MacroLineReader& reader, TParseResult& result, int size, bool escapes, bool joined) {
  QString first;
  if (!reader.First(first, size, escapes)) {
    result.Code = TParseResult::kMalformedLine;
    return;
  }
  QString second;
  // Escapes are never decoded in the second text, even for MESSAGEBOX, where they are in the
  // first.
  const bool hasSecond = reader.Next(second, kMacroTextSize);
  // PORT wants one text: "a, b" is read as two words and joined again as "a,b", without the blank.
  if (joined)
    result.Text = MacroNarrowText(hasSecond ? first + QLatin1Char(',') + second : first);
  else {
    result.Text = MacroNarrowText(first);
    result.Text2 = hasSecond ? MacroNarrowText(second) : QByteArray();
  }
}

// One required word; false (and code 8) without it.
bool ParseMacroWord(MacroLineReader& reader, TParseResult& result, QString& word, int size, bool escapes = false) {
  if (reader.First(word, size, escapes))
    return true;
  result.Code = TParseResult::kMalformedLine;
  return false;
}

void ParseMacroArguments(MacroLineReader& reader, TParseResult& result) {
  QString word;
  // The code decides which fields carry the arguments: WORKSTATION fills Text2 and
  // PARENTPRINTJOBID Text3, while most single words go to Text. A reader of the result must choose
  // by Code.
  switch (result.Code) {
  case TParseResult::kLabel:
    return ParseMacroTexts(reader, result, kMacroTextSize, false, false);
  case TParseResult::kMessageBox:
    return ParseMacroTexts(reader, result, kMacroTextSize, true, false);
  case TParseResult::kPort:
    return ParseMacroTexts(reader, result, kMacroPathSize, false, true);
  case TParseResult::kSet:
    return ParseMacroSet(reader, result);
  case TParseResult::kPrint:
  case TParseResult::kSessionPrint:
    return ParseMacroPrint(reader, result);
  case TParseResult::kSetDatabase:
  case TParseResult::kSetTable:
    return ParseMacroNameValue(reader, result, false, TParseResult::kMalformedDatabaseValue);
  case TParseResult::kSetPrintParam:
    return ParseMacroNameValue(reader, result, true, TParseResult::kMalformedLine);
  case TParseResult::kImportLabel:
    return ParseMacroImport(reader, result);
  case TParseResult::kExportLabel:
    return ParseMacroExport(reader, result);
  case TParseResult::kDeleteFile:
  case TParseResult::kCreateFile:
  case TParseResult::kLogin:
  case TParseResult::kUserName:
    if (ParseMacroWord(reader, result, word, kMacroTextSize))
      result.Text = MacroNarrowText(word);
    return;
  case TParseResult::kPrinter:
  case TParseResult::kPrintJobName:
    if (ParseMacroWord(reader, result, word, kMacroPathSize))
      result.Text = MacroNarrowText(word);
    return;
  case TParseResult::kWorkstation:
    if (ParseMacroWord(reader, result, word, kMacroTextSize))
      result.Text2 = MacroNarrowText(word);
    return;
  case TParseResult::kParentPrintJobId:
    if (ParseMacroWord(reader, result, word, kMacroTextSize))
      result.Text3 = MacroNarrowText(word);
    return;
  case TParseResult::kOemToAnsi:
  case TParseResult::kIgnoreError:
    if (ParseMacroWord(reader, result, word, kMacroTextSize))
      result.bOn = word.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
    return;
  case TParseResult::kTextQualifier:
    // Only the low byte of the first character is kept. An empty quoted word brings back the
    // double quote; with no word at all the line is malformed and the qualifier stays.
    if (ParseMacroWord(reader, result, word, kMacroTextSize, true))
      DataDelimiter = word.isEmpty() ? kMacroDoubleQuote : static_cast<unsigned char>(word.at(0).unicode() & 0xFF);
    return;
  default:
    // The commands without arguments ignore the rest of the line.
    return;
  }
}

} // namespace

int DecimalOfWord(const QString& word) {
  // Reading stops at the first character that is no digit: "12abc" gives 12 and "abc" gives 0. The
  // clamp matters where long is wider than int.
  const long value = std::strtol(word.trimmed().toLatin1().constData(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

int QuantityOfWord(const QString& word) {
  const QString trimmed = word.trimmed();
  if (trimmed.compare(QLatin1String("UNLIMITED"), Qt::CaseInsensitive) == 0)
    return TParseResult::kUnlimitedQuantity;
  if (trimmed.compare(QLatin1String("VARIABLE"), Qt::CaseInsensitive) == 0)
    return TParseResult::kVariableQuantity;
  return DecimalOfWord(trimmed);
}

// Returns the position behind the word, past its closing quote if it has one, or kNoWord or
// kWordTooLong, which readAt recognises by being negative. The word may hold partial text after a
// failure.
int NextWord(const QString& text, int position, QString& word, int size, bool escapes) {
  word.clear();
  const int length = static_cast<int>(text.size());
  int at = std::max(position, 0);
  while (at < length && IsMacroBlank(text.at(at)))
    ++at;
  if (at >= length)
    return kNoWord;
  const char16_t quote = MacroParseDelimiter;
  const bool quoted = text.at(at).unicode() == quote;
  int consumed = 0;
  if (quoted) {
    ++at;
  } else if (text.at(at) == QLatin1Char(',')) {
    // One comma before the word is stepped over, so PRINT,5 reads like PRINT 5.
    ++at;
    ++consumed;
  }
  while (at < length) {
    const QChar c = text.at(at);
    if (quoted && c.unicode() == quote) {
      // A doubled quote inside a quoted word stands for one: "a""b" gives a"b. A single one closes
      // the word; without it the word runs to the end of the text.
      if (at + 1 < length && text.at(at + 1).unicode() == quote) {
        word.append(c);
        at += 2;
        continue;
      }
      ++at;
      break;
    }
    // The ending character is not consumed, so Next can still find the comma.
    if (!quoted && (IsMacroBlank(c) || c == QLatin1Char(',') || c == QLatin1Char('=')))
      break;
    // Only r, n and the backslash itself are decoded; other pairs stay as written. Since both
    // characters are taken at once, a quote after a backslash does not close the word.
    if (escapes && c == QLatin1Char('\\') && at + 1 < length) {
      const QChar escaped = text.at(at + 1);
      if (escaped == QLatin1Char('r') || escaped == QLatin1Char('R'))
        word.append(QLatin1Char('\r'));
      else if (escaped == QLatin1Char('n') || escaped == QLatin1Char('N'))
        word.append(QLatin1Char('\n'));
      else if (escaped == QLatin1Char('\\'))
        word.append(escaped);
      else
        word.append(c).append(escaped);
      at += 2;
      consumed += 2;
    } else {
      word.append(c);
      ++at;
      ++consumed;
      // A backslash at the end of the text ends the word.
      if (escapes && c == QLatin1Char('\\') && at == length)
        break;
    }
    // Unquoted words are also limited by the characters read from the line, where an escape counts
    // as two: with size 255, 128 times \n is too long although it decodes to 128 characters.
    if (word.size() > size - 1 || (!quoted && consumed > size - 1))
      return kWordTooLong;
  }
  return at;
}

TParseResult Parse(const QString& input) {
  TParseResult result;
  QString line = input.left(kMacroLineBuffer - 1);
  if (line.startsWith(QLatin1Char('['))) {
    line.remove(0, 1);
    // The closing bracket is dropped only if the line began with an opening one and it is the very
    // last character.
    if (line.endsWith(QLatin1Char(']')))
      line.chop(1);
  }
  MacroLineReader reader(line);
  QString keyword;
  // Fails only for a line with no word in it, as the size admits a whole line; the result then
  // keeps its initial code.
  if (!reader.First(keyword, kMacroLineBuffer))
    return result;
  result.Code = MacroKeywordCode(keyword);
  if (result.Code == 0) {
    result.Code = TParseResult::kMalformedLine;
    return result;
  }
  ParseMacroArguments(reader, result);
  return result;
}
