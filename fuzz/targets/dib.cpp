// Device-independent bitmaps: packed DIBs and BMP file images through the platform's TDib, the
// image library's codec and its transformations, as the label's pictures use them.
#include "outside/image/DibCodec.h"
#include "outside/image/vdibl.h"
#include "platform/TDib.h"
#include "harness/FuzzInput.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const uint8_t choice = input.Byte();
  const QByteArray bytes = input.Rest();
  switch (choice % 4) {
    case 0: {
      const TDib dib = TDib::FromPacked(bytes);
      if (!dib.IsNull())
        (void)dib.ToImage(), (void)dib.ToBmpFile();
      break;
    }
    case 1: {
      const TDib dib = TDib::FromBmpFile(bytes);
      if (!dib.IsNull())
        (void)dib.ToImage(), (void)dib.ToPacked();
      break;
    }
    case 2:
      (void)DibCodec::FromPackedDib(bytes);
      (void)DibCodec::FromFileImage(bytes);
      break;
    default: {
      // The picture object's brightness and turn, with the amount and angle from the choice.
      const MemoryHandle file = MemoryBlock::fromBytes(bytes);
      MemoryHandle out;
      vdibl4AdjustBrightness(file, out, (choice >> 2) * 8 - 255);
      vdibl4Transform(file, out, (choice >> 2) * 6, choice & 0x40, choice & 0x80);
      break;
    }
  }
  return 0;
}
