/*
 * Builds a label with two counters and a date-driven variable in the caller's document, and
 * returns the first counter.
 */
#include "harness/CounterLabel.h"

#include "harness/FuzzInput.h"
#include "label/TLabel.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <QDir>

namespace fuzz {

namespace {

TPromptVar* AddKeptCounter(TLabel& label, const QByteArray& name, const QByteArray& start) {
  // The cast is unchecked: it relies on CreatePrompted making a TPromptVar.
  auto* counter = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted(name));
  counter->DefaultType = TPromptVar::kDefaultValue;
  counter->bDynamicValue = true;
  counter->DefaultValue = TVoraContents(start);
  counter->IncrementType = 1;
  // The length follows the start text, leading zeros included: "0001" gives 4 and "01" gives 2.
  counter->Length = static_cast<int>(start.size());
  return counter;
}

}  // namespace

TVar* MakeCounterLabel(voraDocument& document) {
  document.SetDocPath(QDir(ScratchFolder()).filePath(QStringLiteral("counters.lbl")));
  TLabel& label = *document.GetLabel();
  TVar* serial = AddKeptCounter(label, "Serial", "0001");
  AddKeptCounter(label, "Batch", "01");
  TVar* day = label.GetVariables().CreatePrompted("Day");
  day->bRollOver = day->DataChange = true;
  day->DateRolloverType = 8;
  return serial;
}

}  // namespace fuzz
