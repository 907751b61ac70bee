/*
 * Translates the answers of the value checks into Qt's validator states and chooses the validator
 * that suits a picture. SetupEditControl has ValidatorFor pick one by the picture's runtime class
 * and installs it; from then on the line edit calls validate with the changed text, and the
 * validator passes it to the check it holds.
 */
#include "variables/ui/EditValidators.h"

#include "variables/TBinaryPicture.h"
#include "variables/TDatePicture.h"
#include "variables/TListPicture.h"
#include "variables/TFPPicture.h"
#include "variables/TTimePicture.h"

#include <QLineEdit>

namespace {

// The characters must pass the filter; a finished value must also pass the picture.
QValidator::State CharactersThenValue(bool charactersOK, bool valueOK) {
  // Invalid makes the line edit reject the keystroke, while Intermediate lets typing go on, so a
  // half-typed value must not be Invalid.
  if (!charactersOK)
    return QValidator::Invalid;
  return valueOK ? QValidator::Acceptable : QValidator::Intermediate;
}

QValidator* ValidatorFor(TPicture& picture, QObject* parent) {
  // By class, not by the type code: a picture of another class may carry any code.
  if (auto* date = dynamic_cast<TDatePicture*>(&picture))
    return new TDateValidator(*date, parent);
  if (auto* time = dynamic_cast<TTimePicture*>(&picture))
    return new TTimeValidator(*time, parent);
  if (const auto* number = dynamic_cast<const TFPPicture*>(&picture))
    return new TVoraFilterValidator(FilterCheck::DigitsAnd(number->ValueCharacters()), parent);
  if (const auto* list = dynamic_cast<const TListPicture*>(&picture))
    return new TListValidator(list->ValidatorPicture(), list->bAutoFill, parent);
  if (dynamic_cast<const TBinaryPicture*>(&picture))
    return new TVoraFilterValidator(FilterCheck::ParseSet("0-9,"), parent);
  return nullptr;
}

}  // namespace

QValidator::State TVoraFilterValidator::validate(QString& input, int& /*pos*/) const {
  // There is no Intermediate here: text either passes the filter or is refused at once.
  return check_.IsValid(TVoraContents(input)) ? Acceptable : Invalid;
}

QValidator::State TListValidator::validate(QString& input, int& pos) const {
  // Completion runs before the check, so the state returned describes the completed text. The
  // cursor moves to the end only if the text changed; otherwise an edit in the middle would lose
  // its place.
  const QString completed = check_.Complete(input);
  if (completed != input) {
    input = completed;
    pos = static_cast<int>(input.size());
  }
  switch (check_.Check(input)) {
    case ListCheck::Acceptable: return Acceptable;
    case ListCheck::Intermediate: return Intermediate;
    default: return Invalid;
  }
}

QValidator::State TDateValidator::validate(QString& input, int& /*pos*/) const {
  const TVoraContents text(input);
  return CharactersThenValue(check_.CharactersOK(text), check_.IsValid(text));
}

QValidator::State TTimeValidator::validate(QString& input, int& /*pos*/) const {
  const TVoraContents text(input);
  return CharactersThenValue(check_.CharactersOK(text), check_.IsValid(text));
}

int SetupEditControl(QLineEdit& edit, TPicture& picture) {
  QValidator* validator = ValidatorFor(picture, &edit);
  // Without a validator for the class, the edit is left untouched, including any validator it
  // already has.
  if (!validator)
    return TPicture::kNotHandled;
  edit.setValidator(validator);
  return 0;
}
