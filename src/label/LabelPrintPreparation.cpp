// What the print path asks the label before a job starts: print type, slot and store variant,
// why the label cannot be stored in the printer, the job record's label-dependent flags, and the
// quick-print dialog that edits the job text and the prompted values.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/Globals.h"
#include "core/HelpUtilities.h"
#include "core/PerUseProxies.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TextQuoting.h"
#include "functions/TSeekOperator.h"
#include "core/OutsideServerSettings.h"
#include "core/TProdInfo.h"
#include "platform/AutoError.h"
#include "platform/TDocument.h"
#include "printer/TSVisor.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {
// Reasons a label cannot be stored in the printer.
constexpr int kReasonHeaderOrTail = 9238;
// These numbers are resource IDs, which StoreRcallErrorParameters turns into text.
constexpr int kReasonSeveralLabels = 9239;
constexpr int kReasonMultiband = 9240;
constexpr int kReasonVariableSize = 9241;
constexpr int kReasonAnchoring = 9242;
// Job flags the label decides.
constexpr int kLookupPerLabel = 0x01;
// Set only together with kLookupPerLabel, so such a lookup gives 0x03.
constexpr int kLookupSelectsRecords = 0x02;
// Takes the place of the two flags above: a collecting lookup sets neither of them.
constexpr int kLookupCollects = 0x04;
constexpr int kQuantityPrompted = 0x08;
constexpr int kQuantityFromDatabase = 0x10;
constexpr int kDatabaseQuantityVariable = 0x20;
// Not set by PrepareProdInfo but by defaultJobText, for the job text the dialog starts with.
constexpr int kExportJob = 0x80;
constexpr int kSelectedRecords = 2;
constexpr int kLifetimeUnused = -2;
constexpr int kPromptForQuantity = 2;
constexpr int kDialogConfirmed = 1;

}  // namespace

// The index counts all export variants, not just those for store and recall, and can be given back
// to PrintVariantToPrintSlot. The name must match exactly, case included; the first match wins.
int LabelPrintPreparation::PrintSlotToPrintVariant(const QByteArray& name) const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  for (int i = 0; i < d.Supervisor->GetExportVariantCount(); ++i)
    if (d.Supervisor->IsStoreRecallVariant(i) && d.Supervisor->GetExportVariantName(i) == name)
      return i;
  return -1;
}

QByteArray LabelPrintPreparation::PrintVariantToPrintSlot(int variant) const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  return d.Supervisor->IsStoreRecallVariant(variant) ? d.Supervisor->GetExportVariantName(variant) : QByteArray();
}

// Adds each reason that applies to the end of the text, which is not emptied first. The checks are
// independent, so one label can name several reasons.
void LabelPrintPreparation::StoreRcallErrorParameters(QString& text) const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  // The lambda keeps its own first flag between calls, so commas stand between reasons only: a
  // multiband label of variable size gives two texts with one comma, and nothing is put between
  // the caller's text and the first reason.
  auto append = [&text, first = true](int id) mutable {
    if (!first)
      text += QStringLiteral(", ");
    first = false;
    text += ResourceText(id);
  };
  if (d.Settings.bHeaderLabel || d.Settings.bTailLabel)
    append(kReasonHeaderOrTail);
  // A web of 1 by 1 is a single label; a second one across or down is enough for this reason.
  if (d.Settings.WebX > 1 || d.Settings.WebY > 1)
    append(kReasonSeveralLabels);
  if (d.Settings.bMultiband)
    append(kReasonMultiband);
  if (d.Settings.bVariableLabelSize)
    append(kReasonVariableSize);
  if (d.q().IsAdvancedAnchoringUsed())
    append(kReasonAnchoring);
}

void LabelPrintPreparation::FillStoreVariableList(TVars& list) const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  for (TVar* var : d.Variables)
    if (var->IsStoreVar(d.q()))
      list.Add(var);
}

