#include "platform/HeapTuning.h"

#include <malloc.h>

namespace HeapTuning {

void keepHeapTop() {
  // Setting the top pad fixes the large-block threshold at its default, 128 KB; it is raised too,
  // or every page's larger buffers would come and go as mappings of their own.
  mallopt(M_TOP_PAD, kTopPadBytes);
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

}  // namespace HeapTuning
