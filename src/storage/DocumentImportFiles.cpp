/*
 * Finds or opens the label file that an import reads from, and closes it again if the import
 * opened it. OpenImportSource prefers a document that is already open; otherwise it opens the file
 * read-only and keeps the new document in OpenedHere. CloseImportSource deletes just that one, so
 * a document that was open before stays open.
 */
#include "storage/DocumentImportFiles.h"

#include "core/TSilentError.h"
#include "platform/TDocTemplate.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocManager.h"
#include "storage/voraDocument.h"

namespace {

// The open document of that path (compared without case), or null.
TDocument* OpenDocumentOfPath(const voraDocManager& manager, const QString& path) {
  for (const auto& document : manager.GetDocuments())
    if (document->GetDocPath().compare(path, Qt::CaseInsensitive) == 0)
      return document.get();
  return nullptr;
}

// Opens a label file read-only without reports; null when it cannot be opened.
TDocument* OpenReadOnly(voraDocManager& manager, const QString& path) {
  TDocTemplate* tpl = manager.MatchTemplate(path);
  // The earlier value is kept and put back, so a caller that was already silent stays silent.
  const bool silent = bSilentError;
  bSilentError = true;
  manager.SetReadOnlyOpen(true);
  TDocument* document = nullptr;
  try {
    // A path that matches no template is opened as a label. A std::exception ends as null, so the
    // two flags below are still reset.
    document = manager.CreateDoc(tpl ? tpl : manager.GetLabelTemplate(), path, 0);
  } catch (const std::exception&) {
    document = nullptr;
  }
  manager.SetReadOnlyOpen(false);
  bSilentError = silent;
  return document;
}

}  // namespace

bool DocumentImportFiles::GetOpenFilter(QString& filter, QString& folder) {
  voraDocManager* manager = AppServices().GetDocManager();
  if (!manager || !manager->GetLabelTemplate() || !manager->GetTextLabelTemplate())
    return false;
  const TDocTemplate& lbl = *manager->GetLabelTemplate();
  const TDocTemplate& lbt = *manager->GetTextLabelTemplate();
  filter = lbl.GetDescription() + "|" + lbl.GetFileFilter() + "|" + lbt.GetDescription() + "|" + lbt.GetFileFilter() + "|";
  folder = lbl.GetDirectory();
  return true;
}

TLabel* DocumentImportFiles::OpenImportSource(const QString& path) {
  voraDocManager* manager = AppServices().GetDocManager();
  if (!manager)
    return nullptr;
  TDocument* source = OpenDocumentOfPath(*manager, path);
  if (!source)
    source = OpenedHere = OpenReadOnly(*manager, path);
  return IGetLabel(source);
}

void DocumentImportFiles::CloseImportSource() {
  if (OpenedHere)
    if (voraDocManager* manager = AppServices().GetDocManager())
      manager->DeleteDoc(OpenedHere);
  // Once cleared, a second call has nothing to delete.
  OpenedHere = nullptr;
}