// Picks the variables whose values are still to be asked for at recall and that reach the printer,
// through a printer element or an exported operator.
void LabelPrintPreparation::FillRecallVariableList(TVars& list) const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  for (TVar* var : d.Variables) {
    if (var->InputType == InputDatabaseField || var->InputType == InputFunctionOutput ||
        var->InputType == InputRichText || !var->IsUsed(false) || var->HoldValue())
      continue;
    // InitializePromptVariables turns confirmed prompts into InputResolvedAtStart and keeps the
    // old kind in StartInputType. Without the second test these variables would drop out of the
    // list after the first dialog.
    const bool prompted = var->InputType == InputPrompted ||
                          (var->InputType == InputResolvedAtStart && var->StartInputType == InputPrompted);
    const auto* prompt = dynamic_cast<const TPromptVar*>(var);
    // A prompted variable that is no TPromptVar has no DefaultType to look at and counts as one
    // that asks.
    if (prompted && (!prompt || prompt->DefaultType != TPromptVar::kFixedDefault) &&
        (var->IsConnectedToPrinterElements(d.q()) || var->IsInputIntoExportedOperator(d.q())))
      list.Add(var);
  }
}

// Runs the dialog in an outside automation server and returns its result; 0 also stands for a
// server that could not be bound and for a missing document or variable list. bLocalActiveX is set
// while the server is in use and must be reset on each way out.
int LabelPrintPreparation::InitializePromptVariables(TVars& prompted, int storeRecall, QString* jobText, bool exporting) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  const QString server = QStringLiteral("VUtilities5.QuickPrintDialog");
  TIQuickPrintDialogProxy proxy;
  d.bLocalActiveX = true;
  int result = 0;
  try {
    proxy.Bind(server);
  } catch (const AutoError& error) {
    WriteLog(".....Bind error for %s: %s\r\n", qPrintable(server), error.what());
    d.bLocalActiveX = false;
    return 0;
  }
  try {
    proxy.Init(OutsideServerSettings::kProduct, CurrentLanguageId(), HtmlHelpFileName);
    const AutoObjectPtr document = d.Document ? d.Document->GetUnknown() : nullptr;
    const AutoObjectPtr variables = prompted.GetUnknown();
    if (document && variables) {
      TVars storeList(&d.q());
      TVars recallList(&d.q());
      AutoObjectPtr storeObject;
      AutoObjectPtr recallObject;
      // The two lists are filled and handed over only for a store or recall job on a printer that
      // supports it; otherwise their objects stay null and the clearing below is skipped.
      if (d.Supervisor->IsStoreRecallSupported() && storeRecall != 0) {
        FillStoreVariableList(storeList);
        FillRecallVariableList(recallList);
        storeObject = storeList.GetUnknown();
        recallObject = recallList.GetUnknown();
        if (storeObject)
          proxy.SetStoreVaiablesList(storeObject);
        if (recallObject)
          proxy.SetRecallVaiablesList(recallObject);
      }
      // A job text from the caller is used even when it is empty; the default is made only when no
      // text is passed.
      const QString job = jobText ? *jobText : d.defaultJobText(storeRecall, exporting);
      result = proxy.Execute(d.ParentWindow, job, document, variables, storeRecall);
      // Results 1 and 2 both count as confirmed and fix the prompted values for the run. The job
      // text below is fetched for any result from 1 up.
      if (result == kDialogConfirmed || result == kDialogConfirmed + 1)
        for (TVar* var : prompted) {
          // The kind it had before the dialog is kept once; later calls leave it.
          if (var->InputType != InputResolvedAtStart)
            var->StartInputType = var->InputType;
          var->InputType = InputResolvedAtStart;
        }
      // The lists are locals of this block, so the dialog is told to let go of them before they
      // end.
      if (storeObject)
        proxy.ClearStoreVariablesList();
      if (recallObject)
        proxy.ClearRecallVariablesList();
      if (result >= kDialogConfirmed && jobText)
        proxy.GetDialogDataEx(*jobText);
    }
  } catch (const AutoError& error) {
    // The result is assigned only when Execute returns, so an error up to then gives 0.
    WriteLog(".....Quick print dialog failed: %s\r\n", error.what());
  }
  d.bLocalActiveX = false;
  proxy.Unbind();
  return result;
}

// The text is empty except for an export without store or recall; that one starts from a fresh job
// record with the export flag added.
QString TLabelPrivate::defaultJobText(int storeRecall, bool exporting) {
  if (storeRecall != 0 || !(DeskTop.bExportingToTerminal || DeskTop.bExportingToForm || exporting))
    return QString();
  TProdInfo job;
  job.SetupFlags |= kExportJob;
  return job.GetProdInfoData();
}

