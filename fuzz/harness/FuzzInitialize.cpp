// The set-up every fuzz target shares, found by libFuzzer under its own name.
#include "harness/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  return 0;
}
