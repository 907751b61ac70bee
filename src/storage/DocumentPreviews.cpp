// The label's preview pictures in streams of their own beside the body, so that open dialogs can
// show a label without reading it. A save of an unchanged label writes the previews it painted last.
#include "storage/voraDocument.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "label/SavedPreviews.h"
#include "label/TLabel.h"
#include "outside/common/TIO.h"

#include <utility>

namespace {

// The preference "Variable View Mode" that shows variables by name, as the saved bytes hold them.
constexpr int kNamesViewMode = 0;

// What the previews of a label that saved that body are drawn from; no key where they depend on
// more (sample values shown in place of the names).
SavedPreviews::Key PreviewKey(const TLabel& label, QByteArrayList body) {
  if (body.isEmpty() || DeskTop.nVariableViewMode != kNamesViewMode)
    return {};
  return {std::move(body), QByteArray::number(label.GetCurrentPage()) + ',' + QByteArray::number(label.GetCurrentSide()) +
                               ',' + QByteArray::number(DeskTop.bSavePreview ? 1 : 0)};
}

SavedPreviews::Records PaintedPreviews(TLabel& label) {
  MemoryByteOutput small, big;
  TIO smallIO, bigIO;
  smallIO.AttachOutStream(0, &small);
  bigIO.AttachOutStream(0, &big);
  label.SavePreviews(smallIO, bigIO);
  smallIO.Close();
  bigIO.Close();
  return {small.data(), big.data()};
}

// The record's bytes as the label wrote them.
void WriteRecord(ByteOutput& stream, const QByteArray& record) {
  if (!stream.write(record.constData(), record.size()) || !stream.flush())
    throw TIOError("a preview could not be written");
}

}  // namespace

bool voraDocument::writePreviewStreams() {
  std::unique_ptr<ByteOutput> small = OutStream(QString::fromLatin1(kPreviewStream));
  std::unique_ptr<ByteOutput> big = small ? OutStream(QString::fromLatin1(kBigPreviewStream)) : nullptr;
  if (!big) {
    ErrorHandler(kStreamError, 0, nullptr, small ? kBigPreviewStream : kPreviewStream);
    return false;
  }
  try {
    SavedPreviews& previews = SavedPreviews::Of(*GetLabel());
    SavedPreviews::Key key = PreviewKey(*GetLabel(), std::exchange(previews.body, {}));
    SavedPreviews::Records records;
    if (const SavedPreviews::Records* kept = previews.Find(key)) {
      records = *kept;
    } else {
      records = PaintedPreviews(*GetLabel());
      previews.Keep(std::move(key), records);
    }
    WriteRecord(*small, records.small);
    WriteRecord(*big, records.big);
  } catch (const std::exception& error) {
    ReportStreamError(error);
    return false;
  }
  return true;
}
