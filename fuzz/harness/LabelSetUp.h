#pragma once
// What a label needs around it while the fuzzer loads records into it: the outside servers, with
// the error server's message box answering OK without showing anything.

namespace fuzz {
// Once per process; later calls do nothing.
void PrepareLabels();
// Drops the errors a load collected, so that they do not pile up from one input to the next.
void ForgetErrors();
}  // namespace fuzz
