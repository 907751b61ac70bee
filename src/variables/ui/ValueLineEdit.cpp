/*
 * Forwards the value-edit interface to a borrowed QLineEdit, parenting each new filter validator
 * to that edit.
 */
#include "variables/ui/ValueLineEdit.h"

#include "variables/ui/EditValidators.h"

#include <QLineEdit>

int TValueLineEdit::SetPictureValidator(TPicture& picture) { return SetupEditControl(edit_, picture); }

void TValueLineEdit::SetCharacterFilter(const CharacterSet& set) {
  edit_.setValidator(new TVoraFilterValidator(set, &edit_));
}
