// The interactive print commands of the print client: File Print and Print Preview over the
// outside quick-print dialog, and what they do to the client's child windows.

#include "printing/voraClient.h"

#include "core/HelpUtilities.h"
#include "core/ProgramMode.h"
#include "core/ProperChild.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "functions/TOperator.h"
#include "label/LabelStockLink.h"
#include "label/TLabel.h"
#include "label/TZoomState.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"
#include "printing/LabelSides.h"
#include "printing/PrintTimesLog.h"
#include "printing/TSimulateStep.h"
#include "printing/voraPrintView.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QPointer>
#include <QScopeGuard>

#include <algorithm>

namespace {

// The increment types that count.
constexpr int kCountsUp = 1, kCountsDown = 2;

int CountLookups(const TLabel& label) {
  const TOperators& ops = const_cast<TLabel&>(label).GetOperators();
  return static_cast<int>(std::count_if(ops.begin(), ops.end(), std::mem_fn(&TOperator::IsLookup)));
}

// Copies a job the way jobs are kept: through their stored text form.
void CopyJob(TProdInfo& to, const TProdInfo& from) { to.SetProdInfoData(from.GetProdInfoDataForStore()); }

// The job values a print or a preview changes, taken back from the job as it was confirmed.
void RestoreRunValues(TProdInfo& job, const TProdInfo& saved, bool withSimulateAction) {
  job.ProdKind = saved.ProdKind;
  job.bUnlimited = saved.bUnlimited;
  job.Quantity = saved.Quantity;
  job.PrintedCount = saved.PrintedCount;
  job.CurrentPage = saved.CurrentPage;
  job.PageStartCount = saved.PageStartCount;
  job.SkipLabels = saved.SkipLabels;
  job.PrintToFile = saved.PrintToFile;
  if (withSimulateAction)
    job.SimulateAction = saved.SimulateAction;
  job.bPurePrint = saved.bPurePrint;
  job.RunFlags = saved.RunFlags;
}

// The variables the dialog prompts for: prompted, used on the label (a variable that gives the
// print quantity counts as used while the list is made), not held, not of default type 2.
void CollectPromptVariables(TLabel& label, TVars& prompted) {
  label.SetQuickPrintFlag(true);
  for (TVar* var : label.GetVariables())
    if (var->InputType == InputPrompted && var->IsUsed(false) && !var->HoldValue() && var->Get_DefType() != 2)
      prompted.Add(var);
  label.SetQuickPrintFlag(false);
}

// After a print the dialog offers each counter at the value the next job starts from: the print
// stepped it on from its last printed value (or put it back when nothing was printed).
void OfferNextStartValues(const TVars& prompted) {
  for (TVar* var : prompted)
    if (var->IncrementType == kCountsUp || var->IncrementType == kCountsDown)
      var->DefaultValue = var->CurrentValue;
}

// A job from the dialog stores its quantity as the label's default: in pages when it was entered so.
void KeepDefaultQuantity(TLabel& label, const TProdInfo& job) {
  if (job.ProdKind != TProdInfo::kFixedQuantity)
    return;
  TLabelSettings& settings = label.GetSettings();
  settings.bPrnPages = job.PagesSet;
  const int perPage = label.GetLabelsAcross() * label.GetLabelsDown();
  label.SetDefaultQuantity(job.PagesSet ? job.Quantity / perPage : job.Quantity);
}

void TakePrintType(voraPrintView& view, TLabel& label, const TProdInfo& job) {
  const QByteArray slot = job.GetPrintSlot();
  label.SetCurrentPrintType(job.CurrentPrintType);
  label.SetCurrentPrintSlot(slot);
  label.SetCurrentStoreVariant(label.PrintSlotToPrintVariant(slot));
  if (!job.bSavePrintMode)
    return;
  label.SetPrintType(job.CurrentPrintType);
  label.SetPrintSlot(slot);
  label.SetDirty();
  view.ShowModified();
}

} // namespace

void voraClient::CmFilePrint() {
  if (startPrinterCommand(static_cast<int>(kHelpFilePrint)))
    CallQuickPrint(kQuickPrint);
}

void voraClient::CmFilePrintPreview() {
  if (!HelpInsteadOfCommand(0, static_cast<int>(kHelpFilePrintPreview)))
    CallQuickPrint(kQuickPreview);
}

void voraClient::InvalidateChildView(voraChildView& child) { child.Repaint(); }

void voraClient::UpdateChildView(voraChildView& child) { child.RepaintNow(); }

void voraClient::RefreshChildValues(voraChildView& child) {
  if (voraPrintView* view = child.AsDesignView(); view && view->PrintedLabel())
    view->PrintedLabel()->UpdateUnknownValues(nullptr, true, true);
}

void voraClient::RefreshChildStock(voraChildView& child) {
  if (voraPrintView* view = child.AsDesignView(); view && view->PrintedLabel())
    view->PrintedLabel()->GetStockLink().UpdateLabelSettingsFromStock();
}

