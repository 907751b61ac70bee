// The label's preview pictures in streams of their own beside the body, so that open dialogs can
// show a label without reading it. A save of an unchanged label writes the previews it painted last;
// one that changed objects only paints the last picture again where they changed.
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
    const SavedPreviews::Records records =
        previews.Recorded(*GetLabel(), PreviewKey(*GetLabel(), std::exchange(previews.body, {})));
    WriteRecord(*small, records.small);
    WriteRecord(*big, records.big);
  } catch (const std::exception& error) {
    ReportStreamError(error);
    return false;
  }
  return true;
}
