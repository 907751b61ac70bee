// The preview run: a print job shown page by page on the design view instead of printed.
#include "printing/voraClient.h"

#include "label/TLabel.h"
#include "platform/TXOwl.h"
#include "printing/LabelSides.h"
#include "printer/TVoraPrinter.h"
#include "printing/TProduction.h"
#include "printing/TSimulateStep.h"
#include "printing/voraPrintView.h"

#include <QScopeGuard>

#include <vector>

namespace {

// What a shown page needs to be shown again: the engine keeps its variable values and position
// statuses under the same index.
struct PreviewPage {
  int last = 0;
  int before = 0;
  int form = 1;
  int side = 0;
  int stackPos = 0;
  // Holds nOnPage, so a cut last page is shown again with its reduced count, not with the engine's
  // full labels per page.
  int perPage = 0;
  int positionsPlaced = 0;
  int positionsTotal = 0;
};

int PrepareNextPage(TProduction& engine, bool first) {
  // A thrown TXOwl becomes a return code here, so startPages and Run need no handler of their own
  // and judge it like the engine's other results.
  try {
    return engine.PrepareNextPage(first);
  } catch (const TXOwl&) {
    return TProduction::kUpdateFailed;
  }
}

// Walks the engine through a job page by page, then form by form and side by side, with a step
// dialog for each side. Counters and history start empty and are not reset, so one object serves
// one run.
class PreviewRun {
public:
  PreviewRun(voraPrintView* view, TLabel& label, TProdInfo& job, TPrintType type, bool fromDialog, bool collect,
             TProduction& engine)
      : View(view), Label(label), S(label.GetSettings()), Job(job), Type(type), bFromDialog(fromDialog),
        bCollect(collect), Engine(engine), Place(view ? view->ScreenRect() : TRect()) {}

  // Runs the pages; true when it stopped before the end of the data.
  bool Run();

private:
  void startPages();
  // Shows one page (all its forms and sides); false when the run stopped.
  bool showPage();
  bool showForm(int form);
  // Counts the page's data labels; the number the page shows.
  int countLabels(int form);
  bool showSide(int shownNumber, int form);
  bool runDialogs();
  void takePage(const PreviewPage& page);
  bool endOfRun() const;
  void repaint();

  voraPrintView* View;
  TLabel& Label;
  TLabelSettings& S;
  TProdInfo& Job;
  TPrintType Type;
  bool bFromDialog;
  bool bCollect;
  TProduction& Engine;