void voraClient::CallQuickPrint(int mode) {
  voraPrintView* const view = Views ? Views->ActiveDesignView() : nullptr;
  TLabel* const label = view ? view->PrintedLabel() : nullptr;
  if (!label)
    return;
  const TZoomState zoom = label->GetZoomState();
  TakeFrontSideSettings(label->GetSettings());
  const TLSize size(label->GetSettings().LabelSizeX, label->GetSettings().LabelSizeY);
  const auto sizeKept = [&] {
    return label->GetSettings().LabelSizeX == size.cx && label->GetSettings().LabelSizeY == size.cy;
  };

  TProdInfo job;
  bool restored = false;
  if (label->GetLastJob() && label->GetPreparedJob()) {
    label->PrepareProdInfo(job);
    if (label->CompareProdInfo(job, *label->GetPreparedJob())) {
      CopyJob(job, *label->GetLastJob());
    } else {
      CopyJob(*label->GetPreparedJob(), job);
      label->SetQuickPrintDataCount(CountLookups(*label));
    }
    restored = true;
  }
  RestoreOverloadedInputs(*label);
  label->GetSupervisor().SetupVariableLevels(*label);
  TVars prompted(label);
  CollectPromptVariables(*label, prompted);
  job.RunFlags |= kRunFlagFromDialog;

  // However the loop ends (closed, accepted, a store answer, a recall label), the label is put back.
  const auto closing = qScopeGuard([&] {
    for (TVar* var : label->GetVariables())
      if (var->InputType == InputResolvedAtStart)
        var->InputType = var->StartInputType;
    prompted.FlushList();
    TakeSideSettings(label->GetSettings());
    if (sizeKept())
      label->RestoreZoomState(zoom);
    if (DeskTop.nVariableViewMode == 0)
      for (TOperator* op : label->GetOperators())
        if (op->IsLookup())
          op->Close();
    label->SetDataViewFlag(false);
    label->UpdateUnknownValues(nullptr, true, true);
    Views->ForEachChildView(&voraClient::InvalidateChildView);
    label->SetPreviewFlag(false);
    if (!bRealAutomation)
      view->FocusView();
  });

  int result = kQuickPrint;
  while (result >= 1) {
    ExtVoraError.Done();
    for (TVar* var : label->GetVariables())
      var->ClearProductionValues();
    const QPointer<QObject> child = GetProperChild();
    if (!restored) {
      job.UseCurrProdInfo = false;
      label->PrepareProdInfo(job);
      CopyJob(label->MakePreparedJob(), job);
      label->SetQuickPrintDataCount(CountLookups(*label));
      restored = true;
    } else if (label->GetLastJob() && job.UseCurrProdInfo) {
      CopyJob(job, *label->GetLastJob());
    }
    QString jobText = job.GetProdInfoData();
    result = label->InitializePromptVariables(prompted, mode, &jobText, false);
    SetProperChild(child);
    if (result < 1)
      break;
    if (sizeKept())
      label->RestoreZoomState(zoom);
    job.SetProdInfoData(jobText.toUtf8());
    KeepDefaultQuantity(*label, job);
    TakePrintType(*view, *label, job);
    job.UseCurrProdInfo = true;
    CopyJob(label->MakeLastJob(), job);
    if (result == kQuickAccept)
      break;
    if (result == kQuickPreview) {
      label->SetPreviewFlag(true);
      mode = kQuickPreview;
    } else if (result == kQuickPrint) {
      NotePrintTime("Begin Print");
      mode = kQuickPrint;
    }
    label->GetSupervisor().SetupHWIncrement(*label, false, false);
    label->GetStockLink().SetStockPrinted(0);
    bool fromPreview = false;
    const TProdInfo saved = job;
    // Store and recall are not available for labels.
    if (result == kQuickStore)
      return;
    if (result == kQuickPreview) {
      RestoreRunValues(job, saved, false);
      job.SimulateAction = 0;
      try {
        Simulate(view, label, job, PrintSimulationStep, true, false);
      } catch (const TXOwl&) {
        // A stopped preview ends like one that returned.
      }
      if (job.SimulateAction == TSimulateStep::kActionInit)
        continue;
      if (job.SimulateAction == TSimulateStep::kActionPrint) {
        result = kQuickPrint;
        fromPreview = true;
      }
    }
    if (result == kQuickPrint) {
      if (label->GetCurrentPrintType() == TLabel::kStorePrintType)
        return;
      printLabelSets(*view, *label, job, saved, fromPreview);
      OfferNextStartValues(prompted);
    }
    job.PrintedCount = 0;
    job.PageStartCount = 0;
    job.CurrentPage = -1;
    if (result == kQuickPrint)
      label->GetStockLink().BookPrintedOnStock(view->GetHandle());
    label->RecheckElements();
    view->Repaint();
    view->RepaintNow();
  }
}

void voraClient::printLabelSets(voraPrintView& view, TLabel& label, TProdInfo& job, const TProdInfo& saved,
                                bool fromPreview) {
  const int sets = job.NumberOfLabelSets;
  try {
    for (int set = 1; set <= sets; ++set) {
      RestoreRunValues(job, saved, !fromPreview);
      job.LabelSetMode = labelSetMode(sets, set);
      job.CurrentLabelSet = set;
      Print(&view, &label, job, PrintInteractive, nullptr, kNoExport);
    }
  } catch (const TXOwl&) {
    // The print reported its failure; the dialog opens again.
  }
  label.SetPrintMode(0);
  job.LabelSetMode = TProdInfo::kSingleLabelSet;
  if (fromPreview)
    job.SimulateAction = saved.SimulateAction;
}
