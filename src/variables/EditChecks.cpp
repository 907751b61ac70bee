/*
 * Judges typed text against a character filter, a list of entries, or a date or time picture.
 * Filters are parsed into a CharacterSet and compared with the encoded bytes of the text. The date
 * and time checks build such a filter from their picture and consult it before the picture's own
 * StringOK. The list check works on whole entries and can complete a text that only one of them
 * begins with.
 */
#include "variables/EditChecks.h"

#include "core/ControlCharNotation.h"
#include "platform/CodePages.h"
#include "variables/TDatePicture.h"
#include "variables/TTimePicture.h"

#include <algorithm>

namespace {

constexpr int kMarkerLength = 4;
constexpr int kTimeTextLength = 19;

void AddCharacters(CharacterSet& set, const QString& characters) {
  // The cast matters where char is signed: a byte above 127 would turn negative, and Add ignores
  // negative codes.
  for (const char c : CodePages::toNarrow(characters))
    set.Add(static_cast<unsigned char>(c));
}

// The characters of the two designators in braces, each cut to its first four.
QString MarkerCharacters(const QString& picture) {
  // "{AM,PM}" gives "AMPM". A missing brace, or no comma between the two, gives an empty string.
  const qsizetype open = picture.indexOf(u'{');
  const qsizetype close = open < 0 ? -1 : picture.indexOf(u'}', open);
  const qsizetype comma = close < 0 ? -1 : picture.indexOf(u',', open);
  if (comma < 0 || comma > close)
    return {};
  return picture.mid(open + 1, comma - open - 1).left(kMarkerLength) +
         picture.mid(comma + 1, close - comma - 1).left(kMarkerLength);
}

}  // namespace

CharacterSet FilterCheck::ParseSet(QByteArrayView setText) {
  CharacterSet set = CharacterSet::None();
  for (qsizetype i = 0; i < setText.size();) {
    const auto from = static_cast<unsigned char>(setText[i]);
    // A hyphen makes a range only with a character on both sides, so "0-9" adds ten codes, while
    // "5-" adds the 5 and the hyphen. A range that runs backwards adds nothing.
    if (i + 2 < setText.size() && setText[i + 1] == '-') {
      for (int code = from; code <= static_cast<unsigned char>(setText[i + 2]); ++code)
        set.Add(code);
      i += 3;
    } else {
      set.Add(from);
      ++i;
    }
  }
  return set;
}

CharacterSet FilterCheck::DigitsAnd(const QString& characters) {
  CharacterSet set = ParseSet("0-9");
  AddCharacters(set, characters);
  return set;
}

bool FilterCheck::IsValid(const TVoraContents& text) const {
  const QByteArray stored = EncodeContents(text, true).GetNarrow();
  return std::all_of(stored.cbegin(), stored.cend(),
                     [this](char c) { return set_.Contains(static_cast<unsigned char>(c)); });
}

ListCheck::ListCheck(const QString& picture, bool autoFill) : autoFill_(autoFill) {
  QString list = picture;
  // The brackets are optional, but only removed as a pair. The split keeps blanks and empty
  // entries as they are.
  if (list.startsWith(u'[') && list.endsWith(u']') && list.size() >= 2)
    list = list.mid(1, list.size() - 2);
  entries_ = list.split(u',');
}

ListCheck::State ListCheck::Check(const QString& text) const {
  // Full matches are tested first, since an entry also begins with itself. Empty text is at least
  // Intermediate, because each entry begins with it.
  if (IsValid(text))
    return Acceptable;
  const bool begun = std::any_of(entries_.cbegin(), entries_.cend(),
                                 [&text](const QString& entry) { return entry.startsWith(text); });
  return begun ? Intermediate : Invalid;
}

QString ListCheck::Complete(const QString& text) const {
  if (!autoFill_ || text.isEmpty())
    return text;
  // With entries RED, GREEN and GREY, "R" completes to RED while "GR" stays as typed.
  QString match;
  for (const QString& entry : entries_) {
    if (!entry.startsWith(text))
      continue;
    if (!match.isNull())
      return text;  // more than one entry begins so
    match = entry;
  }
  return match.isNull() ? text : match;
}

char DateCheck::SeparatorOf(const QString& picture) {
  // A slash wins over a dot when the picture has both, and a picture with neither takes the
  // hyphen.
  if (picture.contains(u'/'))
    return '/';
  return picture.contains(u'.') ? '.' : '-';
}

DateCheck::DateCheck(TDatePicture& picture)
    : picture_(picture), filter_([&picture] {
        return FilterCheck::DigitsAnd(QString(QChar::fromLatin1(SeparatorOf(picture.Picture))));
      }()) {}

bool DateCheck::IsValid(const TVoraContents& text) const {
  return CharactersOK(text) && picture_.StringOK(text);
}

TimeCheck::TimeCheck(TTimePicture& picture)
    : picture_(picture), filter_([&picture] {
        return FilterCheck::DigitsAnd(":" + MarkerCharacters(picture.Picture));
      }()) {}

bool TimeCheck::CharactersOK(const TVoraContents& text) const {
  // Only the part before the first space is filtered, so "10:30 PM" is checked as "10:30". IsValid
  // still passes the whole text to StringOK.
  QString typed = text.GetWide().left(kTimeTextLength);
  const qsizetype space = typed.indexOf(u' ');
  if (space >= 0)
    typed.truncate(space);
  return filter_.IsValid(TVoraContents(typed));
}

bool TimeCheck::IsValid(const TVoraContents& text) const { return CharactersOK(text) && picture_.StringOK(text); }
