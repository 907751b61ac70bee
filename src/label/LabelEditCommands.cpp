// The editing commands on the selection: delete with the variables and functions only the deleted
// objects used, quarter turns, aligning and spreading, the double click that opens an object's
// editor, and the text bar's size steps.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "functions/TOperator.h"
#include "label/LabelDialogs.h"
#include "label/ReleasedVariable.h"
#include "label/TUndoData.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TObject.h"
#include "objects/TRectangle.h"
#include "outside/image/PictureDialogs.h"
#include "platform/MessageBox.h"
#include "platform/TXOwl.h"
#include "text/TOnScreenEdit.h"
#include "text/TRTFText.h"
#include "text/TText.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

void DestroyVariable(TLabel& label, TVar* var) {
  label.GetVariables().Detach(*var);
  delete var;
}

// Takes the function out of the label: no variable lists it any more, its inputs stay, its
// outputs are destroyed.
void RemoveFunctionWithOutputs(TLabel& label, TOperator* op) {
  for (TVar* var : label.GetVariables())
    var->DependantOperators.Detach(op);
  op->ClearInputVars();
  const std::vector<TVar*> outputs(op->OutputVars.begin(), op->OutputVars.end());
  op->OutputVars.FlushList();
  label.GetOperators().Detach(op);
  delete op;
  for (TVar* output : outputs)
    DestroyVariable(label, output);
}

// No object shows the variable, no function reads it and none makes it.
bool NothingUses(const TVar& var) {
  return var.UseCount == 0 && var.DependantOperators.IsEmpty() && !var.IsOutputOfAnotherOperator(nullptr);
}

TOperator* FunctionWithOutput(const TLabel& label, int varID) {
  for (TOperator* op : label.GetOperators())
    if (FindVar(op->OutputVars, varID))
      return op;
  return nullptr;
}

// A wizard keeps the variable it replaced while the copy of the object kept for the undo record
// still shows it. Once the change is recorded the copy lets it go, and it leaves the label when
// nothing else uses it, copied into the record (when the change has one) for an undo to bring back.
void ReleaseReplacedVariable(TLabel& label, const TObject& object, TObject& copy, TUndoData* record) {
  TVar* old = copy.GetVariable();
  if (!old || old == object.GetVariable() || old == object.GetSecondVariable())
    return;
  copy.LinkVariable(nullptr);
  TVars unrecorded(&label);
  ReleaseUnusedVariable(label.GetVariables(), *old, record ? record->Variables : unrecorded);
  for (TVar* var : unrecorded)
    delete var;
}

constexpr int kEditOemRow = 10;

bool FeedsFunction(const TVar* var) { return var && !var->DependantOperators.IsEmpty(); }

QByteArray JoinedNames(const std::vector<QByteArray>& names) {
  QByteArray joined;
  for (const QByteArray& name : names)
    joined += (joined.isEmpty() ? QByteArray() : QByteArrayLiteral(", ")) + name;
  return joined;
}

}  // namespace

void TLabel::KeepLooseVariable(TVar* var) { d->LooseVariables.emplace_back(var); }

bool TLabelPrivate::refuseDeletingAnchors() {
  const std::vector<TObject*> selected = Selection;
  for (TObject* object : selected) {
    RelativeObjectsInError.clear();
    bool anchored = false;
    for (TObject* other : std::vector<TObject*>(Objects)) {
      if (!object->IsUsedInAnotherObject(*other, true))
        continue;
      q().Select(other, true);
      anchored = true;
    }
    if (!anchored)
      continue;
    ExtVoraError.Done();
    ExtVoraError.AddError(kAnchoredObjectsDetail, QByteArrayLiteral("Objects=") + JoinedNames(RelativeObjectsInError));
    ErrorHandler(TLabel::kAnchoredObjects, ParentWindow, nullptr, (QByteArrayLiteral("Name=") + object->GetName()).constData());
    return true;
  }
  return false;
}

