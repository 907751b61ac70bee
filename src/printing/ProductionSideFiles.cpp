// The files a print run leaves beside its label: the dynamic values (through the label's .dvv
// writer) and the auto-preview records of what the run printed.
#include "printing/TProduction.h"

#include "core/ControlCharNotation.h"
#include "label/TLabel.h"
#include "platform/StopSignals.h"
#include "printer/TVoraPrinter.h"
#include "printing/TAutoPreviewData.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

namespace {
// The label's print mode that stores it in the printer: such a run keeps no dynamic values.
constexpr int kSideStorePrintMode = 1;

// A prompted variable, or a prompted value list, that offers its last value again.
TPromptVar* SideDynamicPrompt(TVar* var) {
  auto* prompt = dynamic_cast<TPromptVar*>(var);
  return prompt && var->IsPrompted() && prompt->DefaultType != TPromptVar::kNoDefault && prompt->bDynamicValue ? prompt : nullptr;
}
}  // namespace

bool TProduction::keepsDynamicValues() const {
  return !isSimulation() && Label.GetPrintMode() != kSideStorePrintMode;
}

int TProduction::holdDynamicValues() {
  if (!keepsDynamicValues() || Label.HoldDynamicValues())
    return 0;
  // A stop asked for while the run waited for the label: the printer says that it stopped.
  if (!StopSignals::Requested())
    report(kLabelPrintingElsewhere, Label.GetDocPath().toUtf8().constData());
  return kLabelPrintingElsewhere;
}

void TProduction::releaseDynamicValues() {
  if (Job.CurrentLabelSet >= Job.NumberOfLabelSets || hasJobFailed())
    Label.ReleaseDynamicValues();
}

int TProduction::SaveDynamicVariables() {
  if (!keepsDynamicValues() || hasJobFailed())
    return 0;
  for (TVar* var : Label.GetVariables()) {
    if (TPromptVar* prompt = var->InputType != InputOverloaded ? SideDynamicPrompt(var) : nullptr)
      prompt->DefaultValue = prompt->CurrentValue;
  }
  if (Job.CurrentLabelSet == Job.NumberOfLabelSets)
    SaveDynamicVariablesToFile();
  return 0;
}

void TProduction::SaveDynamicVariablesToFile() {
  if (!keepsDynamicValues())
    return;
  for (TVar* var : Label.GetVariables()) {
    TPromptVar* prompt = SideDynamicPrompt(var);
    if (!prompt || !prompt->HasPageSlot(nPerPage))
      continue;
    // The state after the last label printed.
    prompt->GetValue(nPerPage);
    prompt->DefaultValue = prompt->CurrentValue;
    prompt->DynamicCount = prompt->CurrentCount;
  }
  Label.SaveDynamicValues();
  Label.UpdateUnknownValues(nullptr, true, true);
}

void TProduction::StoreAutoPreviewData(int labels) {
  if (!AutoPreview)
    return;
  const QString path = Label.GetDocPath();
  QString data;
  for (TVar* var : Label.GetVariables()) {
    if (!isUsedInRun(*var))
      continue;
    data += TVoraContents(var->LongName).GetWide() + QLatin1Char('=') +
            DecodeContents(var->CurrentValue, true, false).GetWide() + QStringLiteral("\r\n");
  }
  AutoPreview->AppendNewLabelJob(path.isEmpty() ? QByteArray("NoName") : path.toUtf8(),
                                 Label.GetPrinter().GetSetup().GetDeviceName().toUtf8(), data, labels);
}
