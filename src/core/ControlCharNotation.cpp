/*
 * Translates between characters and their bracketed notation in both directions, driven by one
 * table. Encode and Decode are templates over narrow and wide text, and small overloads such as
 * CodeAt and AppendCode hide the difference, so both forms share one algorithm. Encode looks for a
 * notation at a '<' and copies the '<' unchanged when none fits; Decode looks characters up by
 * code and writes their names. EncodeContents and DecodeContents choose the form to work on and
 * the width of the result.
 */
#include "core/ControlCharNotation.h"

#include "core/ValueUtilities.h"
#include "platform/CodePages.h"

#include <cstring>

// Searches run from the top and stop at code 0, so the end row must stay last and a new row needs
// a non-zero code that no other row has.
const TEditChar NEditChars[36] = {
    {1, "SOH", "Start of Heading"},
    {2, "STX", "Start of Text"},
    {3, "ETX", "End of Text"},
    {4, "EOT", "End of Transmission"},
    {23, "ETB", "End Transmission Block"},
    {25, "EM", "End of Medium"},
    {5, "ENQ", "Enquiry"},
    {6, "ACK", "Acknowledgement"},
    {7, "BEL", "Bell"},
    {8, "BS", "Back Space"},
    {9, "HT", "Horizontal Tab"},
    {11, "VT", "Vertical Tab"},
    {13, "CR", "Carriage Return"},
    {10, "LF", "Line Feed"},
    {12, "FF", "Form Feed"},
    {14, "SO", "Shift Out"},
    {15, "SI", "Shift In"},
    {16, "DLE", "Data Link Escape"},
    {17, "DC1", "XON - Device Control 1"},
    {18, "DC2", "Device Control 2"},
    {19, "DC3", "XOFF - Device Control 3"},
    {20, "DC4", "Device Control 4"},
    {28, "FS", "File Separator"},
    {29, "GS", "Group Separator"},
    {30, "RS", "Record Separator"},
    {31, "US", "Unit Separator"},
    {21, "NAK", "Negative Acknowledgement"},
    {22, "SYN", "Synchronous Idle"},
    {24, "CAN", "Cancel"},
    {26, "SUB", "Substitute"},
    {27, "ESC", "Escape"},
    {188, "FNC1", "Function Code 1"},
    {189, "FNC2", "Function Code 2"},
    {190, "FNC3", "Function Code 3"},
    {191, "FNC4", "Function Code 4"},
    {0, "", ""},
};

