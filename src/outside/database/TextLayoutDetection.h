#pragma once
// What the first lines of a text table say of its layout, as the text-file wizard and the database
// session's Define fields dialog propose it. Of the first eleven lines: lines all as long as the
// first are of fixed width (one line and no line too). Otherwise the file is delimited by the first
// candidate that occurs in every non-empty line as often as in the first line, else by the most
// frequent one ("," when none occurs).

#include <QChar>
#include <QStringList>

// The separators the detection tries, in this order; a space is only read from a schema.
inline constexpr char16_t kDetectedSeparators[] = {u'\t', u';', u','};

struct TextLayout {
  bool delimited = false;
  // Meaningful for a delimited layout only.
  QChar separator = QLatin1Char(',');
};

TextLayout DetectTextLayout(const QStringList& lines);
