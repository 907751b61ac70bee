#pragma once
// The C library's allocator, set once at start-up for printing: it keeps a pad at the top of its
// heap and hands back no memory below that, and takes large blocks from the heap too, so that a
// run of pages that each allocate and free the same buffers (a PDF page's compression state, a
// page image) reuses them instead of getting fresh zeroed pages from the system every time.
namespace HeapTuning {

inline constexpr int kTopPadBytes = 64 * 1024 * 1024;
inline constexpr int kLargeBlockBytes = 32 * 1024 * 1024;

void keepHeapTop();

}  // namespace HeapTuning