  std::vector<PreviewPage> History;
  // Counts label positions, less the skipped ones, and decides the end of the run; nLast counts
  // data labels and gives the numbers shown.
  int nShown = 0;
  int nOnPage = 0;
  int nLast = 0;
  int nBefore = 0;
  int nLastBefore = -1;
  // before at the start of the page, and the number before the labels the form shows.
  int nPageBefore = 0;
  int nShownBefore = 0;
  bool bDelay = false;
  // The step dialogs' place: the view's window at first (the dialog takes its bottom-right corner),
  // then where the last one was left.
  TRect Place;
  bool bStop = false;
  // Keeps a negative result of PrepareNextPage and otherwise stays 0. Run reads it to tell an
  // empty end of the data from other stops.
  int nLastPrepared = 0;
};

bool PreviewRun::Run() {
  startPages();
  while (!bStop && Label.GetPrinter().GetError() >= 0) {
    if (!showPage())
      break;
    if (View)
      View->ResetState();
    if (endOfRun())
      break;
    const int prepared = PrepareNextPage(Engine, false);
    if (prepared < 0) {
      nLastPrepared = prepared;
      bStop = true;
    } else if (prepared > 0) {
      // A positive result fixes the quantity from here on, counted on top of what was shown: with
      // 16 shown and 5 prepared the job becomes 21 and endOfRun can end it.
      Job.ProdKind = TProdInfo::kFixedQuantity;
      Job.Quantity = nShown + prepared;
      Engine.SetPositionsTotal(Job.Quantity);
    }
  }
  return bStop && nLastPrepared != TProduction::kRunEndedEmpty;
}

void PreviewRun::startPages() {
  const int prepared = PrepareNextPage(Engine, true);
  if (prepared < 0) {
    nLastPrepared = prepared;
    // A failed first page also marks the printer, and bStop keeps Run from entering its loop.
    Label.GetPrinter().SetError(prepared);
    bStop = true;
  } else if (prepared > 0) {
    Job.ProdKind = TProdInfo::kFixedQuantity;
    Job.Quantity = prepared;
    Engine.SetPositionsTotal(prepared);
  }
}

bool PreviewRun::showPage() {
  const int perPage = Engine.GetLabelsPerPage();
  nShown += perPage - Job.SkipLabels;
  nOnPage = perPage;
  // The last page of a fixed quantity is cut to the positions that exist: with 8 per page, 16
  // shown before and a total of 21, nShown goes to 24, nOnPage drops to 5 and nShown settles at
  // 21.
  if (Job.ProdKind == TProdInfo::kFixedQuantity && Job.Quantity < nShown && nShown > Engine.GetPositionsTotal()) {
    nOnPage -= nShown - Engine.GetPositionsTotal();
    nShown = Engine.GetPositionsTotal();
  }
  if (View) {
    View->SetNPerPage(nOnPage);
    View->SetState(voraPrintView::kPreview);
  }
  nLastBefore = -1;
  nPageBefore = nBefore;
  // A header or tail label is walked as a single form. The part count is changed in the label's
  // own settings, so it has to be put back after the loop, as does the side, also when the user
  // stopped.
  const int forms = S.nLabelParts;
  if (S.bHeaderLabel || S.bTailLabel)
    S.nLabelParts = 1;
  const int side = S.CurrentSide;
  TakeFrontSideSettings(S);
  for (int form = 1; form <= S.nLabelParts && !bStop; ++form)
    bStop = !showForm(form);
  S.CurrentSide = side;
  if (side == 0)
    S.RestoreSettings();
  S.nLabelParts = forms;
  return !bStop;
}

bool PreviewRun::showForm(int form) {
  Label.SetCurrentPage(form);
  S.CurrentSide = 0;
  S.RestoreSettings();
  TakeSideSettings(S);
  repaint();
  const int shownNumber = countLabels(form);
  const int sides = S.bDoubleSided ? 2 : 1;
  for (int side = 0; side < sides; ++side) {
    if (!showSide(shownNumber, form))
      return false;
    S.CurrentSide = S.CurrentSide + 1;
    if (S.bDoubleSided)
      TakeSideSettings(S);
    if (side + 1 < sides)
      repaint();
  }
  S.CurrentSide = 0;
  // The next form or page counts on from here. countLabels relies on nBefore and nLastBefore being
  // set after the sides are shown.
  nBefore = nLast;
  nLastBefore = shownNumber;
  return true;
}

int PreviewRun::countLabels(int form) {
  for (int position = 0; position < nOnPage; ++position)
    if (Engine.GetStatusOfLabelOnPage(position) == TProduction::kDataLabel)
      ++nLast;
  // A page holding just a header label has no data label to count, so it shows the number of the
  // label that follows.
  int shownNumber = nOnPage == 1 && Engine.GetStatusOfLabelOnPage(0) == TProduction::kHeaderLabel ? nLast + 1 : nLast;
  nShownBefore = nBefore;
  // The second form shows the labels of the first again, under the first form's numbers.
  if (form == 2 && S.nLabelParts == 2 && !S.bHeaderLabel && !S.bTailLabel) {
    // Undoes the count just made for the second form. With 8 labels before the page and 4 on it,
    // the first form ends at 12; the second counts to 16, is set back to 12, and shows 8 as the
    // number before.
    shownNumber = nLastBefore;
    nLast = nBefore;
    nShownBefore = nPageBefore;
  }
  return shownNumber;
}

bool PreviewRun::showSide(int shownNumber, int form) {
  // A collecting run passes through the pages without dialogs, history or stored values.
  if (bCollect)
    return true;
  // Each history entry needs exactly one store of variable values and one of statuses, or the
  // indexes used by runDialogs no longer match.
  History.push_back({shownNumber, nShownBefore, form, S.CurrentSide, Engine.GetStackPos(), nOnPage,
                     Engine.GetPositionsPlaced(), Engine.GetPositionsTotal()});
  Engine.StorePageVarValues();
  Engine.StoreLabelStatusValues();
  return runDialogs();
}

bool PreviewRun::runDialogs() {
  ISimulateDialog* dialog = GetSimulateDialog();
  // Steps back from the newest entry. With three entries, Previous shows index 1, Next returns to
  // index 2, and another Next leaves for a new side. Previous on the oldest entry shows it again.
  int offset = 0;
  while (true) {
    const int index = static_cast<int>(History.size()) - 1 - offset;
    const PreviewPage& page = History[index];
    const TSimulateStep step{&Label, page.last, page.before, page.perPage, bFromDialog, &Job, &Engine, Type};
    // Reset before each dialog, since CallQuickPrint reads the action after the preview to choose
    // between reopening its dialog and printing.
    Job.SimulateAction = TSimulateStep::kActionOpen;
    const int result = dialog ? dialog->Execute(View ? View->GetHandle() : 0, step, bDelay, Place)
                              : TSimulateStep::kCancel;
    if (result == TSimulateStep::kPrevious && index > 0)
      ++offset;
    else if (result == TSimulateStep::kNext && offset > 0)
      --offset;
    else if (result == TSimulateStep::kNext)
      return true;
    else if (result != TSimulateStep::kPrevious)
      return false;
    // Runs also on the way forward, so by the time Next is accepted at offset 0 the label and
    // engine are back at the newest page and can go on from there.
    takePage(History[History.size() - 1 - offset]);
    Engine.FetchPageVarValues(static_cast<int>(History.size()) - 1 - offset);
    Engine.FetchLabelStatusValues(static_cast<int>(History.size()) - 1 - offset);
    repaint();
  }
}

void PreviewRun::takePage(const PreviewPage& page) {
  Label.SetCurrentPage(page.form);
  S.CurrentSide = page.side;
  S.RestoreSettings();
  TakeSideSettings(S);
  Engine.RestoreRunPosition(page.stackPos, page.positionsPlaced, page.positionsTotal);
  if (View)
    View->SetNPerPage(page.perPage);
}

bool PreviewRun::endOfRun() const {
  // Holds for fixed quantities; other jobs run until PrepareNextPage returns a negative result or
  // the user stops.
  return Job.ProdKind == TProdInfo::kFixedQuantity && Job.Quantity <= nShown && Job.Quantity <= Engine.GetLabelsDone() &&
         nShown >= Engine.GetPositionsTotal();
}

void PreviewRun::repaint() {
  if (View && !bCollect)
    View->RepaintNow();
}

}  // namespace

