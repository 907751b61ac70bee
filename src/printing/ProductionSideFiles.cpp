// The files a print run leaves beside its label: the dynamic values (through the label's .dvv
// writer) and the auto-preview records of what the run printed.
#include "printing/TProduction.h"

#include "core/ControlCharNotation.h"
#include "core/DeskTopSettings.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "platform/StopSignals.h"
#include "printer/TVoraPrinter.h"
#include "printing/TAutoPreviewData.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <QFileInfo>

namespace {
// The label's print mode that stores it in the printer: such a run keeps no dynamic values.
constexpr int kSideStorePrintMode = 1;

// A prompted variable, or a prompted value list, that offers its last value again.
TPromptVar* SideDynamicPrompt(TVar* var) {
  auto* prompt = dynamic_cast<TPromptVar*>(var);
  return prompt && var->IsPrompted() && prompt->DefaultType != TPromptVar::kNoDefault && prompt->bDynamicValue ? prompt : nullptr;
}

// Such a variable that counts.
TPromptVar* SideDynamicCounter(TVar* var) {
  TPromptVar* prompt = SideDynamicPrompt(var);
  return prompt && (var->IncrementType == 1 || var->IncrementType == 2) ? prompt : nullptr;
}
}  // namespace

bool TProduction::keepsDynamicValues() const {
  return !isSimulation() && Label.GetPrintMode() != kSideStorePrintMode;
}

int TProduction::holdDynamicValues() {
  if (!keepsDynamicValues())
    return 0;
  // The operator may have set the wait since the program started: it is read when a print must wait.
  const auto readWait = [] {
    DeskTopSettings::ReadAgain(DeskTop, &TDeskTop::nCounterLockWait);
    return DeskTop.nCounterLockWait;
  };
  QString reason;
  const TLabel::DynamicHold hold = Label.HoldDynamicValues(readWait, &reason, PrintType == PrintInteractive);
  if (hold == TLabel::DynamicHold::Held)
    return 0;
  if (hold == TLabel::DynamicHold::Stopped) {
    // The user stopped waiting: the print ends as cancelled, with nothing to report.
    Label.GetPrinter().SetError(TVoraBasePrinter::SP_USERABORT);
    return kLabelPrintingElsewhere;
  }
  if (hold == TLabel::DynamicHold::HeldElsewhere) {
    report(StopSignals::Requested() ? kStoppedWaitingForCounters : kLabelPrintingElsewhere,
           QStringLiteral("%1 (%2)").arg(Label.GetDocPath(), reason));
    return kLabelPrintingElsewhere;
  }
  reportUnkept(reason);
  return kCountersCannotBeKept;
}

void TProduction::reportUnkept(const QString& reason) const {
  const QString folder = QFileInfo(Label.GetDvvPath()).absolutePath();
  report(kCountersCannotBeKept,
         QStringLiteral("%1 (folder %2, %3)").arg(Label.GetDocPath(), folder, reason));
}

void TProduction::releaseDynamicValues() {
  if (Job.CurrentLabelSet < Job.NumberOfLabelSets && !hasJobFailed())
    return;
  // Where the counters stopped, and the labels beyond that the positions written ahead cover, for
  // the next print of a job that keeps the hold.
  const bool covered = bReserved && !hasJobFailed();
  Label.NoteJobStop(counterStates([](const TPromptVar& counter) { return std::pair(counter.DefaultValue, counter.DynamicCount); }),
                    covered ? nReservedThrough - nDone : -1);
  Label.ReleaseDynamicValues();
}

QByteArray TProduction::counterStates(const std::function<std::pair<TVoraContents, int>(const TPromptVar&)>& state) const {
  QByteArray states = "copies " + QByteArray::number(Job.GetCopies()) + '\n';
  for (TVar* var : Label.GetVariables()) {
    const TPromptVar* counter = SideDynamicCounter(var);
    if (!counter)
      continue;
    const auto [value, count] = state(*counter);
    states += var->LongName + '\t' + value.GetNarrow() + '\t' + value.GetWide().toUtf8() + '\t' +
              QByteArray::number(count) + '\n';
  }
  return states;
}

bool TProduction::goOnInJobsBlock() {
  if (bReserved)
    return false;
  // The state each counter's first label of the run starts from; none read: -1, which no count is.
  const int left = Label.ReservedLabelsLeft(counterStates([](const TPromptVar& counter) {
    TVoraContents first;
    if (!counter.HasPageSlot(0))
      return std::pair(first, -1);
    counter.GetValue(0, first);
    return std::pair(first, counter.PageCounts[0]);
  }));
  if (nDone > left)
    return false;
  bReserved = true;
  nReservedThrough = left;
  return true;
}

int TProduction::reserveDynamicValues() {
  if (!keepsDynamicValues() || (bReserved && nDone <= nReservedThrough) || goOnInJobsBlock())
    return 0;
  // Each counter as it will stand a block of labels after those placed so far.
  std::vector<std::unique_ptr<TPromptVar>> ahead;
  for (TVar* var : Label.GetVariables()) {
    TPromptVar* prompt = SideDynamicCounter(var);
    if (!prompt || !prompt->HasPageSlot(nPerPage))
      continue;
    auto& standIn = ahead.emplace_back(std::make_unique<TPromptVar>(*prompt));
    prompt->GetValue(nPerPage, standIn->CurrentValue);
    standIn->CurrentCount = prompt->PageCounts[static_cast<std::size_t>(nPerPage)];
    for (int label = 0; label < kReservedLabels; ++label)
      standIn->Increment(1, Job.GetCopies());
    standIn->DefaultValue = standIn->CurrentValue;
    standIn->DynamicCount = standIn->CurrentCount;
  }
  std::vector<const TPromptVar*> standIns;
  for (const auto& standIn : ahead)
    standIns.push_back(standIn.get());
  QString error;
  if (!Label.ReserveDynamicValues(standIns, &error)) {
    reportUnkept(error);
    failPrinter();
    return kInitFailed;
  }
  bReserved = true;
  nReservedThrough = nDone + kReservedLabels;
  return 0;
}

int TProduction::SaveDynamicVariables() {
  if (!keepsDynamicValues())
    return 0;
  // A job that failed printed nothing: the values written ahead for it are taken back.
  if (hasJobFailed()) {
    Label.TakeBackDynamicValues();
    return 0;
  }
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
  // The labels printed: where the file cannot take their last values, it keeps those written ahead
  // of them, and the next run leaves a gap. The print's caller tells the operator.
  if (QString error; !Label.WriteDynamicValues(&error)) {
    WriteLog(".%s cannot be written: %s\r\n", Label.GetDvvPath().toUtf8().constData(), error.toUtf8().constData());
    Job.CountersNotWritten = QStringLiteral("%1 (%2)").arg(Label.GetDvvPath(), error);
  }
  if (!Job.ValuesShownAfterRun)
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
