// Importing the objects of another label file into a part of this label.

#include "label/TLabel.h"

#include "core/ErrorHandler.h"
#include "core/TSilentError.h"
#include "label/LabelDialogs.h"
#include "objects/TObject.h"
#include "platform/TClipboard.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocManager.h"
#include "storage/voraDocument.h"

#include <QMimeData>

#include <algorithm>

namespace {

// Questions of the import and the answers that stop or clear.
constexpr int kImportSizeDiffers = 6518;
constexpr int kImportIntoUsedLabel = 6519;
constexpr long kImportAnswerStop = 8;
constexpr long kImportAnswerReplace = 4;

// The open document of that path (compared without case), or null.
TDocument* OpenDocumentOfPath(const voraDocManager& manager, const QString& path) {
  for (const auto& document : manager.GetDocuments())
    if (document->GetDocPath().compare(path, Qt::CaseInsensitive) == 0)
      return document.get();
  return nullptr;
}

// Opens a label file read-only without reports; null when it cannot be opened.
TDocument* OpenImportSource(voraDocManager& manager, const QString& path) {
  TDocTemplate* tpl = manager.MatchTemplate(path);
  const bool silent = bSilentError;
  bSilentError = true;
  manager.SetReadOnlyOpen(true);
  TDocument* document = nullptr;
  try {
    document = manager.CreateDoc(tpl ? tpl : manager.GetLabelTemplate(), path, 0);
  } catch (const std::exception&) {
    document = nullptr;
  }
  manager.SetReadOnlyOpen(false);
  bSilentError = silent;
  return document;
}

}  // namespace

int TLabel::bImportLabel(int part) {
  voraDocManager* manager = AppServices().GetDocManager();
  if (!manager || !manager->GetLabelTemplate() || !manager->GetTextLabelTemplate())
    return 0;
  const TDocTemplate& lbl = *manager->GetLabelTemplate();
  const TDocTemplate& lbt = *manager->GetTextLabelTemplate();
  const QString filter = lbl.GetDescription() + " (*.LBL)|" + lbl.GetFileFilter() + "|" + lbt.GetDescription() +
                         " (*.LBT)|" + lbt.GetFileFilter() + "|";
  QString path;
  if (!CurrentLabelDialogs().LabelOpenDialog(filter, lbl.GetDirectory(), path))
    return 1;
  Unselect();
  TDocument* source = OpenDocumentOfPath(*manager, path);
  const bool openedHere = !source;
  if (openedHere)
    source = OpenImportSource(*manager, path);
  TLabel* sourceLabel = IGetLabel(source);
  const int oldPart = Settings.CurrentPart;
  auto finish = [&](int result) {
    Settings.CurrentPart = oldPart;
    if (openedHere && source)
      manager->DeleteDoc(source);
    return result;
  };
  if (!sourceLabel || sourceLabel == this)
    return finish(0);
  Settings.CurrentPart = part;
  if (sourceLabel->Settings.LabelSizeX != Settings.LabelSizeX ||
      sourceLabel->Settings.LabelSizeY != Settings.LabelSizeY) {
    long answer = 0;
    ErrorHandler(kImportSizeDiffers, 0, &answer);
    if (answer == kImportAnswerStop)
      return finish(0);
  }
  if (ObjectCount > 1) {
    long answer = 0;
    ErrorHandler(kImportIntoUsedLabel, 0, &answer);
    std::vector<TObject*> inPart;
    std::copy_if(Objects.begin(), Objects.end(), std::back_inserter(inPart),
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
  Paste(clipboard, nullptr, true);
  Unselect();
  SetDirty();
  return finish(1);
}