void voraClient::Simulate(voraPrintView* view, TLabel* label, TProdInfo& job, TPrintType type, bool fromDialog,
                          bool collect) {
  if (!label)
    return;
  TProduction::BindToPrinterOnce(*label);
  TVoraPrinter& printer = label->GetPrinter();
  TProduction engine(*label, type, job, label->GetLabelsAcross() * label->GetLabelsDown(),
                     view ? view->GetHandle() : 0);
  const int form = label->GetCurrentPage();
  // The view points at a local engine, so each way out must take the pointer back before the
  // engine is destroyed.
  if (view)
    view->SetProduction(&engine);
  // Clears an earlier error, so that the check after BeginPrinting sees what this run caused.
  printer.ClearError();
  engine.BeginPrinting();
  if (printer.GetError() < 0) {
    if (view)
      view->SetProduction(nullptr);
    printer.ClearError();
    label->SetDataViewFlag(false);
    label->UpdateUnknownValues(nullptr, true, true);
    if (view && !collect)
      view->RepaintNow();
    return;
  }
  bool stopped = false;
  {
    // The closing steps run however the pages end.
    const auto close = qScopeGuard([&] {
      engine.ClearPageVarValues();
      engine.ClearLabelStatusValues();
      engine.EndPrinting();
      label->SetCurrentPage(form);
      TLabelSettings& s = label->GetSettings();
      TakeFrontSideSettings(s);
      if (!collect && label->IsVariableLength())
        label->RecheckElements();
      printer.ClearError();
      if (view) {
        view->SetProduction(nullptr);
        view->SetState(label->GetSelectedObjects().empty() ? voraPrintView::kNoSelection
                                                           : voraPrintView::kObjectsSelected);
        if (!collect)
          view->RepaintNow();
      }
      label->ShowForm();
    });
    // The engine is declared outside this block, so it still exists when the guard runs, even if a
    // page throws.
    stopped = PreviewRun(view, *label, job, type, fromDialog, collect, engine).Run();
  }
  // Thrown after the closing steps, so the caller finds label and view restored. A collecting run
  // ends without telling its caller that it stopped.
  if (stopped && !collect)
    throw TXOwl(kPrintAborted, QString());
}
