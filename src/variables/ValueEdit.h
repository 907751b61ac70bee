#pragma once
// The edit control in which a value is typed, as variables and formats set it up: a validator of
// the input picture's class, or a character filter. The user interface fills it in with a real
// control (variables/ui/ValueLineEdit.h).

#include "variables/CharacterSet.h"

class TPicture;

class TValueEdit {
public:
  virtual ~TValueEdit() = default;
  // The validator of the picture's class: 0, or TPicture::kNotHandled for a picture that has none.
  virtual int SetPictureValidator(TPicture& picture) = 0;
  // Only the characters of the set may be typed.
  virtual void SetCharacterFilter(const CharacterSet& set) = 0;
  // The characters of the set in at most maxLines lines of lineLength characters, an over-long
  // line re-wrapped (at its last blank with wrap). An edit that cannot hold lines takes the set.
  virtual void SetVarValidator(int maxLines, int lineLength, bool wrap, const CharacterSet& set) {
    (void)maxLines, (void)lineLength, (void)wrap;
    SetCharacterFilter(set);
  }
};
