#include "printer/TRFIDTag.h"

#include "core/ErrorHandler.h"
#include "label/TLabel.h"
#include "objects/TObject.h"

void TRFIDTag::RecheckRFIDObjects() {
  bool changed = false;
  for (TObject* object : Owner->GetObjects()) {
    if (object->ContentsSource != TObject::kRFIDContents) {
      object->RFIDField = 0;
      continue;
    }
    object->ContentsSource = TObject::kOrdinaryContents;
    object->RFIDField = 0;
    object->GetLimits();
    object->Update();
    Owner->InvalidateObject(object);
    changed = true;
  }
  if (changed)
    ErrorHandler(kObjectsMadeOrdinary, Owner->GetParent());
}
