#pragma once
// Reads the part of Rich Text Format that label texts use into a QTextDocument: groups, the font
// and colour tables, \fs, \b, \i, \ul, \cf, \par, \line, \tab, the paragraph alignments, \uN and
// \'hh (through the code page of the font's character set, or of \ansicpg). Unknown control words
// are passed over and unknown destinations skipped whole; \binN skips its bytes.
//
// The marked spans "\fl" ... "\fl0" are kept as a character property (RtfProperty::MarkedSpan),
// so that the writer puts them back.
//
// The bytes are outside input: every table, text and nesting level is bounded by the bytes that
// are there, and damaged RTF (unbalanced groups, a cut \bin, garbage) is read as far as it is sound.

#include <QByteArrayView>
#include <QTextFormat>

class QTextDocument;

namespace RtfProperty {
// bool: the run lies in a marked span.
constexpr int MarkedSpan = QTextFormat::UserProperty + 0x52;
}  // namespace RtfProperty

class RtfReader {
public:
  // The document is cleared and filled. True when the RTF was whole; false when it was damaged
  // (the document then holds what was read before the damage) or did not begin with "{\rtf".
  static bool Read(QByteArrayView rtf, QTextDocument& document);

  // The size of a run without \fs, in half-points (12 points).
  static constexpr int kDefaultHalfPoints = 24;
  // Deeper groups are still read but carry the format of the deepest kept level.
  static constexpr int kMaxKeptDepth = 256;
};
