/*
 * Extracts a numbered field from delimited text with one template walk shared by three overloads.
 * The QString overload converts to UTF-16 and back, because the walk needs a standard string's
 * find and npos; the label overload picks the narrow or wide one by the value's width.
 */
#include "core/DelimitedField.h"

namespace {

// The walk over the fields, for any string type with indexable characters.
template <typename Text, typename Char>
Text PickField(const Text& text, int field, Char delimiter, Char separator, int* start, int* end) {
  if (field < 1)
    return Text();
  const Char cr = Char(13);
  const auto length = text.size();
  decltype(text.size()) pos = 0;
  for (int number = 1;; ++number) {
    // In "a," the walk stands at 2, the length, for field 2, which exists and is empty; for field
    // 3 it stands at 3 and stops.
    if (pos > length)
      return Text();  // the text ended with the field before
    const auto fieldStart = pos;
    Text copied;
    bool quoted = false;
    while (pos < length) {
      const Char c = text[pos];
      if (!quoted && (c == separator || c == cr))
        break;
      if (c == delimiter) {
        // Inside "a""b" the pair adds one quote. At a field's start nothing is copied yet, so ""
        // opens and closes an empty quoted field.
        if (!copied.empty() && pos + 1 < length && text[pos + 1] == delimiter) {
          copied.push_back(delimiter);
          pos += 2;
          continue;
        }
        quoted = !quoted;
        ++pos;
        continue;
      }
      copied.push_back(c);
      ++pos;
    }
    ++pos;  // past the separator; beyond the length once the text has ended
    if (number != field)
      continue;
    // "ab" in quotes is found at 1 to 3; a field with a collapsed pair differs from the source
    // text and can give 0 and 0.
    const auto found = text.find(copied, fieldStart);
    const bool isFound = found != Text::npos;
    if (start)
      *start = isFound ? static_cast<int>(found) : 0;
    if (end)
      *end = isFound ? static_cast<int>(found + copied.size()) : 0;
    return copied;
  }
}

}  // namespace

std::string GetDelimitedField(const std::string& text, int field, char delimiter, char separator, int* start,
                              int* end) {
  return PickField(text, field, delimiter, separator, start, end);
}

QString GetDelimitedField(const QString& text, int field, QChar delimiter, QChar separator, int* start,
                          int* end) {
  const std::u16string wide = text.toStdU16String();
  const std::u16string picked = PickField(wide, field, char16_t(delimiter.unicode()),
                                          char16_t(separator.unicode()), start, end);
  return QString::fromStdU16String(picked);
}

TVoraContents GetDelimitedField(const TVoraContents& text, int field, char delimiter, char separator, int* start,
                                int* end) {
  if (!text.IsWide())
    return TVoraContents(QByteArray::fromStdString(
        GetDelimitedField(text.GetNarrow().toStdString(), field, delimiter, separator, start, end)));
  return TVoraContents(GetDelimitedField(text.GetWide(), field, QChar::fromLatin1(delimiter),
                                         QChar::fromLatin1(separator), start, end));
}
