// Outside clients' calls on a label document with one object of each kind: each call takes an
// object of the pool, a member id, invoke flags and positional and named arguments of any type from
// the input, as the session bus hands them to Dispatch. Objects that calls hand back join the pool.
// The document's own members that write files or print (ids 1 to 10 but Application) are left out:
// their paths come from the client and are not what this target reads.
#include "automation/IVoraLabel.h"
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TRectangle.h"
#include "storage/voraDocument.h"
#include "text/TParagraph.h"
#include "text/TText.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr size_t kMaxPool = 64;
constexpr int kMaxCalls = 32;

struct Pool {
  voraDocument document;
  std::vector<AutoObjectPtr> objects;

  Pool() {
    TLabel& label = *document.GetLabel();
    label.GetVariables().CreatePrompted("Prompted");
    label.AttachObject(new TText(&label, label.IncObjectCount(), 100, 100));
    label.AttachObject(new TParagraph(&label, label.IncObjectCount(), 100, 900));
    label.AttachObject(new TRectangle(&label, label.IncObjectCount(), 100, 1800, 900, 400, false, false, false));
    label.AttachObject(new TBarcode(&label, label.IncObjectCount(), 100, 2600));
    label.AttachObject(new TGraphics(&label, label.IncObjectCount()));
    objects.push_back(document.GetUnknown());
    for (TObject* object : label.GetObjects())
      objects.push_back(object->GetUnknown());
    for (int n = 1; n <= label.GetVariables().Get_Count(); ++n)
      objects.push_back(label.GetVariables().Item(n)->GetUnknown());
  }
};

AutoVariant Argument(fuzz::Input& input, const Pool& pool) {
  switch (input.Byte() % 6) {
  case 0: return AutoVariant(static_cast<qint32>(input.Word() | (input.Word() << 16)));
  case 1: return AutoVariant(input.Byte() % 2 == 1);
  case 2: return AutoVariant(static_cast<double>(static_cast<int16_t>(input.Word())) / 7.0);
  case 3: return AutoVariant(QString::fromUtf8(input.Take(input.Byte())));
  case 4: return AutoVariant(pool.objects[input.Byte() % pool.objects.size()]);
  default: return AutoVariant();
  }
}

bool IsLeftOut(size_t object, int id) { return object == 0 && id >= 1 && id <= 10 && id != 2; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  fuzz::Input input(data, size);
  Pool pool;
  for (int call = 0; call < kMaxCalls && !input.AtEnd(); ++call) {
    const size_t which = input.Byte() % pool.objects.size();
    const int id = static_cast<int16_t>(input.Word()) % 128;
    const unsigned flags = input.Byte() & 0xF;
    AutoCall arguments;
    for (int n = input.Byte() % 6; n > 0; --n)
      arguments.positional.push_back(Argument(input, pool));
    for (int n = input.Byte() % 3; n > 0; --n)
      arguments.named.emplace_back(static_cast<int8_t>(input.Byte()) % 8, Argument(input, pool));
    if (IsLeftOut(which, id) || !pool.objects[which])
      continue;
    try {
      const AutoVariant result = pool.objects[which]->Dispatch(id, flags, arguments);
      if (result.ToObject() && pool.objects.size() < kMaxPool)
        pool.objects.push_back(result.ToObject());
    } catch (const AutoError&) {
    }
  }
  fuzz::ForgetErrors();
  return 0;
}
