// Outside clients' calls on a label document with one object of each kind (fuzz/harness/
// AutomationPool.h): each call takes an object of the pool, a member id, invoke flags and positional
// and named arguments of any type from the input, as the session bus hands them to Dispatch.
#include "harness/AutomationPool.h"
#include "harness/LabelSetUp.h"

#include <cstdint>

namespace {
constexpr int kMaxCalls = 32;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  fuzz::Input input(data, size);
  fuzz::AutomationPool pool;
  for (int call = 0; call < kMaxCalls && !input.AtEnd(); ++call) {
    const size_t which = input.Byte();
    const int id = static_cast<int16_t>(input.Word()) % 128;
    const unsigned flags = input.Byte() & 0xF;
    AutoCall arguments;
    for (int n = input.Byte() % 6; n > 0; --n)
      arguments.positional.push_back(pool.Argument(input));
    for (int n = input.Byte() % 3; n > 0; --n)
      arguments.named.emplace_back(static_cast<int8_t>(input.Byte()) % 8, pool.Argument(input));
    pool.Call(which, id, flags, arguments);
  }
  fuzz::ForgetErrors();
  return 0;
}
