/*
 * Scans a message text once from left to right and copies it to the output, putting values where
 * it finds places. At each "%" it tries "%%" first, then a numbered place, then a printf place; a
 * "%" that fits none is copied as it is. Inserted values are not scanned again, so a "%1" inside a
 * value stays literal.
 */
#include "outside/common/Placeholders.h"

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The length of a printf place starting at the "%" at start (flags, width, precision, length and
// conversion), 0 when none starts there. A blank is no flag here: "100% sure" holds no place.
qsizetype PrintfPlace(const QString& text, qsizetype start) {
  qsizetype i = start + 1;
  const auto skip = [&text, &i](QStringView set) {
    while (i < text.size() && set.contains(text[i]))
      ++i;
  };
  skip(u"-+#0");
  skip(u"0123456789");
  if (i < text.size() && text[i] == u'.') {
    ++i;
    skip(u"0123456789");
  }
  skip(u"hlLqjzt");
  if (i < text.size() && QStringView(u"sdiuxXcfFeEgGp").contains(text[i]))
    return i + 1 - start;
  return 0;
}

}  // namespace

QString FillPlaceholders(const QString& text, const QStringList& values, int* places) {
  QString out;
  out.reserve(text.size());
  // Only printf places advance this counter; numbered ones leave it alone.
  int next = 0;
  int found = 0;
  const auto value = [&values](qsizetype index) { return index < values.size() ? values[index] : QString(); };
  for (qsizetype i = 0; i < text.size();) {
    if (text[i] != u'%' || i + 1 >= text.size()) {
      out += text[i++];
      continue;
    }
    if (text[i + 1] == u'%') {
      out += u'%';
      i += 2;
      continue;
    }
    // A leading "0" is left to PrintfPlace, where it is a flag, as in "%05d".
    if (IsDigit(text[i + 1]) && text[i + 1] != u'0') {
      qsizetype end = i + 2;
      if (end < text.size() && IsDigit(text[end]))
        ++end;
      // At most two digits are taken: "%123" gives value 12, at index 11, followed by a literal
      // "3".
      out += value(text.mid(i + 1, end - i - 1).toInt() - 1);
      ++found;
      i = end;
      continue;
    }
    if (const qsizetype length = PrintfPlace(text, i)) {
      out += value(next++);
      ++found;
      i += length;
      continue;
    }
    out += text[i++];
  }
  if (places)
    *places = found;
  return out;
}

bool HasPlaceholders(const QString& text) {
  int places = 0;
  // Filling with no values still counts the places, so both functions agree on what a place is.
  FillPlaceholders(text, {}, &places);
  return places > 0;
}
