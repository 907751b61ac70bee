#pragma once
// A line edit in which a variable's value is typed: the validators the variable chooses go on it,
// and the edit owns them.

#include "variables/ValueEdit.h"

class QLineEdit;

class TValueLineEdit : public TValueEdit {
public:
  explicit TValueLineEdit(QLineEdit& edit) : edit_(edit) {}

  int SetPictureValidator(TPicture& picture) override;
  void SetCharacterFilter(const CharacterSet& set) override;

private:
  QLineEdit& edit_;
};