void TLabelPrivate::deleteObjectWithItsData(TObject* object) {
  TVar* var = object->GetVariable();
  object->LinkVariable(nullptr);
  if (var && var->InputType == InputRichText) {
    if (TOperator* producer = var->FindParentOperator()) {
      RemoveFunctionWithOutputs(q(), producer);
      var = nullptr;
    }
  }
  // Undoing an addition comes here without the delete command's refusal of a variable a function
  // reads: such a variable stays.
  if (var && var->InputType != InputFunctionOutput && var->InputType != InputDatabaseField) {
    if (NothingUses(*var))
      DestroyVariable(q(), var);
  } else if (var && var->InputType == InputFunctionOutput && var->UseCount == 0) {
    deleteUnusedFunction(FunctionWithOutput(q(), var->ID));
  }
  if (TVar* second = object->GetSecondVariable()) {
    object->SetSecondVariable(nullptr);
    if (NothingUses(*second))
      DestroyVariable(q(), second);
  }
  q().DetachObject(object, true);
}

void TLabelPrivate::deleteUnusedFunction(TOperator* op) {
  if (!op || op->IsUsed(true))
    return;
  if (op->IsGS1() || op->Kind == OperatorCurrency) {
    // The inputs go with the function unless something else still shows, reads or makes them.
    const std::vector<TVar*> inputs(op->InputVars.begin(), op->InputVars.end());
    RemoveFunctionWithOutputs(q(), op);
    for (TVar* input : inputs)
      if (NothingUses(*input))
        DestroyVariable(q(), input);
  } else if (op->IsConcatenate()) {
    RemoveFunctionWithOutputs(q(), op);
  }
}

void TLabel::Delete() {
  for (const TObject* object : d->Selection) {
    if (FeedsFunction(object->GetVariable()) || FeedsFunction(object->GetSecondVariable())) {
      ErrorHandler(kFeedsFunction, d->ParentWindow);
      return;
    }
  }
  if (d->refuseDeletingAnchors())
    return;
  RecordChange(LabelUndoRing::kChangeDeleted, d->Selection);
  while (!d->Selection.empty()) {
    TObject* object = d->Selection.front();
    if (object->bLocked)
      Select(object, false);
    else
      d->deleteObjectWithItsData(object);
  }
  d->RFIDTag.RecheckRFIDObjects();
  RecheckElements();
  ShowInfo(true);
}

// --- Editing through the object wizards ---------------------------------------------------------

int TLabelPrivate::runWizardOffLabel(TObject& object, const std::function<int()>& wizard) {
  const std::vector<int> pending = UndoRing.GetNotedSelection();
  q().RecordChange(LabelUndoRing::kNoteSelection);
  q().DetachObject(&object, false);
  int result = LabelDialogs::kWizardNotBuilt;
  try {
    result = wizard();
  } catch (...) {
    putBackAfterWizard(object, pending);
    throw;
  }
  if (result != LabelDialogs::kWizardNotBuilt)
    return result;
  putBackAfterWizard(object, pending);
  throw TXOwl(TLabel::kWizardNotBuilt, ResourceText(TLabel::kWizardNotBuiltText));
}

void TLabelPrivate::putBackAfterWizard(TObject& object, const std::vector<int>& pendingSelection) {
  UndoRing.SetNotedSelection(pendingSelection);
  q().AttachObject(&object, false, false);
}

bool TLabelPrivate::holdsVariable(const TVar* var) const {
  return std::find(Variables.begin(), Variables.end(), var) != Variables.end();
}

void TLabelPrivate::forgetVanishedVariables(TObject& object) const {
  if (object.GetVariable() && !holdsVariable(object.GetVariable()))
    object.ForgetVariable();
  if (object.GetSecondVariable() && !holdsVariable(object.GetSecondVariable()))
    object.SetSecondVariable(nullptr);
}

TLabelPrivate::WatchedVariable::WatchedVariable(const TVar* watched)
    : var(watched), alive(watched ? watched->Watch() : std::weak_ptr<const void>()) {}

bool TLabelPrivate::settleWizardRun(TObject& object, TObject& copy, int result, const WatchedVariable& watched) {
  // The variable itself is looked for: a new one may have taken its number, or its address.
  const bool gone = watched.var && (watched.alive.expired() || !holdsVariable(watched.var));
  if (gone && copy.GetVariable() == watched.var)
    copy.ForgetVariable();
  forgetVanishedVariables(copy);
  // An object whose addition is still to be recorded needs no record of its change.
  const bool recorded = result == LabelDialogs::kOk && !bAddedObjectPending;
  if (recorded)
    q().RecordChange(gone ? LabelUndoRing::kChangeDeleted : LabelUndoRing::kChangeChanged, copy);
  if (gone) {
    object.ForgetVariable();
    delete &object;
  } else if (result == LabelDialogs::kOk) {
    ReleaseReplacedVariable(q(), object, copy, recorded ? UndoRing.NewestChange() : nullptr);
  }
  return gone;
}

