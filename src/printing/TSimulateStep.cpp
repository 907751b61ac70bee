/*
 * Works out what the step dialog shows for one simulated page and keeps the pointer to the dialog
 * that shows it. DescribeSimulatePage takes the label numbers and the first-page mark from
 * DescribeLabels and the end mark from AtEnd. Both read the label's current side and page and the
 * engine's counters, so the call has to come while label and engine still stand on that page.
 */
#include "printing/TSimulateStep.h"

#include "label/TLabel.h"
#include "printing/TProduction.h"

#include <algorithm>
#include <tuple>

namespace {

// Borrowed and not deleted here, so an installed dialog has to outlive its use.
ISimulateDialog* InstalledDialog = nullptr;

// A page of one position shows the number of its label within its set: a header is 1, the data
// label follows it, a tail comes last; 255 marks an empty position.
int NumberWithinSet(const TSimulateStep& step, bool header) {
  switch (step.engine->GetStatusOfLabelOnPage(0)) {
  case TProduction::kDataLabel: return header ? 2 : 1;
  case TProduction::kHeaderLabel: return 1;
  case TProduction::kTailLabel: return header ? 3 : 2;
  default: return 255;
  }
}

// The labels of the page, and whether it is the run's first.
std::pair<QString, bool> DescribeLabels(const TSimulateStep& step) {
  const TLabelSettings& s = step.label->GetSettings();
  const int side = step.label->GetCurrentSide() + 1;
  const int last = step.last;
  if (step.perPage > 1) {
    // With before 4 and last 8 the page reads "5 - 8". If no new data label was placed, before 8
    // and last 8 would start at 9, so the start is pulled back to 8; with both at 0 the range
    // becomes "1 - 1".
    int first = step.before + 1;
    if (last < 1 && step.before < 1)
      first = last;
    first = std::max(first, 1);
    if (last > 0 && last < first)
      first = last;
    const int to = last == 0 ? first : last;
    const QString text = s.bDoubleSided ? QString::asprintf("%d - %d (%d/2)", first, to, side)
                                        : QString::asprintf("%d - %d", first, to);
    return {text, first == 1};
  }
  const bool forms = s.bHeaderLabel || s.bTailLabel;
  const int form = step.label->GetCurrentPage();
  if (s.nLabelParts == 2 && !forms)
    return {QString::asprintf("%d (%d)", last, form), last == 1 && form == 1};
  if (forms) {
    const int d = NumberWithinSet(step, s.bHeaderLabel);
    // The first data label behind a header, on its front side, reads "1 (2) (1/2)"; it is not the
    // run's first page, as the header came before it.
    if (s.bDoubleSided)
      return {QString::asprintf("%d (%d) (%d/2)", last, d, side), last == 1 && d == 1 && side == 1};
    return {QString::asprintf("%d (%d)", last, d), last == 1 && d == 1};
  }
  if (s.bDoubleSided)
    return {QString::asprintf("%d (%d/2)", last, side), last == 1 && side == 1};
  return {QString::asprintf("%d", last), last == 1};
}

bool AtEnd(const TSimulateStep& step) {
  const TProdInfo& job = *step.job;
  const TProduction& engine = *step.engine;
  if (step.type == PrintSimulation)
    return false;
  // A variable quantity ends when the engine reports it; the remaining kinds have no last page.
  if (job.ProdKind != TProdInfo::kFixedQuantity)
    return engine.IsEndReached() && job.ProdKind == TProdInfo::kVariableQuantity;
  const TLabelSettings& s = step.label->GetSettings();
  const bool forms = s.bHeaderLabel || s.bTailLabel;
  // Pages count from 1 and sides from 0: page 1 of 2 parts, or side 0 of a double-sided label,
  // still has something to follow.
  const bool moreForms = step.label->GetCurrentPage() < s.nLabelParts && !forms;
  const bool backToCome = s.bDoubleSided && step.label->GetCurrentSide() == 0;
  if (moreForms || backToCome)
    return false;
  const int placed = engine.GetPositionsPlaced(), total = engine.GetPositionsTotal();
  // Exactly full positions end the run whatever last is; 12 placed of 10 ends it only once last
  // has reached the quantity.
  return (job.Quantity == step.last && placed >= total) || placed == total;
}

}  // namespace

TSimulatePageText DescribeSimulatePage(const TSimulateStep& step) {
  TSimulatePageText page;
  std::tie(page.labels, page.first) = DescribeLabels(step);
  page.showQuantity = step.job->ProdKind == TProdInfo::kFixedQuantity;
  if (page.showQuantity)
    page.quantity = QString::number(step.job->Quantity);
  page.atEnd = AtEnd(step);
  return page;
}

void SetSimulateDialog(ISimulateDialog* dialog) { InstalledDialog = dialog; }

ISimulateDialog* GetSimulateDialog() { return InstalledDialog; }
