// A label file opened as the document manager opens it (the compound file, or the text form when the
// bytes look like one), then saved, reopened from what was saved and saved again: the two saves must
// be equal, byte for byte in every numbered stream, or the reader and the writer disagree about a
// value the file holds. The shipped printers stand on the spooler, so that the label binds its
// printer and reads on into its body and tail.
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"
#include "outside/common/TIOError.h"
#include "storage/voraDocument.h"

#include <cstdint>
#include <cstdlib>
#include <exception>

namespace {

// The label's numbered streams as it saves them; empty when the save fails.
QByteArray Saved(TLabel& label) {
  try {
    return fuzz::SaveBinarySection([&](TIO& io) {
      if (!label.Save(io))
        throw TIOError("the label did not save");
    });
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabelFiles();
  voraDocument document;
  document.SetDocPath(fuzz::WriteScratchFile(QByteArrayView(data, qsizetype(size)), QStringLiteral("input.lbl")));
  const bool opened = document.InitDoc() && document.Open(TStorageDocument::ofRead | TStorageDocument::ofTransacted);
  fuzz::ForgetErrors();
  if (!opened)
    return 0;
  TLabel& label = *document.GetLabel();
  label.SetTextForm(false);
  const QByteArray first = Saved(label);
  if (first.isEmpty())
    return 0;
  voraDocument again;
  bool loaded = false;
  try {
    fuzz::LoadSection(0, first, [&](TIO& io) { loaded = again.GetLabel()->Load(io); });
  } catch (const std::exception&) {
    loaded = false;
  }
  if (!loaded)
    std::abort();  // what the label saved does not open again
  if (Saved(*again.GetLabel()) != first)
    std::abort();  // saved again it differs
  fuzz::ForgetErrors();
  return 0;
}
