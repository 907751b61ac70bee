#pragma once
// Writes a QTextDocument as Rich Text Format in the subset RtfReader reads: a font table of the
// faces used, a colour table of the colours used, one paragraph per block with its alignment, and
// every run with its own "\fsN" first, then its face, bold, italic, underline and colour. Text
// beyond ASCII goes as \uN with "?" as fallback; marked spans are written as "\fl" ... "\fl0".
// The whole document is written, however long.

#include <QByteArray>

class QTextDocument;

class RtfWriter {
public:
  static QByteArray Write(const QTextDocument& document);
};
