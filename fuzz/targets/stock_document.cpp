// Stock files (.stk) opened as the document manager opens them: one plain file holding the main
// stream of a label in stock mode, read by TStockDocument into its label. The shipped printers
// stand on the spooler, so that the stock binds its printer and reads on into its body and tail.
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "storage/TStockDocument.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabelFiles();
  TStockDocument document;
  document.SetDocPath(fuzz::WriteScratchFile(QByteArrayView(data, qsizetype(size)), QStringLiteral("input.stk")));
  if (document.InitDoc())
    document.Open(0);
  fuzz::ForgetErrors();
  return 0;
}
