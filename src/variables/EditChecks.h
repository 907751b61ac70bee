#pragma once
// What the edit validators of values accept, without a window: a character filter over the stored
// form of the text, one entry of a list, and the characters and picture of a date or a time.
// The validators of ui/EditValidators.h put these checks on edit controls.

#include "outside/common/TVoraContents.h"
#include "variables/CharacterSet.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

class TDatePicture;
class TTimePicture;

// Every character of the text's stored form (the special-character notation replaced by the
// characters) must be in the set.
class FilterCheck {
public:
  static constexpr int kErrorId = 32521;  // a character is not allowed

  explicit FilterCheck(const CharacterSet& set) : set_(set) {}
  // A set text: single characters and ranges of two characters joined by a hyphen; a hyphen at
  // the end stands for itself ("0-9,.-").
  static CharacterSet ParseSet(QByteArrayView setText);
  // The digits and the characters given.
  static CharacterSet DigitsAnd(const QString& characters);

  bool IsValid(const TVoraContents& text) const;
  const CharacterSet& Set() const { return set_; }

private:
  CharacterSet set_;
};

// One of the entries of a list picture, whole: the validator's picture text is the list in
// brackets ("[red,green,blue]"); "red,green" is not an entry.
class ListCheck {
public:
  static constexpr int kErrorId = 1152;  // not one of the list's values
  enum State { Invalid, Intermediate, Acceptable };

  ListCheck(const QString& picture, bool autoFill);

  bool IsValid(const QString& text) const { return entries_.contains(text); }
  // While typing: an entry is acceptable, a beginning of one (or nothing) is on the way there.
  State Check(const QString& text) const;
  // With auto-fill, a text that begins exactly one entry becomes that entry.
  QString Complete(const QString& text) const;
  const QStringList& Entries() const { return entries_; }

private:
  QStringList entries_;
  bool autoFill_;
};

// Digits and the date picture's separator, and a valid date for the picture.
class DateCheck {
public:
  static constexpr int kErrorId = 1057;

  explicit DateCheck(TDatePicture& picture);
  // The separator the picture uses: "/", else ".", else "-".
  static char SeparatorOf(const QString& picture);
  bool CharactersOK(const TVoraContents& text) const { return filter_.IsValid(text); }
  bool IsValid(const TVoraContents& text) const;

private:
  TDatePicture& picture_;
  FilterCheck filter_;
};

// Digits, ":" and the characters of the picture's designators before the first space, and a
// valid time for the picture.
class TimeCheck {
public:
  static constexpr int kErrorId = 1058;

  explicit TimeCheck(TTimePicture& picture);
  // The characters of the text's first 19 up to its first space.
  bool CharactersOK(const TVoraContents& text) const;
  bool IsValid(const TVoraContents& text) const;

private:
  TTimePicture& picture_;
  FilterCheck filter_;
};
