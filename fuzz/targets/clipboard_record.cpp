// The label's clipboard record ("VORA Label") as any program could put it on the clipboard, pasted
// into a label: its numbered streams, then the variables, functions and objects in clipboard mode,
// merged into the label.
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"
#include "platform/TClipboard.h"

#include <QMimeData>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  QMimeData mime;
  TClipboard clipboard(mime);
  clipboard.SetData(QStringLiteral("VORA Label"), QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  TLabel label;
  label.Paste(clipboard, nullptr, false);
  fuzz::ForgetErrors();
  return 0;
}
