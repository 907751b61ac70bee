#pragma once
// The label of the dynamic-value file's target and seeds: two counters that keep their last values
// beside it (Serial and Batch) and a counter that rolls over with the date (Day), its document
// "counters.lbl" in the scratch folder, so that its file is "counters.dvv" there.

#include "storage/voraDocument.h"

class TVar;

namespace fuzz {

// Fills the document's label; the label's Serial counter.
TVar* MakeCounterLabel(voraDocument& document);

}  // namespace fuzz
