// The label's OLE objects and the parts of its document.

#include "label/TLabel.h"

#include "objects/TOleObject.h"
#include "platform/TOcPart.h"

#include <algorithm>

void TLabel::RescanOleObjects(const std::vector<std::shared_ptr<TOcPart>>& parts, bool attach) {
  std::vector<TOleObject*> oleObjects;
  for (TObject* object : Objects)
    if (auto* ole = dynamic_cast<TOleObject*>(object))
      oleObjects.push_back(ole);
  for (TOleObject* ole : oleObjects)
    ole->bPartFound = 0;
  for (const std::shared_ptr<TOcPart>& part : parts) {
    const QString name = part->GetName();
    for (TOleObject* ole : oleObjects) {
      if (ole->PartName != name)
        continue;
      ole->bPartFound = 1;
      if (attach) {
        ole->Attach(part);
        ole->SetOleRect();
      }
    }
  }
  for (TOleObject* ole : oleObjects)
    if (!ole->bPartFound)
      DetachObject(ole, true);
}
