// The label's preview pictures in streams of their own beside the body, so that open dialogs can
// show a label without reading it.
#include "storage/voraDocument.h"

#include "core/ErrorHandler.h"
#include "label/TLabel.h"
#include "outside/common/TIO.h"

bool voraDocument::writePreviewStreams() {
  std::unique_ptr<ByteOutput> small = OutStream(QString::fromLatin1(kPreviewStream));
  std::unique_ptr<ByteOutput> big = small ? OutStream(QString::fromLatin1(kBigPreviewStream)) : nullptr;
  if (!big) {
    ErrorHandler(kStreamError, 0, nullptr, small ? kBigPreviewStream : kPreviewStream);
    return false;
  }
  try {
    TIO smallIO, bigIO;
    smallIO.AttachOutStream(0, small.get());
    bigIO.AttachOutStream(0, big.get());
    GetLabel()->SavePreviews(smallIO, bigIO);
    smallIO.Close();
    bigIO.Close();
  } catch (const std::exception& error) {
    ReportStreamError(error);
    return false;
  }
  return true;
}
