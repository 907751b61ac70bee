// The label's data view: functions evaluated at design time so that the objects show sample data
// (preference "Variable View Mode" 1) instead of placeholders (0). While values are computed the
// label's update flag makes variables keep them as design-time values (LastSetValue), and its
// data-view flag tells the functions that no print run is going on. Lookups read through the
// database session, which binds every value as a parameter and opens its sources read-only.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "database/TVoraCursor.h"
#include "database/TVoraDatabase.h"
#include "functions/TOperator.h"
#include "functions/TSeekOperator.h"
#include "objects/TObject.h"
#include "printer/TSVisor.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kPlaceholderMode = 0;
constexpr int kDataViewMode = 1;

// Sets the label's update and data-view flags for its lifetime and puts them back afterwards.
class ValueUpdate {
public:
  ValueUpdate(TLabel& label, bool dataView)
      : label_(label), updating_(label.GetUpdateFlag()), viewing_(label.GetDataViewFlag()) {
    label.SetUpdateFlag(true);
    label.SetDataViewFlag(dataView);
  }
  ~ValueUpdate() {
    label_.SetUpdateFlag(updating_);
    label_.SetDataViewFlag(viewing_);
  }
  ValueUpdate(const ValueUpdate&) = delete;
  ValueUpdate& operator=(const ValueUpdate&) = delete;

private:
  TLabel& label_;
  bool updating_;
  bool viewing_;
};

void ClearOutputs(TOperator& op) {
  for (TVar* output : op.OutputVars)
    output->LastSetValue.Clear();
}

// F of a function; a lookup's reopen mark survives it, and while it is set the cursor stays open
// for the next evaluation.
int RunKeepingLookupState(TOperator& op) {
  auto* lookup = dynamic_cast<TSeekOperator*>(&op);
  if (!lookup)
    return op.F();
  const bool reopen = lookup->bReopen;
  const int result = op.F();
  lookup->bReopen = reopen;
  if (reopen)
    lookup->bKeepOpen = true;
  return result;
}

// Init and F for the view; a failure empties the outputs and its queued errors are dropped.
void EvaluateForView(TOperator& op) {
  int result = op.Init(1, false);
  if (result == 0)
    result = RunKeepingLookupState(op);
  if (result != 0)
    ClearOutputs(op);
  ExtVoraError.Done();
}

// The value a variable shows before any function ran.
TVoraContents StartingValue(const TVar& var) {
  if (var.InputType == InputPrompted) {
    const auto* prompted = dynamic_cast<const TPromptVar*>(&var);
    return prompted && prompted->DefaultType != TPromptVar::kNoDefault ? var.DefaultValue : TVoraContents();
  }
  if (var.InputType == InputOverloaded)
    return var.CurrentValue;
  return {};
}

// A lookup over a dBASE connection, whose files stay locked while its cursor is open.
bool IsDBaseLookup(const TOperator& op) {
  const auto* lookup = dynamic_cast<const TSeekOperator*>(&op);
  return lookup && lookup->Cursor && lookup->Database && lookup->Cursor->NavigationMode != TSeekOperator::SeekSelected &&
         lookup->Database->GetQDDSConnection().contains("Driver=DBASE");
}

}  // namespace

void TLabel::StartDataView() {
  ValueUpdate update(*this, true);
  for (TVar* var : d->Variables)
    var->LastSetValue = StartingValue(*var);
  const int levels = d->Supervisor->SetupVariableLevels(*this);
  for (int level = 1; level <= levels; ++level) {
    for (TOperator* op : d->Operators) {
      if (op->Level == level && op->IsUsed(false))
        EvaluateForView(*op);
    }
  }
  for (TOperator* op : d->Operators) {
    if (op->IsLookup() && op->Level == -1 && !op->IsUsed(false))
      EvaluateForView(*op);
  }
}

void TLabel::EndDataView() {
  for (TOperator* op : d->Operators) {
    const bool dBase = IsDBaseLookup(*op);
    if (d->bPreview && !dBase)
      continue;
    auto* lookup = dynamic_cast<TSeekOperator*>(op);
    if (lookup && DeskTop.nVariableViewMode == kPlaceholderMode && lookup->Cursor && lookup->Cursor->bOpen)
      lookup->bReopen = lookup->bKeepOpen = false;
    op->Close();
  }
}

void TLabel::UpdateUnknownValues(TOperator* op, bool evaluate, bool recheck) {
  std::vector<TOperator*> visited;
  d->updateUnknownValues(op, evaluate, recheck, visited);
}

// visited holds the functions this update evaluated already, so that a circle of functions (as a
// damaged file can hold) ends.
void TLabelPrivate::updateUnknownValues(TOperator* op, bool evaluate, bool recheck, std::vector<TOperator*>& visited) {
  if (bDesignUpdatesSuppressed)
    return;
  const int wanted = DeskTop.nVariableViewMode;
  const int shown = LastDataViewMode;
  if ((shown == kPlaceholderMode && wanted == kPlaceholderMode) || (shown == kDataViewMode && wanted != kDataViewMode))
    q().EndDataView();
  else if (shown != kDataViewMode && wanted == kDataViewMode)
    q().StartDataView();
  LastDataViewMode = wanted;
  if (LastDataViewMode == kDataViewMode && op) {
    if (std::find(visited.begin(), visited.end(), op) != visited.end())
      return;
    visited.push_back(op);
    if (evaluate) {
      ValueUpdate update(q(), true);
      op->Close();
      ClearOutputs(*op);
      int result = op->Init(1, false);
      if (result == 0)
        result = op->F();
      for (TVar* output : op->OutputVars) {
        if (result != 0)
          output->LastSetValue.Clear();
        else if (output->LastSetValue.IsEmpty())
          output->LastSetValue = output->CurrentValue;
      }
      ExtVoraError.Done();
    }
    for (TVar* output : op->OutputVars) {
      const std::vector<TOperator*> dependants(output->DependantOperators.begin(), output->DependantOperators.end());
      for (TOperator* dependant : dependants)
        updateUnknownValues(dependant, true, true, visited);
    }
  }
  if (op) {
    for (TVar* var : op->OutputVars)
      showOnObjects(*var);
  } else {
    for (TVar* var : Variables)
      showOnObjects(*var);
  }
  if (recheck)
    q().RecheckElements();
}

void TLabelPrivate::showOnObjects(TVar& var) {
  TVoraContents value;
  if (var.Length != 0)
    var.GetUnknownValue(value, false, false);
  const bool updating = bUpdate;
  bUpdate = true;
  for (TObject* object : Objects) {
    if (object->GetVariable() != &var)
      continue;
    TVoraContents shown = value;
    TFormat* format = object->GetFormat();
    // The value shown is written in the output picture, as the object checks it.
    if (format && !format->StringOK(shown, *var.OutputPicture)) {
      const bool lines = var.bMultiLine;
      format->GetUnknownValue(shown, lines ? var.nLineLength : var.Length, lines ? var.nLines : 1);
    }
    if (showsVariableSample(*object))
      object->SetCurrentValue(shown, -1, -1);
    if (ParentWindow)
      object->Invalidate();
  }
  bUpdate = updating;
}

bool TLabelPrivate::showsVariableSample(const TObject& object) const {
  return object.Kind != TObject::KindRichText || LastDataViewMode == kDataViewMode;
}

int TLabel::GetLastDataViewMode() const { return d->LastDataViewMode; }


void TLabel::SetDesignUpdatesSuppressed(bool on) { d->bDesignUpdatesSuppressed = on; }

bool TLabel::GetDesignUpdatesSuppressed() const { return d->bDesignUpdatesSuppressed; }