int TLabel::DblClickText(TText& text, TObject& copy, TLRect& rectToFill, bool& deleted) {
  deleted = false;
  const TLabelPrivate::WatchedVariable field(
      text.GetVariable() && text.GetVariable()->InputType == InputDatabaseField ? text.GetVariable() : nullptr);
  bool fontChanged = false;
  const int result = d->runWizardOffLabel(
      text, [&] { return CurrentLabelDialogs().TextWizard(text, false, fontChanged); });
  if (result == LabelDialogs::kOk && fontChanged)
    text.bChosenFontTaken = false;
  // The field's variable went with a database the wizard redefined: the text goes too.
  deleted = d->settleWizardRun(text, copy, result, field);
  if (!deleted) {
    if (result == LabelDialogs::kOk) {
      try {
        text.GetLimits();
        text.SetupSizes(false);
        text.Update();
      } catch (const TXOwl&) {
        // A layout the font cannot give still leaves the text on the label.
        AttachObject(&text, false, false);
        throw;
      }
      rectToFill = text.GetRect();
    }
    AttachObject(&text, false, false);
  }
  UpdateUnknownValues(nullptr, false, false);
  return result;
}

int TLabel::DblClickRect(TRectangle& box, TObject& copy, TLRect& rectToFill) {
  return d->editInWizard(box, copy, rectToFill, [&] { return CurrentLabelDialogs().RectWizard(box, true); });
}

int TLabel::DblClickEllipse(TRectangle& ellipse, TObject& copy, TLRect& rectToFill) {
  return d->editInWizard(ellipse, copy, rectToFill, [&] { return CurrentLabelDialogs().EllipseWizard(ellipse, true); });
}

int TLabelPrivate::editInWizard(TObject& object, TObject& copy, TLRect& rectToFill, const std::function<int()>& wizard) {
  const int result = runWizardOffLabel(object, wizard);
  settleWizardRun(object, copy, result, WatchedVariable(nullptr));
  if (result == LabelDialogs::kOk) {
    object.Update();
    rectToFill = object.GetRect();
  }
  q().AttachObject(&object, false, false);
  return result;
}

int TLabelPrivate::editBarcodeInWizard(TBarcode& barcode, TObject& copy, TLRect& rectToFill, bool properties) {
  const WatchedVariable var(barcode.GetVariable());
  const int result = runWizardOffLabel(
      barcode, [&] { return CurrentLabelDialogs().BarcodeWizard(barcode, false, properties); });
  // A variable the wizard removed from the label leaves the barcode without its contents.
  if (settleWizardRun(barcode, copy, result, var))
    return result;
  if (result == LabelDialogs::kOk) {
    barcode.Update();
    rectToFill = barcode.GetRect();
  }
  q().AttachObject(&barcode, false, false);
  if (result == LabelDialogs::kOk)
    q().UpdateUnknownValues(nullptr, true, true);
  return result;
}

void TLabelPrivate::repickPicture(TGraphics& picture, const TObject& copy) {
  const QFileInfo current(picture.FileName.GetWide());
  QString chosen = current.fileName();
  if (!vdibl4Open(ParentWindow, chosen, current.path(), kEditOemRow, DeskTop.GetLanguageId(), 0))
    return;
  q().RecordChange(LabelUndoRing::kNoteSelection);
  q().DetachObject(&picture, false);
  q().RecordChange(LabelUndoRing::kChangeChanged, copy);
  const TVoraContents old = picture.FileName;
  picture.FileName = TVoraContents(chosen);
  try {
    picture.CreateFromFile(false);
  } catch (const TXOwl& failure) {
    ErrorHandler(failure.Code() ? failure.Code() : kErrorWithoutId, ParentWindow);
    picture.FileName = old;
    try {
      picture.CreateFromFile(false);
    } catch (const TXOwl&) {
      // the old file has gone too: the picture shows as missing
    }
  }
  picture.GetLimits();
  picture.Update();
  q().AttachObject(&picture, false, false);
  q().SetDirty();
}

