#include "objects/MissingPicture.h"

#include "core/ErrorHandler.h"
#include "core/TExtVoraError.h"
#include "objects/TGraphics.h"

namespace {
constexpr int kMissingFileDetail = 15030;
}  // namespace

PictureLoadOutcome TakePictureLoadFailure(TGraphics& picture, const TXGraphLoad& failure) {
  switch (failure.Code()) {
  case TXGraphLoad::kIgnore:
    picture.Status = TGraphics::kStatusFileIgnored;
    try {
      picture.CreateFromFile(true);
    } catch (const TXOwl&) {
      return PictureLoadOutcome::Dropped;
    }
    return PictureLoadOutcome::Kept;
  case TXGraphLoad::kDiscard: return PictureLoadOutcome::Dropped;
  case TXGraphLoad::kBrowse: return PictureLoadOutcome::DroppedToBrowse;
  default:
    ExtVoraError.AddError(kMissingFileDetail, TVoraContents(QStringLiteral("FileName=") + failure.Text()));
    ErrorHandler(TXGraphLoad::kFileMissing);
    return PictureLoadOutcome::Dropped;
  }
}
