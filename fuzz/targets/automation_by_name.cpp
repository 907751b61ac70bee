// Outside clients' calls by member name on a label document with one object of each kind (fuzz/
// harness/AutomationPool.h), as InvokeByName and Invoke over GetIDsOfNames arrive from the session
// bus: the names are looked up as the bus's server looks them up, by the folded name, then the call
// goes to Dispatch. Each call takes an object of the pool and a choice byte: an even one names one of
// the object's own members (from its type information, its letters' case turned by the input), an
// odd one gives a name of the input's bytes; then the argument names, invoke flags and arguments.
#include "harness/AutomationPool.h"
#include "harness/LabelSetUp.h"

#include <QStringList>

#include <cstdint>

namespace {

constexpr int kMaxCalls = 32;
constexpr int kMaxNameBytes = 64;

QString MemberName(fuzz::Input& input, const AutoObject& object) {
  const uint8_t choice = input.Byte();
  if (choice % 2 == 1)
    return QString::fromUtf8(input.Take(input.Byte() % kMaxNameBytes));
  const std::vector<AutoMemberInfo> members = object.GetTypeInfo().members;
  if (members.empty())
    return {};
  QString name = members[input.Byte() % members.size()].name;
  for (qsizetype i = 0; i < name.size(); ++i)
    if ((choice >> (1 + i % 7)) & 1)
      name[i] = name[i].isUpper() ? name[i].toLower() : name[i].toUpper();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  fuzz::Input input(data, size);
  fuzz::AutomationPool pool;
  for (int call = 0; call < kMaxCalls && !input.AtEnd(); ++call) {
    const size_t which = input.Byte();
    AutoObject* object = pool.At(which);
    if (!object)
      continue;
    QStringList names{MemberName(input, *object)};
    for (int n = input.Byte() % 3; n > 0; --n)
      names << QString::fromUtf8(input.Take(input.Byte() % kMaxNameBytes));
    const unsigned flags = input.Byte() & 0xF;
    AutoCall arguments;
    for (int n = input.Byte() % 6; n > 0; --n)
      arguments.positional.push_back(pool.Argument(input));
    std::vector<int> ids;
    try {
      ids = object->GetIDsOfNames(names);
    } catch (const AutoError&) {
      continue;  // an unknown name
    }
    for (size_t n = 1; n < ids.size(); ++n)
      arguments.named.emplace_back(ids[n], pool.Argument(input));
    pool.Call(which, ids.front(), flags, arguments);
  }
  fuzz::ForgetErrors();
  return 0;
}