bool TLabelPrivate::editObject(TObject* object, bool barcodeProperties, int& lastResult) {
  std::unique_ptr<TObject> copy(object->Clone());
  if (object->bUnitsStale)
    object->SetUnits();
  object->ConvertTo(q().GetUnit());
  const TLRect before = object->GetRect();
  TLRect after = before;
  switch (object->Kind) {
  // A curved text is a text along an arc: the text wizard edits its contents and font.
  case TObject::KindText:
  case TObject::KindParagraph:
  case TObject::KindCurvedText: {
    bool deleted = false;
    lastResult = q().DblClickText(static_cast<TText&>(*object), *copy, after, deleted);
    break;
  }
  case TObject::KindRectangle:
    lastResult = q().DblClickRect(static_cast<TRectangle&>(*object), *copy, after);
    break;
  case TObject::KindEllipse:
    lastResult = q().DblClickEllipse(static_cast<TRectangle&>(*object), *copy, after);
    break;
  case TObject::KindBarcode:
    lastResult = editBarcodeInWizard(static_cast<TBarcode&>(*object), *copy, after, barcodeProperties);
    break;
  case TObject::KindRichText: {
    // The rich-text editor answers false only when it could not be started.
    auto& rich = static_cast<TRTFText&>(*object);
    lastResult = editInWizard(rich, *copy, after,
                              [&rich] { return rich.EditText() ? LabelDialogs::kOk : LabelDialogs::kCancel; });
    break;
  }
  case TObject::KindPicture:
    repickPicture(static_cast<TGraphics&>(*object), *copy);
    after = object->GetRect();
    break;
  // Nothing to edit: a group is edited through its members once it is ungrouped.
  case TObject::KindLine:
  case TObject::KindInverse:
  case TObject::KindGroup:
    return true;
  default:
    return false;
  }
  // Both areas with the selection's frame around them: the old frame and contents go at once.
  TLRect changed = before;
  changed |= after;
  invalidateInParent(Inflated(q().ScreenXY.LPtoDP(changed), kSelectionMargin, kSelectionMargin));
  return true;
}

void TLabel::DblClick(TPoint& point, bool allSelected, bool barcodeProperties, const TLPoint* labelPoint) {
  const TLPoint at = labelPoint ? *labelPoint : ScreenXY.DPtoLP(point);
  const std::vector<TObject*> snapshot = d->Selection;
  if (d->OnScreenEdit) {
    d->OnScreenEdit->SetResult(oseEnd);
    EndOnScreenEdit();
  }
  int lastResult = LabelDialogs::kCancel;
  bool handled = false;
  try {
    for (TObject* object : snapshot) {
      if ((!object->GetRect().Contains(at) && !allSelected) || object->IsGrouped())
        continue;
      if (!d->editObject(object, barcodeProperties, lastResult))
        continue;
      handled = true;
      if (!allSelected)
        break;
    }
  } catch (const TXOwl& failure) {
    // A wizard that could not be opened, or a layout that failed: the object is on the label.
    MessageBox(d->ParentWindow, failure.Text(), ResourceText(TLabelPrivate::kWizardFailureCaption), MB_OK | MB_ICONSTOP);
    handled = true;
  }
  if (!handled)
    handled = EditGuideLine(point);
  if (!handled && !allSelected) {
    d->bFirstSetup = false;
    Setup(false);
  } else if (lastResult == LabelDialogs::kOk) {
    SetDirty();
    RecheckElements();
  }
  ShowInfo(true);
}

bool TLabel::ShowVariableOn(TObject& object, TVar& var) {
  if (object.GetVariable() == &var)
    return true;
  if (!object.IsCompatibleWith(&var, false))
    return false;
  const std::unique_ptr<TObject> copy(object.Clone());
  const bool recorded = RecordChange(LabelUndoRing::kChangeChanged, *copy);
  object.Invalidate();
  object.LinkVariable(&var);
  ReleaseReplacedVariable(*this, object, *copy, recorded ? d->UndoRing.NewestChange() : nullptr);
  object.bNeedsUpdate = true;
  SetDirty();
  UpdateUnknownValues(nullptr, true, true);
  object.Update();
  object.Invalidate();
  return true;
}
