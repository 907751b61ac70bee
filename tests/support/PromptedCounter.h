#pragma once
// A counter of a label: a prompted variable with a fixed start value that counts up by one with
// every label, through the label's format of the given id. Shared by the tests and the print
// benchmark, which print runs of such labels.

#include "label/TLabel.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

inline TPromptVar* AddCounter(TLabel& label, const QByteArray& name, int formatId, const QByteArray& start) {
  auto* counter = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted(name));
  counter->FormatID = formatId;
  counter->Format = label.FindFormat(formatId);
  counter->DefaultType = TPromptVar::kFixedDefault;
  counter->DefaultValue = TVoraContents(start);
  counter->IncrementType = 1;
  counter->Length = static_cast<int>(start.size());
  return counter;
}