// Flags are only added, never taken away, so a record used again keeps those it came with. The
// first variable marked as quantity is the one looked at.
void LabelPrintPreparation::PrepareProdInfo(TProdInfo& job) const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  const auto quantity = std::find_if(d.Variables.begin(), d.Variables.end(), [](const TVar* v) { return v->Get_bVarQuantity(); });
  const TVar* q = quantity == d.Variables.end() ? nullptr : *quantity;
  const bool quantityPrompt = std::any_of(d.Variables.begin(), d.Variables.end(), [](const TVar* v) {
    const auto* prompt = dynamic_cast<const TPromptVar*>(v);
    return v->InputType == InputPrompted && prompt && prompt->PromptType == kPromptForQuantity;
  });
  const bool functionOnQuantity =
      std::any_of(d.Operators.begin(), d.Operators.end(), [](const TOperator* op) { return op->BasedOnQuantity; });
  // The quantity is asked for also when the operator types the quantity variable itself, whichever
  // prompt kind asks for it.
  const auto* quantityAsked = dynamic_cast<const TPromptVar*>(q);
  const bool quantityTyped = quantityAsked && q->InputType == InputPrompted && quantityAsked->DefaultType != TPromptVar::kFixedDefault;
  // Without a quantity variable the flag stays off, even when a prompt or an operator asks for a
  // quantity.
  if (q && (quantityPrompt || functionOnQuantity || quantityTyped))
    job.SetupFlags |= kQuantityPrompted;
  // Only the label's first lookup decides.
  const auto lookup = std::find_if(d.Operators.begin(), d.Operators.end(), std::mem_fn(&TOperator::IsLookup));
  if (lookup != d.Operators.end()) {
    const TOperator& op = **lookup;
    const auto* seek = dynamic_cast<const TSeekOperator*>(&op);
    // An unused lookup sets no flag, and neither does one that has the unused lifetime, is not
    // based on the quantity and does not collect.
    if (op.IsUsed(false) && (op.GetLifetime(1) != kLifetimeUnused || op.BasedOnQuantity || op.bCollect)) {
      if (op.bCollect)
        job.SetupFlags |= kLookupCollects;
      else
        job.SetupFlags |= kLookupPerLabel | (seek && seek->SeekType == kSelectedRecords ? kLookupSelectsRecords : 0);
    }
  }
  // A quantity from the database gives 0x10, and 0x30 when the variable is called "!Quantity" by
  // either name.
  if (q && q->InputType == InputDatabaseField) {
    job.SetupFlags |= kQuantityFromDatabase;
    if (q->Name == "!Quantity" || q->LongName == "!Quantity")
      job.SetupFlags |= kDatabaseQuantityVariable;
  }
  job.CurrentPrintType = d.q().GetCurrentPrintType();
  // The current slot reads as the chosen one while it is empty, so the record gets the slot in
  // effect.
  job.SetPrintSlot(d.q().GetCurrentPrintSlot());
}

// Two jobs match when flags and print type agree and the label still has as many lookups as when
// the quick-print data were kept: with 1 kept and 2 now, even equal records do not match. The
// slots are not compared.
bool LabelPrintPreparation::CompareProdInfo(TProdInfo a, TProdInfo b) const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  const auto lookups = std::count_if(d.Operators.begin(), d.Operators.end(), std::mem_fn(&TOperator::IsLookup));
  return a.SetupFlags == b.SetupFlags && a.CurrentPrintType == b.CurrentPrintType && lookups == d.q().GetQuickPrintDataCount();
}

bool LabelPrintPreparation::GetVariableListForCP(QString& list) const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  list.clear();
  for (const TVar* var : d.Variables) {
    if (var->bDisabled || var->InputType == InputRichText)
      continue;
    // Each entry is the name and the number of its input kind, as in "Name|3", put through
    // CommaText and followed by a comma, so a list that is not empty ends with one.
    TVoraContents entry(QString::fromLatin1(var->Name) + QLatin1Char('|') + QString::number(var->InputType));
    CommaText(entry);
    list += entry.GetWide() + QLatin1Char(',');
  }
  return true;
}

int LabelPrintPreparation::GetUsedVariableCount() const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  // Only IsUsed decides here; bDisabled and the input kind, by which GetVariableListForCP leaves
  // variables out, are not looked at.
  return static_cast<int>(std::count_if(d.Variables.begin(), d.Variables.end(), [](const TVar* v) { return v->IsUsed(false); }));
}
