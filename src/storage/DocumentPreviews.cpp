// The label's preview pictures in streams of their own beside the body, so that open dialogs can
// show a label without reading it.
#include "storage/voraDocument.h"

#include "core/ErrorHandler.h"
#include "label/TLabel.h"
#include "outside/common/TIO.h"

bool voraDocument::writePreviewStreams() {
  const std::pair<const char*, bool (TLabel::*)(TIO&)> previews[] = {{kPreviewStream, &TLabel::SavePreview},
                                                                      {kBigPreviewStream, &TLabel::SavePreviewBig}};
  for (const auto& [name, save] : previews) {
    std::unique_ptr<ByteOutput> stream = OutStream(QString::fromLatin1(name));
    if (!stream) {
      ErrorHandler(kStreamError, 0, nullptr, name);
      return false;
    }
    try {
      TIO io;
      io.AttachOutStream(0, stream.get());
      (GetLabel()->*save)(io);
      io.Close();
    } catch (const std::exception& error) {
      ReportStreamError(error);
      return false;
    }
  }
  return true;
}
