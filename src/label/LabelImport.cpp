// Importing the objects of another label file into a part of this label.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "label/LabelDialogs.h"
#include "label/LabelImportFiles.h"
#include "objects/TObject.h"
#include "platform/TClipboard.h"

#include <QMimeData>

#include <algorithm>

namespace {

// Questions of the import and the answers that stop or clear.
constexpr int kImportSizeDiffers = 6518;
constexpr int kImportIntoUsedLabel = 6519;
constexpr long kImportAnswerStop = 8;
constexpr long kImportAnswerReplace = 4;

// Held without ownership; null until a storage side installs itself.
LabelImportFiles* installedImportFiles = nullptr;

}  // namespace

LabelImportFiles* CurrentImportFiles() { return installedImportFiles; }
void InstallImportFiles(LabelImportFiles* files) { installedImportFiles = files; }

// Gives 1 for a finished import and also when the user cancels the open dialog; 0 when there is no
// filter, no usable source, or the user stops at the size question.
int TLabel::bImportLabel(int part) {
  LabelImportFiles* files = CurrentImportFiles();
  QString filter, folder;
  if (!files || !files->GetOpenFilter(filter, folder))
    return 0;
  QString path;
  if (!CurrentLabelDialogs().LabelOpenDialog(filter, folder, path))
    return 1;
  Unselect();
  TLabel* sourceLabel = files->OpenImportSource(path);
  const int oldPart = d->Settings.CurrentPart;
  // Each return after the source has been asked for goes through here, so that the old current
  // part comes back and the source is closed.
  auto finish = [&](int result) {
    d->Settings.CurrentPart = oldPart;
    files->CloseImportSource();
    return result;
  };
  if (!sourceLabel || sourceLabel == this)
    return finish(0);
  d->Settings.CurrentPart = part;
  if (sourceLabel->d->Settings.LabelSizeX != d->Settings.LabelSizeX ||
      sourceLabel->d->Settings.LabelSizeY != d->Settings.LabelSizeY) {
    // Starts at 0, which is neither answer constant, so an answer left unset lets the import go
    // on.
    long answer = 0;
    ErrorHandler(kImportSizeDiffers, 0, &answer);
    if (answer == kImportAnswerStop)
      return finish(0);
  }
  if (d->ObjectCount > 1) {
    long answer = 0;
    ErrorHandler(kImportIntoUsedLabel, 0, &answer);
    // Gathered before any is detached, because detaching changes the list being walked.
    std::vector<TObject*> inPart;
    std::copy_if(d->Objects.begin(), d->Objects.end(), std::back_inserter(inPart),
                 [part](const TObject* object) { return object->PageNumber == part; });
    if (!inPart.empty() && answer == kImportAnswerReplace)
      for (TObject* object : inPart)
        DetachObject(object, true);
  }
  // A clipboard of the import's own: the user's clipboard keeps what it holds.
  QMimeData transfer;
  TClipboard clipboard(transfer);
  sourceLabel->SelectAll(kAllKinds);
  sourceLabel->Copy(clipboard);
  sourceLabel->Unselect();
  // Has to come before finish, while the part asked for is still the current one.
  Paste(clipboard, nullptr, true);
  Unselect();
  SetDirty();
  return finish(1);
}
