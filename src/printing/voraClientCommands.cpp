// The print client's commands beside printing: the enablers of the print commands, the label
// set-up and language commands, the grid and guide-line options, the variable view modes and label
// parts, the test print, the label-file properties, the label import, the side bars' layout and
// zoom buttons and the device-change timer.

#include "printing/voraClient.h"

#include "core/FileDrop.h"
#include "core/HelpUtilities.h"
#include "core/PrintFlags.h"
#include "core/TDeskTop.h"
#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "platform/DevMode.h"
#include "platform/TColor.h"
#include "platform/TCommandEnabler.h"
#include "platform/TXOwl.h"
#include "printer/InstalledPrinters.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"
#include "printing/TPrintHost.h"
#include "printing/TSimulateStep.h"
#include "printing/voraPrintView.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScopeGuard>

namespace {

// What the side bars were last told, kept across calls and clients as the bars are one.
int CachedOrientation = voraClient::kNoLayout;
// Starts at kNoLayout, a value no reported layout uses, so the first label with a device mode is
// reported to the bars.
int CachedRotated = voraClient::kNoLayout;
int CachedZoom = -1;

// Bit 1 of "DialogModes": dialogs open in their advanced form.
constexpr int kAdvancedDialogs = 2;

constexpr LabelDialogs::PropertiesPage kPropertiesPages[] = {
    {0, "IDSEC_PROPERTIES_GENERAL", 9126, false},
    {1, "IDSEC_PROPERTIES_SUMMARY", 9127, false},
    {2, "IDSEC_PROPERTIES_PREVIEW", 9129, false},
    {3, "IDSEC_PROPERTIES_FILEINFO", 9130, true},
};

// Sets the check mark alone; whether the command is enabled stays as it was, so a command that can
// also be greyed needs its own Enable call.
void Check(TCommandEnabler& enabler, bool checked) {
  enabler.SetCheck(checked ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
}

// The verdict is whatever error the printer's set-up currently holds; nothing is probed here, so
// it is cheap enough for enablers.
bool PrinterUsable(const TLabel& label) { return label.GetPrinter().GetSetup().Error == 0; }

}  // namespace

voraPrintView* voraClient::activeView() const {
  voraPrintView* view = Views ? Views->ActiveDesignView() : nullptr;
  // A design view that shows no label counts as no view, so callers may dereference PrintedLabel()
  // of a non-null result without a further test.
  return view && view->PrintedLabel() ? view : nullptr;
}

TLabel* voraClient::activeLabel() const {
  voraPrintView* view = activeView();
  return view ? view->PrintedLabel() : nullptr;
}

bool voraClient::startPrinterCommand(int helpContext) {
  if (HelpInsteadOfCommand(0, helpContext))
    return false;
  // Runs after the help test, so asking for help does not read the printers again. It comes before
  // the caller uses the active label, whose printer is thus re-checked first.
  runPendingDeviceTimer();
  return true;
}

void voraClient::forEachChildView(const std::function<void(voraChildView&)>& visit) const {
  if (Views)
    Views->ForEachChildView(visit);
}

void voraClient::RestoreOverloadedInputs(TLabel& label) {
  for (TVar* var : label.GetVariables())
    if (var->InputType == InputOverloaded) {
      // The input type is also the mark that selects the variable. Once the saved type is back, a
      // later call passes over it, unless a print overloads it again.
      var->InputType = var->SavedInputType;
      var->SetLifetime(var->GetOverLoadedLifetime());
    }
}

// --- Enablers of the print commands, label set-up, language, dropped files ---

void voraClient::CmPrintEnable(TCommandEnabler& enabler) {
  voraPrintView* view = activeView();
  // The null test of the view must stand before PrinterUsable, which dereferences its label. Any
  // non-zero view mode disables printing, as does a raised busy counter.
  enabler.Enable(PrintHost().GetBusyCount() == 0 && view && PrinterUsable(*view->PrintedLabel()) && !view->GetMode());
}

void voraClient::CmPrintSetupEnable(TCommandEnabler& enabler) {
  voraChildView* child = Views ? Views->ActiveChildView() : nullptr;
  // A busy application or no active child disables the command. Otherwise a design view with a
  // label is judged by that label, and every other child, including a design view without one, by
  // its stock label.
  if (PrintHost().GetBusyCount() != 0 || !child) {
    enabler.Enable(false);
  } else if (voraPrintView* view = child->AsDesignView(); view && view->PrintedLabel()) {
    const TLabel& label = *view->PrintedLabel();
    // A label that follows the default printer has no printer of its own to choose.
    const bool chosenByHand = enabler.GetId() != CmFilePrintSetupId || !label.GetSettings().bUseDefaultPrinter;
    // The default-printer rule applies to the print set-up command alone. For a label that follows
    // the default printer, id 24338 is disabled, while another command sharing this enabler, such
    // as 24342, still needs just a usable printer.
    enabler.Enable(PrinterUsable(label) && chosenByHand);
  } else {
    const TLabel* stock = child->StockLabel();
    enabler.Enable(stock && PrinterUsable(*stock));
  }
}

void voraClient::CeFileLabelSetup(TCommandEnabler& enabler) { enabler.Enable(childLabel() != nullptr); }

// Wider than activeLabel: it also finds the label of a stock view. A design view without a label
// gives null and does not fall back to a stock label.
TLabel* voraClient::childLabel() const {
  voraChildView* child = Views ? Views->ActiveChildView() : nullptr;
  if (!child)
    return nullptr;
  voraPrintView* view = child->AsDesignView();
  return view ? view->PrintedLabel() : child->StockLabel();
}

void voraClient::CmFileLabelSetup() {
  if (HelpInsteadOfCommand(0, CmFileLabelSetupId))
    return;
  if (TLabel* label = childLabel())
    label->Setup(false);
}

void voraClient::CmOptionsLanguage() {
  if (HelpInsteadOfCommand(0, CmOptionsLanguageId))
    return;
  CurrentLabelDialogs().LanguageDialog(Views ? Views->ClientHandle() : 0);
}

void voraClient::EvDropFiles(const QStringList& files) {
  IFileDropTarget* target = FileDropTarget();
  if (!target)
    return;
  std::vector<TFileDrop> bag;
  // Each file gets the same default point, so the place of the drop is not passed on. The order of
  // the files is kept, and an empty list still reaches the target as an empty bag.
  for (const QString& file : files)
    bag.push_back({file, QPoint(), true});
  target->AddFiles(bag);
}

void voraClient::EvSysColorChange() {
  // The design views follow the system's window colour unless "Background" sets one.
  if (DeskTop.bSystemBackground)
    DeskTop.clrBackground = TColor::FromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
  // The new background colour must be in DeskTop before anything is invalidated, so that the
  // repaints use it. It is not saved here.
  if (Views)
    Views->InvalidateClient();
  forEachChildView(&voraClient::InvalidateChildView);
}

// --- Grid and guide-line options ---

void voraClient::toggleOption(int id, bool& option, bool repaint) {
  if (HelpInsteadOfCommand(0, id))
    return;
  // The option is a reference to a DeskTop field, so flipping it changes the live setting at once
  // and the Save that follows writes the new value. The visibility options ask for a repaint, the
  // snap options do not.
  option = !option;
  DeskTop.Save(false);
  if (repaint)
    forEachChildView(&voraClient::InvalidateChildView);
}

void voraClient::CmOptionsSnapToGrid() { toggleOption(CmOptionsSnapToGridId, DeskTop.bSnapToGrid, false); }

void voraClient::CeOptionsSnapToGrid(TCommandEnabler& enabler) { Check(enabler, DeskTop.bSnapToGrid); }

void voraClient::CmOptionsGridVisible() { toggleOption(CmOptionsGridVisibleId, DeskTop.bGridVisible, true); }

void voraClient::CeOptionsGridVisible(TCommandEnabler& enabler) { Check(enabler, DeskTop.bGridVisible); }

void voraClient::CmSnapToGuidelines() { toggleOption(CmSnapToGuidelinesId, DeskTop.bSnapToGuidelines, false); }

// Snapping to hidden guide lines does not happen, so it shows no check mark.
void voraClient::CeSnapToGuidelines(TCommandEnabler& enabler) {
  // With guide lines hidden, the snap command still flips and saves its option, but the mark
  // appears only once the guide lines are shown again.
  Check(enabler, DeskTop.bSnapToGuidelines && DeskTop.bGuidelinesVisible);
}

void voraClient::CmGuidelinesVisible() { toggleOption(CmGuidelinesVisibleId, DeskTop.bGuidelinesVisible, true); }

void voraClient::CeGuidelinesVisible(TCommandEnabler& enabler) { Check(enabler, DeskTop.bGuidelinesVisible); }

// --- Variable view modes and label parts ---

void voraClient::setVariableViewMode(int id, int mode) {
  if (HelpInsteadOfCommand(0, id))
    return;
  // The mode is one setting for all labels, so every child view recomputes its values, not just
  // the active one. Choosing the mode already set saves and recomputes again.
  DeskTop.nVariableViewMode = mode;
  DeskTop.Save(false);
  forEachChildView(&voraClient::RefreshChildValues);
}

void voraClient::CmViewNormal() { setVariableViewMode(CmViewNormalId, kNormalView); }

void voraClient::CeViewNormal(TCommandEnabler& enabler) { Check(enabler, DeskTop.nVariableViewMode == kNormalView); }

void voraClient::CmViewData() { setVariableViewMode(CmViewDataId, kDataView); }

void voraClient::CeViewData(TCommandEnabler& enabler) { Check(enabler, DeskTop.nVariableViewMode == kDataView); }

void voraClient::showLabelPart(int part) {
  TLabel* label = activeLabel();
  if (!label)
    return;
  // The selection is dropped while its own part is still current, before the page changes under
  // it.
  label->Unselect();
  // Parts count from 1 and the stored mode from 0: the tail label, part 3, is stored as 3 - 1 = 2.
  DeskTop.nLabelViewMode = part - kMainPart;
  label->SetCurrentPage(part);
  if (Views)
    Views->InvalidateClient();
  label->ShowForm();
  DeskTop.Save(false);
  forEachChildView(&voraClient::InvalidateChildView);
}

// The label's part shows when the mode is the part's and the label has that part.
void voraClient::enableLabelPart(TCommandEnabler& enabler, int part, bool present) {
  enabler.Enable(present);
  Check(enabler, present && isPartShown(part));
}

bool voraClient::isPartShown(int part) const {
  const TLabel* label = activeLabel();
  // Both tests are needed because the mode is shared by all labels while the page belongs to each
  // label. After a switch to another label the mode may be 1 (header) while that label is still on
  // page 1 (main); the header then does not count as shown, and its command still works.
  return DeskTop.nLabelViewMode == part - kMainPart && label && label->GetCurrentPage() == part;
}

void voraClient::CmViewMain() {
  if (DeskTop.nLabelViewMode != kMainPart - kMainPart)
    showLabelPart(kMainPart);
}

void voraClient::CeViewMain(TCommandEnabler& enabler) {
  const TLabel* label = activeLabel();
  // A label with neither header nor tail has no other part to come back from, so the command is
  // disabled; the check mark below follows the mode alone.
  enabler.Enable(label && (label->GetSettings().bHeaderLabel || label->GetSettings().bTailLabel));
  Check(enabler, DeskTop.nLabelViewMode == kMainPart - kMainPart);
}

void voraClient::CmViewHeader() {
  if (!isPartShown(kHeaderPart))
    showLabelPart(kHeaderPart);
}

void voraClient::CeViewHeader(TCommandEnabler& enabler) {
  const TLabel* label = activeLabel();
  enableLabelPart(enabler, kHeaderPart, label && label->GetSettings().bHeaderLabel);
}

void voraClient::CmViewTail() {
  if (!isPartShown(kTailPart))
    showLabelPart(kTailPart);
}

void voraClient::CeViewTail(TCommandEnabler& enabler) {
  const TLabel* label = activeLabel();
  enableLabelPart(enabler, kTailPart, label && label->GetSettings().bTailLabel);
}

// --- Test print, properties, custom export, import ---

void voraClient::CmTestPrint() {
  voraPrintView* view = startPrinterCommand(CmTestPrintId) ? activeView() : nullptr;
  if (!view)
    return;
  TLabel* label = view->PrintedLabel();
  TProdInfo job;
  // Taken before the print so that the label's own view flag can be put back at the end, whatever
  // the print did to it.
  const bool dataView = label->GetDataViewFlag();
  for (TVar* var : label->GetVariables())
    var->ClearProductionValues();
  {
    bTestPrint = true;
    // The flag is global, so the guard clears it on every way out of this block, including an
    // exception the catch below does not take. Otherwise later prints would count as tests.
    const auto testEnds = qScopeGuard([] { bTestPrint = false; });
    job.SimulateAction = TSimulateStep::kActionPrint;
    try {
      // With no port given, the output goes to the printer's own port.
      Print(view, label, job, PrintInteractive, nullptr, kNoExport);
    } catch (const TXOwl&) {
      // A failed test print ends silently; the label is put back as after one that printed.
    }
  }
  // The variables need their own input types back before the values are recomputed on the next
  // line, or the update would still see the overloaded types.
  RestoreOverloadedInputs(*label);
  label->UpdateUnknownValues(nullptr, true, true);
  label->SetDataViewFlag(dataView);
  if (!dataView)
    forEachChildView(&voraClient::InvalidateChildView);
  view->FocusView();
}

void voraClient::CmTestPrint(TCommandEnabler& enabler) { enabler.Enable(Views && Views->ActiveDesignView()); }

void voraClient::CmFileProperties() {
  // A help request is treated like a missing view, so both leave through the same return. A view
  // found here also proves that Views is set, which the dialog call below relies on.
  voraPrintView* view = HelpInsteadOfCommand(0, CmFilePropertiesId) ? nullptr : activeView();
  if (!view)
    return;
  TLabel* label = view->PrintedLabel();
  // Tests one bit and ignores the rest: a setting of 3 gives 3 & 2 = 2, advanced, while 1 gives 0,
  // plain.
  const bool advanced = (DeskTop.nDialogModes & kAdvancedDialogs) != 0;
  if (CurrentLabelDialogs().PropertiesDialog(Views->ClientHandle(), *label, kPropertiesPages, advanced) !=
      LabelDialogs::kOk)
    return;
  // Confirming the dialog marks the label as changed even if no field was edited. The flag is set
  // before ShowModified so that the view can show the new state.
  label->SetDirty(true);
  view->ShowModified();
  view->Repaint();
}

void voraClient::CmFileProperties(TCommandEnabler& enabler) { enabler.Enable(activeLabel() != nullptr); }

void voraClient::CeConfigCustomExport(TCommandEnabler& enabler) { enabler.Enable(activeLabel() != nullptr); }

void voraClient::CmImportLabel() {
  // The import goes into the part currently shown, so header and tail labels can be filled
  // separately.
  if (TLabel* label = activeLabel())
    label->bImportLabel(label->GetCurrentPage());
}

void voraClient::CeImportLabel(TCommandEnabler& enabler) {
  const TLabel* label = activeLabel();
  enabler.Enable(label && !label->GetSettings().bDesignLocked);
}

// --- Side bars ---

void voraClient::CeVBarsUpdate(TCommandEnabler& /*enabler*/) {
  if (PrintHost().IsWithoutUserInterface())
    return;
  TLabel* label = activeLabel();
  const DevMode* devMode = label ? label->GetPrinter().GetSetup().GetDevMode() : nullptr;
  if (!devMode) {
    // Forgetting the layout makes the next label with a device mode report its own, even if it
    // equals the last one sent. The zoom is kept, so a label returning at the same zoom sends no
    // zoom update.
    CachedOrientation = CachedRotated = kNoLayout;
    return;
  }
  const TSVisor& visor = label->GetSupervisor();
  const int orientation = devMode->orientation();
  // The -1 stands for no rotated value and differs from kNoLayout (-999), so it still counts as a
  // layout to report after a reset.
  const int rotated = visor.bNullLayout() ? static_cast<int>(visor.GetRotated()) : -1;
  // The two values travel in one call, so a change of either sends both. This runs as an enabler,
  // again and again, and the comparison keeps unchanged values from the toolbar library.
  if (orientation != CachedOrientation || rotated != CachedRotated) {
    CachedOrientation = orientation;
    CachedRotated = rotated;
    PrintHost().UpdatePrintLayout(orientation, rotated);
  }
  if (const int zoom = label->GetZoomFactor(); zoom != CachedZoom) {
    CachedZoom = zoom;
    PrintHost().UpdateZoom(zoom);
  }
}

// --- Every view ---

void voraClient::InvalidateAll(bool update) {
  forEachChildView(&voraClient::InvalidateChildView);
  // A second pass, so every view is already invalidated before the first one paints at once.
  if (update)
    forEachChildView(&voraClient::UpdateChildView);
}

void voraClient::WinIniChange(const QString& section) {
  forEachChildView([&section](voraChildView& child) {
    // Views that are not design views, such as stock views, do not get the setting change.
    if (voraPrintView* view = child.AsDesignView())
      view->WinIniChange(section);
  });
}

void voraClient::UpdateLabelSettingsForEachView() { forEachChildView(&voraClient::RefreshChildStock); }

// --- Device-change timer ---

void voraClient::ArmDeviceTimer() {
  // Starting a running QTimer restarts its interval, so a burst of changes leads to one reading of
  // the printers after the last of them.
  DeviceTimer.start();
  bTimerPending = true;
}

void voraClient::EvTimer(unsigned id) {
  // While the printer set-up dialog is open, or a print job holds the application (it may answer
  // calls between its pages), the timer keeps running and comes back.
  if (id != kDeviceTimer || bPrintSetupOpen || PrintHost().GetBusyCount() > 0)
    return;
  DeviceTimer.stop();
  // The printer list must be fresh before the design views are told, since they check their
  // labels' printers against it.
  GetCXPrinterInfo();
  WinIniChange(QStringLiteral("devices"));
  // Cleared last: if reading the printers or a view's check raises, the work stays pending
  // although the timer has stopped, and the next print command tries it again.
  bTimerPending = false;
}

void voraClient::runPendingDeviceTimer() {
  // Goes through EvTimer and so obeys its conditions: while the set-up dialog is open or a job is
  // running nothing happens, and the work stays pending.
  if (bTimerPending)
    EvTimer(kDeviceTimer);
}
