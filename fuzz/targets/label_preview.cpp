// The preview of the label open dialog: a label file (compound file) or a stock file read by the
// light loaders for their three texts and stored picture, which is then drawn. The first byte's
// bit 0 picks the stock loader; the rest is the file.
#include "dialogs/PreviewLoaders.h"
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "platform/TXOwl.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loaders report a damaged file through the error server.
  fuzz::PrepareLabels();
  fuzz::Input input(data, size);
  const bool stock = input.Byte() & 1;
  const QByteArray file = input.Rest();
  TVoraLoader label;
  TStockLoader stockLoader;
  TPreviewLoader& loader = stock ? static_cast<TPreviewLoader&>(stockLoader) : label;
  loader.SetDocPath(fuzz::WriteScratchFile(file, stock ? QStringLiteral("input.stk") : QStringLiteral("input.lbl")));
  try {
    if (loader.Open(0) && loader.Preview)
      (void)loader.Preview->ToImage();
  } catch (const TXOwl&) {
    // The stock loader's refusal of a file it cannot open.
  }
  fuzz::ForgetErrors();
  return 0;
}
