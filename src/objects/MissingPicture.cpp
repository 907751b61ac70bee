#include "objects/MissingPicture.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "outside/image/PictureDialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kMissingFileDetail = 15030;
// The brand row the picture file dialog is opened with.
constexpr int kBrowseOemRow = 10;

// The picture file dialog starts at the missing file's name, in its folder while that is there;
// the chosen file replaces the missing one in the same object, so that its place, size, name and
// settings stay as the label had them. False when the user cancelled or the file is no picture
// (reported).
bool TakeBrowsedFile(TGraphics& picture) {
  const QFileInfo missing(picture.FileName.GetWide());
  QString chosen = missing.fileName();
  const QString folder = missing.dir().exists() ? missing.absolutePath() : DeskTop.sLastGraphicsDir;
  const HWND owner = picture.GetLabel() ? picture.GetLabel()->GetParent() : 0;
  if (!vdibl4Open(owner, chosen, folder, kBrowseOemRow, DeskTop.GetLanguageId(), 0))
    return false;
  DeskTop.sLastGraphicsDir = QFileInfo(chosen).absolutePath();
  picture.FileName = TVoraContents(chosen);
  try {
    picture.CreateFromFile(true);
  } catch (const TXOwl& failure) {
    ErrorHandler(failure.Code() ? failure.Code() : kErrorWithoutId, owner);
    return false;
  }
  picture.OrigFileName = picture.FileName;
  return true;
}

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
  case TXGraphLoad::kBrowse: return TakeBrowsedFile(picture) ? PictureLoadOutcome::Kept : PictureLoadOutcome::Dropped;
  default:
    ExtVoraError.AddError(kMissingFileDetail, TVoraContents(QStringLiteral("FileName=") + failure.Text()));
    ErrorHandler(TXGraphLoad::kFileMissing, 0, nullptr, TVoraContents(failure.Text()).GetNarrow().constData());
    return PictureLoadOutcome::Dropped;
  }
}
