/*
 * Keeps the database list in step with the bound label and runs the commands that make and delete
 * a database. CeButton binds the bar to the active view; Setup then takes the label's first lookup
 * as CurrentDatabase and lists its name, and CeOp enables deletion by that pointer. The pointer
 * leads to one of the label's own operators, so NewWizClicked and DeleteClicked run Setup again
 * after a change, and ClearCurrentView drops it with the view.
 */
#include "shell/ui/TDBControlBar.h"

#include "core/ErrorHandler.h"
#include "core/Globals.h"
#include "core/ProperChild.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "dialogs/TDBSelDialog.h"
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "platform/TCommandEnabler.h"
#include "platform/WindowHandles.h"
#include "printing/ui/voraClientWindow.h"
#include "shell/TVoraBars.h"
#include "shell/ui/TVoraFrame.h"
#include "variables/TOperators.h"
#include "view/voraView.h"

#include <QMdiSubWindow>

#include <algorithm>
#include <utility>

TDBControlBar::TDBControlBar(TVoraFrame& frame) : TVoraControlBar(kId, frame, kCommandIds) {}

bool TDBControlBar::IsForwardedCommand(int id) {
  // Both ends of a range belong to it: 409 and 420 match, 408 and 421 do not, and {402, 402} is a
  // single command.
  constexpr std::pair<int, int> kRanges[] = {{402, 402}, {407, 407}, {409, 420}, {423, 426}, {429, 431}, {434, 437}};
  return std::any_of(std::begin(kRanges), std::end(kRanges),
                     [id](const auto& range) { return id >= range.first && id <= range.second; });
}

void TDBControlBar::ClearCurrentView() {
  TVoraControlBar::ClearCurrentView();
  CurrentDatabase = nullptr;
  VoraBars.DBBarClearList();
}

TOperator* TDBControlBar::FirstLookup() const {
  for (TOperator* op : CurrentLabel().GetOperators())
    if (op->IsLookup())
      return op;
  return nullptr;
}

void TDBControlBar::Setup() {
  // Cleared before each fill, so the list holds one name at most however often Setup runs.
  VoraBars.DBBarClearList();
  CurrentDatabase = FirstLookup();
  if (!CurrentDatabase) {
    VoraBars.DBBarSetSelIndex(-1);
    return;
  }
  const QString name = QString::fromLatin1(CurrentDatabase->Name);
  VoraBars.DBBarAddDB(name, 0);
  VoraBars.DBBarSetSelString(name);
}

void TDBControlBar::CeButton(TCommandEnabler& enabler) {
  if (BindToActiveView(enabler, false))
    Setup();
}

void TDBControlBar::CeOp(TCommandEnabler& enabler) { enabler.Enable(CurrentView && CurrentDatabase); }

bool TDBControlBar::CanChange() const { return CurrentView && !CurrentLabel().GetOnScreenEdit(); }

void TDBControlBar::NewWizClicked() {
  if (!CanChange())
    return;
  // Remembered before the wizard runs, so that SetProperChild gets the child that was active at
  // the click, even if another has become active meanwhile.
  QMdiSubWindow* child = Frame.GetClientWindow().GetActiveChild();
  TLabel& label = CurrentLabel();
  TDBSelDialog dialog(WindowHandles::Of(*this), &label, nullptr);
  if (!IsEngineOpened())
    return;
  dialog.NewWizClicked();
  Setup();
  if (child)
    SetProperChild(child);
  MarkDocumentChanged();
  label.ShowInfo(true);
}

// For the wizard's own label: a label opened a moment ago may not be the bar's yet.
void TDBControlBar::DefineDatabase(HWND parent, TLabel& label) {
  if (label.GetOnScreenEdit())
    return;
  TDBSelDialog dialog(WindowHandles::Of(*this), &label, nullptr);
  if (!IsEngineOpened())
    return;
  if (DeskTop.nWizardUsage & kWizardForDatabase)
    dialog.NewWizClicked();
  else
    dialog.DefineDatabase(parent);
  // The bar's own marking serves the label it is bound to; another label is marked directly.
  if (CurrentView && &CurrentLabel() == &label)
    MarkDocumentChanged();
  else
    label.SetDirty();
  label.ShowInfo(true);
}

void TDBControlBar::DeleteClicked() {
  if (!CanChange())
    return;
  TLabel& label = CurrentLabel();
  if (TOperator* lookup = FirstLookup()) {
    // A lookup in use stays: the user gets the message and the method returns before the label is
    // changed or marked.
    if (lookup->IsUsed(true)) {
      ExtVoraError.Done();
      ErrorHandler(TDBSelDialog::kLookupInUse, WindowHandles::Of(*this));
      return;
    }
    TDBSelDialog(WindowHandles::Of(*this), &label, nullptr).DeleteFunction(lookup);
    // The pointer must not outlive its operator. Setup then takes the next lookup: of A and B,
    // deleting A lists B.
    CurrentDatabase = nullptr;
    Setup();
    MarkDocumentChanged();
  }
  label.ShowInfo(true);
}

bool TDBControlBar::EvCommand(int id) {
  if (id == CmNewDatabase)
    NewWizClicked();
  else if (id == CmDeleteDatabase)
    DeleteClicked();
  else
    return false;
  return true;
}

bool TDBControlBar::EvCommandEnable(TCommandEnabler& enabler) {
  // CmNewDatabase (506) stands before CmDeleteDatabase (503) in kCommandIds, so a run in that
  // order binds the view before CeOp judges it.
  if (enabler.GetId() == CmNewDatabase)
    CeButton(enabler);
  else if (enabler.GetId() == CmDeleteDatabase)
    CeOp(enabler);
  else
    return false;
  return true;
}
