// Label files opened as the document manager opens them: the compound file, its numbered streams
// handed to the label, and its summary property sets; or the text form when the bytes look like one.
// The shipped printers stand on the spooler, so that the label binds its printer and reads on into
// its body and tail.
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"
#include "storage/voraDocument.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabelFiles();
  voraDocument document;
  document.SetDocPath(fuzz::WriteScratchFile(QByteArrayView(data, qsizetype(size)), QStringLiteral("input.lbl")));
  if (document.InitDoc())
    document.Open(TStorageDocument::ofRead | TStorageDocument::ofTransacted);
  fuzz::ForgetErrors();
  return 0;
}
