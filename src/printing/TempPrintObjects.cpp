#include "printing/TempPrintObjects.h"

#include "label/TLabel.h"
#include "objects/TObject.h"

void TempPrintObjects::CreateTempPrintObjects(TLabel& label) {
  DestroyTempPrintObjects();
  label_ = &label;
  // A copy: attaching the extra objects changes the label's list.
  const std::vector<TObject*> owners = label.GetObjects();
  for (TObject* object : owners)
    if (object->NeedsAdditionalPrintObjects())
      object->GetAdditionalPrintObjects(objects_);
  for (TObject* extra : objects_)
    label.AttachObject(extra);
}

void TempPrintObjects::DestroyTempPrintObjects() {
  for (TObject* extra : objects_)
    label_->DetachObject(extra, true);  // its variable loses the user it gained
  objects_.clear();
}
