/*
 * Seeds a pool with the automation objects of a small label, then dispatches members on them by
 * number. The constructor puts the document first, then the label's objects, then its variables.
 * Call appends the objects that come back and Argument hands entries out as parameters, so results
 * feed later calls. Entries are never removed.
 */
#include "harness/AutomationPool.h"

#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TRectangle.h"
#include "platform/AutoVariant.h"
#include "text/TParagraph.h"
#include "text/TText.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

namespace fuzz {

AutomationPool::AutomationPool() {
  TLabel& label = *document_.GetLabel();
  label.GetVariables().CreatePrompted("Prompted");
  label.AttachObject(new TText(&label, label.IncObjectCount(), 100, 100));
  label.AttachObject(new TParagraph(&label, label.IncObjectCount(), 100, 900));
  label.AttachObject(new TRectangle(&label, label.IncObjectCount(), 100, 1800, 900, 400, false, false, false));
  label.AttachObject(new TBarcode(&label, label.IncObjectCount(), 100, 2600));
  label.AttachObject(new TGraphics(&label, label.IncObjectCount()));
  // The document has to be entry 0, since Call recognises it by that index.
  objects_.push_back(document_.GetUnknown());
  for (TObject* object : label.GetObjects())
    objects_.push_back(object->GetUnknown());
  for (int n = 1; n <= label.GetVariables().Get_Count(); ++n)
    objects_.push_back(label.GetVariables().Item(n)->GetUnknown());
}

void AutomationPool::Call(size_t index, int id, unsigned flags, AutoCall& call) {
  index %= objects_.size();
  // The index is already reduced here: with 8 entries, index 16 also means the document.
  const bool writesOrPrints = index == 0 && id >= 1 && id <= 10 && id != 2;
  if (writesOrPrints || !objects_[index])
    return;
  try {
    const AutoVariant result = objects_[index]->Dispatch(id, flags, call);
    // At 64 entries the call still runs, but its result is dropped.
    if (result.ToObject() && objects_.size() < kMaxObjects)
      objects_.push_back(result.ToObject());
  } catch (const AutoError&) {
  }
}

AutoVariant AutomationPool::Argument(Input& input) const {
  switch (input.Byte() % 6) {
  case 0: return AutoVariant(static_cast<qint32>(input.Word() | (input.Word() << 16)));
  case 1: return AutoVariant(input.Byte() % 2 == 1);
  // A signed word over 7 spans about -4681.14 to 4681, so 10 gives roughly 1.43.
  case 2: return AutoVariant(static_cast<double>(static_cast<int16_t>(input.Word())) / 7.0);
  case 3: return AutoVariant(QString::fromUtf8(input.Take(input.Byte())));
  case 4: return AutoVariant(objects_[input.Byte() % objects_.size()]);
  default: return AutoVariant();
  }
}

}  // namespace fuzz
