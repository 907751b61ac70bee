// The editing commands on the selection: delete with the variables and functions only the deleted
// objects used, quarter turns, aligning and spreading, the double click that opens an object's
// editor, and the text bar's size steps.

#include "label/TLabel.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "functions/TOperator.h"
#include "label/LabelDialogs.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TObject.h"
#include "objects/TRectangle.h"
#include "outside/image/PictureDialogs.h"
#include "platform/TXOwl.h"
#include "text/TOnScreenEdit.h"
#include "text/TText.h"
#include "variables/TVar.h"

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

constexpr int kEditOemRow = 10;

bool FeedsFunction(const TVar* var) { return var && !var->DependantOperators.IsEmpty(); }

QByteArray JoinedNames(const std::vector<QByteArray>& names) {
  QByteArray joined;
  for (const QByteArray& name : names)
    joined += (joined.isEmpty() ? QByteArray() : QByteArrayLiteral(", ")) + name;
  return joined;
}

}  // namespace

void TLabel::KeepLooseVariable(TVar* var) { LooseVariables.emplace_back(var); }

bool TLabel::refuseDeletingAnchors() {
  const std::vector<TObject*> selected = Selection;
  for (TObject* object : selected) {
    RelativeObjectsInError.clear();
    bool anchored = false;
    for (TObject* other : std::vector<TObject*>(Objects)) {
      if (!object->IsUsedInAnotherObject(*other, true))
        continue;
      Select(other, true);
      anchored = true;
    }
    if (!anchored)
      continue;
    ExtVoraError.Done();
    ExtVoraError.AddError(kAnchoredObjectsDetail, QByteArrayLiteral("Objects=") + JoinedNames(RelativeObjectsInError));
    ErrorHandler(kAnchoredObjects, ParentWindow, nullptr, (QByteArrayLiteral("Name=") + object->GetName()).constData());
    return true;
  }
  return false;
}

void TLabel::deleteObjectWithItsData(TObject* object) {
  TVar* var = object->GetVariable();
  object->LinkVariable(nullptr);
  if (var && var->InputType == InputRichText) {
    if (TOperator* producer = var->FindParentOperator()) {
      RemoveFunctionWithOutputs(*this, producer);
      var = nullptr;
    }
  }
  if (var && var->InputType != InputFunctionOutput && var->InputType != InputDatabaseField) {
    if (var->UseCount == 0)
      DestroyVariable(*this, var);
  } else if (var && var->InputType == InputFunctionOutput && var->UseCount == 0) {
    deleteUnusedFunction(FunctionWithOutput(*this, var->ID));
  }
  if (TVar* second = object->GetSecondVariable()) {
    object->SetSecondVariable(nullptr);
    DestroyVariable(*this, second);
  }
  DetachObject(object, true);
}

void TLabel::deleteUnusedFunction(TOperator* op) {
  if (!op || op->IsUsed(true))
    return;
  if (op->IsGS1() || op->Kind == OperatorCurrency) {
    // The inputs go with the function unless something else still shows, reads or makes them.
    const std::vector<TVar*> inputs(op->InputVars.begin(), op->InputVars.end());
    RemoveFunctionWithOutputs(*this, op);
    for (TVar* input : inputs)
      if (NothingUses(*input))
        DestroyVariable(*this, input);
  } else if (op->IsConcatenate()) {
    RemoveFunctionWithOutputs(*this, op);
  }
}

void TLabel::Delete() {
  for (const TObject* object : Selection) {
    if (FeedsFunction(object->GetVariable()) || FeedsFunction(object->GetSecondVariable())) {
      ErrorHandler(kFeedsFunction, ParentWindow);
      return;
    }
  }
  if (refuseDeletingAnchors())
    return;
  RecordChange(kChangeDeleted, Selection);
  while (!Selection.empty()) {
    TObject* object = Selection.front();
    if (object->bLocked)
      Select(object, false);
    else
      deleteObjectWithItsData(object);
  }
  RFIDTag.RecheckRFIDObjects();
  RecheckElements();
  ShowInfo(true);
}

