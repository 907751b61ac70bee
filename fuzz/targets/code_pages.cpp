// Narrow text in the Windows code pages: bytes made wide and back in the code page the first byte
// picks.
#include "platform/CodePages.h"
#include "harness/FuzzInput.h"

#include <cstdint>

namespace {
constexpr int kCodePages[] = {CodePages::kAnsi, 874, 932, 936, 949, 950, 1250, 1251, 1252,
                              1253, 1254, 1255, 1256, 1257, 1258, CodePages::kUtf8};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const uint8_t choice = input.Byte();
  const int codePage = kCodePages[choice % std::size(kCodePages)];
  const QString wide = CodePages::toWide(input.Rest(), codePage);
  bool lossless = true;
  (void)CodePages::toNarrow(wide, codePage, &lossless);
  (void)CodePages::fromCharset(choice);
  return 0;
}
