// The automation accessors of TVar that reach the prompt fields of a prompted variable.
#include "variables/TPromptVar.h"

// Const getters and setters share this one lookup, hence the cast that drops const. It gives null
// for a variable that is not prompted; the getters then answer with an empty, zero or false value
// and the setters drop the write.
TPromptVar* TVar::promptPart() const {
  return IsPrompted() ? dynamic_cast<TPromptVar*>(const_cast<TVar*>(this)) : nullptr;
}

QByteArray TVar::Get_Prompt() const {
  const TPromptVar* prompted = promptPart();
  return prompted ? prompted->Prompt : QByteArray();
}

void TVar::Set_Prompt(const QByteArray& prompt) {
  if (TPromptVar* prompted = promptPart())
    prompted->Prompt = prompt;
}

// The default value is a field of TVar itself, so the prompt part serves here just as the
// condition for showing it.
TVoraContents TVar::Get_DefaultValue() const { return promptPart() ? DefaultValue : TVoraContents(); }

void TVar::Set_DefaultValue(const TVoraContents& value) {
  if (promptPart())
    DefaultValue = value;
}

int TVar::Get_DefType() const {
  const TPromptVar* prompted = promptPart();
  return prompted ? prompted->DefaultType : 0;
}

void TVar::Set_DefType(int type) {
  if (TPromptVar* prompted = promptPart())
    prompted->DefaultType = type;
}

bool TVar::Get_bDynamicValue() const {
  const TPromptVar* prompted = promptPart();
  return prompted && prompted->bDynamicValue;
}

void TVar::Set_bDynamicValue(bool on) {
  if (TPromptVar* prompted = promptPart())
    prompted->bDynamicValue = on;
}

bool TVar::Get_bValueRequired() const {
  const TPromptVar* prompted = promptPart();
  return prompted && prompted->bValueRequired;
}

void TVar::Set_bValueRequired(bool on) {
  if (TPromptVar* prompted = promptPart())
    prompted->bValueRequired = on;
}

bool TVar::ShouldTraceNow(bool start) const {
  if (!bTraceOn || InputType == InputRichText || !IsUsed(false))
    return false;
  // A variable with a lifetime, or one from a database field, is traced when its lifetime count
  // stands at 0.
  if (Lifetime != -1 || InputType == InputDatabaseField)
    return CurrentLifetime == 0;
  // With no lifetime (-1) the trace depends on the caller's start flag alone.
  return start;
}
