// The label set-up command: the set-up wizard on the label's settings, and the view fitted again
// to the geometry it leaves.

#include "label/TLabel.h"

#include "core/TDeskTop.h"
#include "label/LabelDialogs.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/TPrintDC.h"

bool TLabel::Setup(bool) {
  const bool firstSetup = bFirstSetup;
  bFirstSetup = false;
  const TLSize oldLabelSize(Settings.LabelSizeX, Settings.LabelSizeY);
  const TLSize oldPageSize(Settings.PageSizeX, Settings.PageSizeY);
  const TLSize oldPhysPageSize(Settings.PhysPageSizeX, Settings.PhysPageSizeY);
  PrnDC.reset();
  const bool backSide = Settings.IsLabelBackSide();
  // The wizard edits the front side's offsets; the back side's follow from them afterwards.
  if (backSide)
    Settings.RestoreSettings();
  const bool confirmed = CurrentLabelDialogs().LabelWizard(*this, firstSetup, bStock) == LabelDialogs::kOk;
  if (!PrnDC)
    PrnDC = TVoraBasePrinter::CreatePrintDC(Printer.GetSetup());
  if (backSide) {
    Settings.StoreSettings();
    Settings.CalculateLabelOffset();
  }
  if (confirmed) {
    PerformMiddleSetupSteps(oldLabelSize, oldPageSize, oldPhysPageSize);
    SetDirty();
    UpdateBars();
  }
  ShowForm();
  RecheckElements();
  return confirmed;
}

void TLabel::PerformMiddleSetupSteps(TLSize oldLabelSize, TLSize oldPageSize, TLSize oldPhysPageSize) {
  const bool unchanged = oldLabelSize == TLSize(Settings.LabelSizeX, Settings.LabelSizeY) &&
                         oldPageSize == TLSize(Settings.PageSizeX, Settings.PageSizeY) &&
                         oldPhysPageSize == TLSize(Settings.PhysPageSizeX, Settings.PhysPageSizeY);
  if (unchanged) {
    ArrangeWorkPlace(FitNone);
    return;
  }
  CalcZoomFactor(DeskTop.nDefaultZoom);
  ArrangeWorkPlace(DeskTop.nDefaultZoom);
}
