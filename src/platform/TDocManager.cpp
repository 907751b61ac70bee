/*
 * Makes, finds and deletes documents and hands out the templates they come from. Both lists own
 * their entries, so a raw pointer returned here is valid only while its entry exists. CreateDoc
 * lists a document once it has been opened; CloseDoc asks FlushDoc and then leaves the removal to
 * DeleteDoc. When views are set, DeleteDoc tells them before the document goes.
 */
#include "platform/TDocManager.h"

#include "platform/MessageBox.h"

#include <algorithm>

TDocManager::~TDocManager() = default;

TDocTemplate* TDocManager::AddTemplate(std::unique_ptr<TDocTemplate> tpl) {
  Templates.push_back(std::move(tpl));
  return Templates.back().get();
}

std::vector<TDocTemplate*> TDocManager::GetTemplates() const {
  std::vector<TDocTemplate*> all;
  for (const auto& tpl : Templates)
    all.push_back(tpl.get());
  return all;
}

std::vector<TDocTemplate*> TDocManager::GetNewTemplates() const {
  std::vector<TDocTemplate*> visible;
  for (const auto& tpl : Templates)
    if (tpl->IsVisible())
      visible.push_back(tpl.get());
  return visible;
}

std::vector<TDocTemplate*> TDocManager::GetSaveTemplates(const TDocument& document, bool sameDoc) const {
  std::vector<TDocTemplate*> offered;
  for (const auto& tpl : Templates)
    if (!sameDoc || tpl->IsMyKindOfDoc(document))
      offered.push_back(tpl.get());
  return offered;
}

QString TDocManager::GetTemplateDescription(const std::vector<TDocTemplate*>& templates) {
  QString description;
  for (const TDocTemplate* tpl : templates)
    description += tpl->GetDescription() + QLatin1Char('|') + tpl->GetFileFilter() + QLatin1Char('|');
  return description;
}

TDocument* TDocManager::CreateDoc(TDocTemplate* tpl, const QString& path, unsigned flags) {
  if (!tpl)
    return nullptr;
  const bool isNew = (flags & TDocTemplate::dtNewDoc) != 0;
  const bool opening = !isNew && tpl->IsFlagSet(TDocTemplate::dtAutoOpen);
  std::unique_ptr<TDocument> document = tpl->ConstructDoc(opening);
  document->SetTemplate(tpl);
  // Template and path are set before InitDoc, so that an override can consult both.
  document->SetDocPath(isNew ? QString() : path);
  if (!document->InitDoc())
    return nullptr;
  if (!isNew && tpl->IsFlagSet(TDocTemplate::dtAutoOpen) && !document->Open(0)) {
    PostDocError(*document, kUnableToOpen, MB_OK);
    return nullptr;
  }
  // Only a document that got through InitDoc and Open reaches the list; on the earlier returns
  // unique_ptr deletes it.
  Documents.push_back(std::move(document));
  CurrentDoc = Documents.back().get();
  if (Views && !(flags & TDocTemplate::dtNoAutoView))
    Views->EvNewView(*CurrentDoc);
  return CurrentDoc;
}

TDocument* TDocManager::FindDocument(const QString& path) const {
  for (const auto& document : Documents)
    if (document->GetDocPath() == path)
      return document.get();
  return nullptr;
}

bool TDocManager::CloseDoc(TDocument* document) {
  if (!document || !FlushDoc(*document))
    return false;
  return DeleteDoc(document);
}

bool TDocManager::DeleteDoc(TDocument* document) {
  const auto found = std::find_if(Documents.begin(), Documents.end(),
                                  [document](const auto& open) { return open.get() == document; });
  // The search compares addresses only, so a pointer the list does not hold is turned away before
  // it is dereferenced.
  if (found == Documents.end())
    return false;
  if (Views)
    Views->EvCloseView(*document);
  document->Close();
  // Taken out of the list first, so that the destructor runs on return, when neither the list nor
  // CurrentDoc refers to the document.
  std::unique_ptr<TDocument> closing = std::move(*found);
  Documents.erase(found);
  if (CurrentDoc == document)
    CurrentDoc = Documents.empty() ? nullptr : Documents.back().get();
  return true;
}
