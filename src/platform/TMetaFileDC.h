#pragma once
// A context that records drawing into an enhanced metafile, at the resolution of a reference
// context (the label's printer, or the screen when there is none). Close ends the recording.

#include "platform/TDC.h"
#include "platform/TEnhMetaFilePict.h"

#include <QPicture>

class TMetaFileDC : public TDC {
public:
  // frame: the picture's extent in 0.01 mm; null to take the extent of what gets drawn.
  TMetaFileDC(const TDC* reference, const TRect* frame, const QString& description);
  ~TMetaFileDC() override;

  TEnhMetaFilePict Close();

private:
  QPicture picture_;
  std::optional<TRect> frame_;
  QString description_;
  bool closed_ = false;
};
