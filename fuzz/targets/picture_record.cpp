// A picture object's record with its embedded picture in any of the three forms (the first byte
// picks binary, text or XML), read into a label as opening a label file does, then drawn.
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  fuzz::Input input(data, size);
  const uint8_t form = input.Byte();
  TLabel label;
  TGraphics picture(&label, 1);
  bool read = false;
  fuzz::LoadSection(form, input.Rest(), [&](TIO& io) {
    try {
      picture.ReadRecord(io, false, true);
      read = true;
    } catch (const TXOwl&) {
      // A picture the loader drops (missing file, damaged metafile).
    }
  });
  if (read) {
    picture.Rect = TLRect(0, 0, 500, 500);
    picture.Update();
    TBitmap bitmap(64, 64, 32);
    TMemoryDC dc(bitmap, 96, 96);
    picture.Show(dc, picture.Rect);
  }
  fuzz::ForgetErrors();
  return 0;
}