namespace {

constexpr unsigned kCR = 13;
constexpr unsigned kLF = 10;

// The code of a character of either text form: a byte of narrow text, a UTF-16 unit of wide text.
unsigned CodeAt(const QByteArray& text, qsizetype i) { return static_cast<unsigned char>(text.at(i)); }
unsigned CodeAt(const QString& text, qsizetype i) { return text.at(i).unicode(); }

void AppendCode(QByteArray& text, unsigned code) { text.append(static_cast<char>(code)); }
void AppendCode(QString& text, unsigned code) { text.append(QChar(static_cast<char16_t>(code))); }

void AppendLatin1(QByteArray& text, const char* s) { text.append(s); }
void AppendLatin1(QString& text, const char* s) { text.append(QLatin1StringView(s)); }

// "<#xx>" at i: the code read from the leading hex digits of xx ("%x" rules), 0 when there is none.
template <class Text>
unsigned HexNotationAt(const Text& text, qsizetype i) {
  // The caller must have checked that five characters remain from i, or this index lies outside
  // the text.
  if (CodeAt(text, i + 4) != '>')
    return 0;
  unsigned value = 0;
  // "<#1D>" gives 1 * 16 + 13 = 29, and "<#1G>" stops at the G and gives 1. "<#00>" gives 0, which
  // counts as no notation, so a NUL cannot be written this way.
  for (qsizetype k = i + 2; k < i + 4; ++k) {
    const int digit = HexDigitValue(CodeAt(text, k));
    if (digit < 0)
      break;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

// "<NAME>" at i: the first table row whose name follows, or null.
template <class Text>
const TEditChar* NamedNotationAt(const Text& text, qsizetype i) {
  for (const TEditChar* row = NEditChars; row->code != 0; ++row) {
    const qsizetype length = static_cast<qsizetype>(std::strlen(row->name));
    // The closing bracket sits at i + 1 + length and must lie inside the text: for "<CR>" at 0
    // that is index 3 of 4 characters.
    if (i + 1 + length >= text.size())
      continue;
    // Testing the bracket right after the name keeps "<SOH>" from matching the row SO, whatever
    // the row order. Letters must match in case, so "<cr>" stays plain text.
    bool match = CodeAt(text, i + 1 + length) == '>';
    for (qsizetype k = 0; match && k < length; ++k)
      match = CodeAt(text, i + 1 + k) == static_cast<unsigned char>(row->name[k]);
    if (match)
      return row;
  }
  return nullptr;
}

template <class Text>
Text Encode(const Text& text) {
  Text out;
  for (qsizetype i = 0; i < text.size();) {
    const unsigned c = CodeAt(text, i);
    if (c != '<') {
      AppendCode(out, c);
      ++i;
      continue;
    }
    if (i + 1 < text.size() && CodeAt(text, i + 1) == '#' && i + 5 <= text.size()) {
      // When no code comes out, control falls to the copy of '<' at the end of the loop, and the
      // rest of the text follows character by character.
      if (const unsigned code = HexNotationAt(text, i)) {
        AppendCode(out, code);
        i += 5;
        continue;
      }
    } else if (const TEditChar* row = NamedNotationAt(text, i)) {
      // The table code is written as it is: FNC1 becomes byte 188 in narrow text and the unit
      // U+00BC in wide text.
      AppendCode(out, row->code);
      i += 2 + static_cast<qsizetype>(std::strlen(row->name));
      continue;
    }
    AppendCode(out, c);
    ++i;
  }
  return out;
}

const TEditChar* RowOf(unsigned code) {
  for (const TEditChar* row = NEditChars; row->code != 0; ++row)
    if (row->code == code)
      return row;
  return nullptr;
}

// The row that names a character: codes below 128 by their value, the function codes by the
// character's single byte in the ANSI code page (ansiByte, or -1 when it has none).
const TEditChar* RowFor(unsigned code, int ansiByte) {
  // Codes below 128 are the same in both text forms, so the ANSI byte matters only above them.
  if (code < 128)
    return RowOf(code);
  return ansiByte >= 128 ? RowOf(static_cast<unsigned>(ansiByte)) : nullptr;
}

int AnsiByte(const QByteArray& text, qsizetype i) { return static_cast<unsigned char>(text.at(i)); }

int AnsiByte(const QString& text, qsizetype i) {
  // Half of a surrogate pair is no character by itself, so it is not offered to the code page.
  // Codes below 128 lose nothing by the -1, since RowFor finds them by value.
  if (text.at(i).unicode() < 128 || text.at(i).isSurrogate())
    return -1;
  const QByteArray ansi = CodePages::toNarrow(QStringView(text).mid(i, 1));
  // A double-byte character is never one of the function codes.
  return ansi.size() == 1 ? static_cast<unsigned char>(ansi.at(0)) : -1;
}

template <class Text>
Text Decode(const Text& text, bool includeCrLf) {
  Text out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const unsigned c = CodeAt(text, i);
    const TEditChar* row = RowFor(c, AnsiByte(text, i));
    const bool keepLineBreak = !includeCrLf && (c == kCR || c == kLF);
    // NUL is the one code below 32 without a row, so it reaches neither branch and is dropped. A
    // CR or LF that is to stay skips this branch and is copied by the next.
    if (row && !keepLineBreak) {
      AppendLatin1(out, "<");
      AppendLatin1(out, row->name);
      AppendLatin1(out, ">");
    } else if (c >= 32 || c == kCR || c == kLF) {
      AppendCode(out, c);
    }
  }
  return out;
}

}  // namespace

TVoraContents EncodeContents(const TVoraContents& text, bool narrow) {
  if (narrow)
    return TVoraContents(Encode(text.GetNarrow()));
  // Narrow input is widened, processed and narrowed again here, so a function code passes through
  // the code page on its way back; with narrow set its byte is written directly.
  const QString wide = Encode(text.GetWide());
  return text.IsWide() ? TVoraContents(wide) : TVoraContents(CodePages::toNarrow(wide));
}

TVoraContents DecodeContents(const TVoraContents& text, bool includeCrLf, bool narrow) {
  if (narrow)
    return TVoraContents(Decode(text.GetNarrow(), includeCrLf));
  const QString wide = Decode(text.GetWide(), includeCrLf);
  return text.IsWide() ? TVoraContents(wide) : TVoraContents(CodePages::toNarrow(wide));
}
