// The label set-up command: the set-up wizard on the label's settings, and the view fitted again
// to the geometry it leaves.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/TDeskTop.h"
#include "label/LabelDialogs.h"
#include "label/TLabelViewData.h"
#include "label/ViewChildFrame.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/TPrintDC.h"

bool TLabel::Setup(bool) {
  const bool firstSetup = d->bFirstSetup;
  d->bFirstSetup = false;
  const TLSize oldLabelSize(d->Settings.LabelSizeX, d->Settings.LabelSizeY);
  const TLSize oldPageSize(d->Settings.PageSizeX, d->Settings.PageSizeY);
  const TLSize oldPhysPageSize(d->Settings.PhysPageSizeX, d->Settings.PhysPageSizeY);
  d->PrnDC.reset();
  const bool backSide = d->Settings.IsLabelBackSide();
  // The wizard edits the front side's offsets; the back side's follow from them afterwards.
  if (backSide)
    d->Settings.RestoreSettings();
  const bool confirmed = CurrentLabelDialogs().LabelWizard(*this, firstSetup, d->bStock) == LabelDialogs::kOk;
  if (!d->PrnDC)
    d->PrnDC = TVoraBasePrinter::CreatePrintDC(d->Printer.GetSetup());
  if (backSide) {
    d->Settings.StoreSettings();
    d->Settings.CalculateLabelOffset();
  }
  if (confirmed) {
    PerformMiddleSetupSteps(oldLabelSize, oldPageSize, oldPhysPageSize);
    SetDirty();
    // The window shows the unit the set-up leaves.
    if (ViewChildFrame* child = d->ViewData ? d->ViewData->GetChild() : nullptr)
      child->SetupUnit(GetUnit());
    UpdateBars();
  }
  ShowForm();
  RecheckElements();
  return confirmed;
}

void TLabel::PerformMiddleSetupSteps(TLSize oldLabelSize, TLSize oldPageSize, TLSize oldPhysPageSize) {
  const bool unchanged = oldLabelSize == TLSize(d->Settings.LabelSizeX, d->Settings.LabelSizeY) &&
                         oldPageSize == TLSize(d->Settings.PageSizeX, d->Settings.PageSizeY) &&
                         oldPhysPageSize == TLSize(d->Settings.PhysPageSizeX, d->Settings.PhysPageSizeY);
  if (unchanged) {
    ArrangeWorkPlace(FitNone);
    return;
  }
  CalcZoomFactor(DeskTop.nDefaultZoom);
  ArrangeWorkPlace(DeskTop.nDefaultZoom);
}

bool TLabel::IsFirstSetup() const { return d->bFirstSetup; }

void TLabel::ClearFirstSetup() { d->bFirstSetup = false; }

void TLabel::SetFirstSetup() { d->bFirstSetup = true; }