int TLabel::editInWizard(TObject* object, const TObject& copy, const std::function<int()>& wizard) {
  RecordChange(kNoteSelection);
  DetachObject(object, false);
  TVar* var = object->GetVariable();
  const int result = wizard();
  if (result == LabelDialogs::kOk) {
    // An object whose addition is still to be recorded needs no record of its change.
    if (!bAddedObjectPending)
      RecordChange(kChangeChanged, copy);
    object->Update();
  }
  // A variable the wizard removed from the label leaves the object without its contents.
  const bool varGone = var && std::find(Variables.begin(), Variables.end(), var) == Variables.end();
  if (varGone) {
    delete object;
    return result;
  }
  AttachObject(object, false, false);
  if (result == LabelDialogs::kOk && object->Kind == TObject::KindBarcode)
    UpdateUnknownValues(nullptr, true, true);
  return result;
}

void TLabel::repickPicture(TGraphics& picture, const TObject& copy) {
  const QFileInfo current(picture.FileName.GetWide());
  QString chosen = current.fileName();
  if (!vdibl4Open(ParentWindow, chosen, current.path(), kEditOemRow, DeskTop.GetLanguageId(), 0))
    return;
  RecordChange(kNoteSelection);
  DetachObject(&picture, false);
  RecordChange(kChangeChanged, copy);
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
  AttachObject(&picture, false, false);
  SetDirty();
}

bool TLabel::editObject(TObject* object, bool barcodeProperties, int& lastResult) {
  std::unique_ptr<TObject> copy(object->Clone());
  if (object->bUnitsStale)
    object->SetUnits();
  object->ConvertTo(GetUnit());
  LabelDialogs& dialogs = CurrentLabelDialogs();
  switch (object->Kind) {
  case TObject::KindText:
  case TObject::KindParagraph: {
    auto* text = static_cast<TText*>(object);
    bool fontChanged = false;
    lastResult = editInWizard(object, *copy, [&] { return dialogs.TextWizard(*text, false, fontChanged); });
    return true;
  }
  case TObject::KindRectangle: {
    auto* box = static_cast<TRectangle*>(object);
    lastResult = editInWizard(object, *copy, [&] { return dialogs.RectWizard(*box); });
    return true;
  }
  case TObject::KindEllipse: {
    auto* ellipse = static_cast<TRectangle*>(object);
    lastResult = editInWizard(object, *copy, [&] { return dialogs.EllipseWizard(*ellipse); });
    return true;
  }
  case TObject::KindBarcode: {
    auto* barcode = static_cast<TBarcode*>(object);
    lastResult = editInWizard(object, *copy, [&] { return dialogs.BarcodeWizard(*barcode, false, barcodeProperties); });
    return true;
  }
  case TObject::KindPicture:
    repickPicture(static_cast<TGraphics&>(*object), *copy);
    return true;
  case TObject::KindLine:
  case TObject::KindInverse:
    return true;
  default:
    return false;
  }
}

void TLabel::DblClick(TPoint& point, bool allSelected, bool barcodeProperties, const TLPoint* labelPoint) {
  const TLPoint at = labelPoint ? *labelPoint : ScreenXY.DPtoLP(point);
  const std::vector<TObject*> snapshot = Selection;
  if (OnScreenEdit) {
    OnScreenEdit->SetResult(oseEnd);
    EndOnScreenEdit();
  }
  int lastResult = LabelDialogs::kCancel;
  bool handled = false;
  for (TObject* object : snapshot) {
    if ((!object->GetRect().Contains(at) && !allSelected) || object->IsGrouped())
      continue;
    if (!editObject(object, barcodeProperties, lastResult))
      continue;
    handled = true;
    if (!allSelected)
      break;
  }
  if (!handled)
    handled = EditGuideLine(point);
  if (!handled && !allSelected) {
    bFirstSetup = false;
    Setup(false);
  } else if (lastResult == LabelDialogs::kOk) {
    SetDirty();
    RecheckElements();
  }
  ShowInfo(true);
}
