// The save side of the document manager: Save, Save As with the conversions between binary
// labels, text-form labels and stocks, and the question before a changed document is closed.

#include "storage/voraDocManager.h"

#include "core/ErrorHandler.h"
#include "core/HelpUtilities.h"
#include "core/ProgramMode.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "core/TVoraOpenSave.h"
#include "label/TLabel.h"
#include "platform/MessageBox.h"
#include "platform/TXOwl.h"
#include "storage/TStockDocument.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

constexpr const char* kTextFormFilter = "*.lbt";
constexpr const char* kHiddenTextFormFilter = "*.999";

// Shows the text-form template again when the save command ends, however it ends.
class TextFormTemplateRestorer {
public:
  explicit TextFormTemplateRestorer(voraDocManager& manager) : Manager(manager) {}
  ~TextFormTemplateRestorer() { Manager.EnableLBTFiles(); }
  TextFormTemplateRestorer(const TextFormTemplateRestorer&) = delete;
  TextFormTemplateRestorer& operator=(const TextFormTemplateRestorer&) = delete;

private:
  voraDocManager& Manager;
};

voraDocument& DowncastSavedLabelDocument(TDocument& document) {
  auto* label = dynamic_cast<voraDocument*>(&document);
  if (!label)
    throw TXOwl(QStringLiteral("Can not downcast voraDoc"));
  return *label;
}

// Takes the label out of a label or stock document, which is left without one.
TLabel* DetachSavedLabel(TDocument& document) {
  if (auto* stock = dynamic_cast<TStockDocument*>(&document))
    return stock->DetachLabel();
  return DowncastSavedLabelDocument(document).DetachLabel();
}

QString DocumentWebPath(const TDocument* document) {
  const auto* label = dynamic_cast<const voraDocument*>(document);
  return label ? label->GetWebPath().GetWide() : QString();
}

// The path or web location the user knows the document by, for the recent-files list.
QString DocumentRecentPath(const TDocument& document) {
  const QString web = DocumentWebPath(&document);
  return web.isEmpty() ? document.GetDocPath() : web;
}

// "<folder>/<prefix><separator><name>": the name offered for a copy of a read-only document.
QString ReadOnlyCopyName(const QString& path, const QString& separator) {
  const QFileInfo file(path);
  return file.dir().filePath(ResourceText(voraDocManager::kCopyOfPrefix) + separator + file.fileName());
}

void SetDocumentWebLocation(TDocument& document, const QString& webPath) {
  if (auto* label = dynamic_cast<voraDocument*>(&document))
    label->SetWebPath(TVoraContents(TVoraOpenSave::IsWebFile(webPath) ? webPath : QString()));
}

// Gives the document back its path and web location after a refused save.
void RestoreDocumentPath(TDocument& document, const QString& path, const QString& webPath) {
  document.SetDocPath(path);
  SetDocumentWebLocation(document, webPath);
}

}  // namespace

void voraDocManager::EnableLBTFiles() {
  if (!TextLabelTemplate)
    return;
  TextLabelTemplate->SetFileFilter(QString::fromLatin1(kTextFormFilter));
  TextLabelTemplate->ClearFlag(TDocTemplate::dtHidden);
}

void voraDocManager::DisableLBTFiles() {
  if (!TextLabelTemplate)
    return;
  TextLabelTemplate->SetFlag(TDocTemplate::dtHidden);
  TextLabelTemplate->SetFileFilter(QString::fromLatin1(kHiddenTextFormFilter));
}

void voraDocManager::SwitchLBTFiles() {
  if (DeskTop.bEnableLBTFiles)
    EnableLBTFiles();
  else
    DisableLBTFiles();
}

void voraDocManager::SetCorrectExt(TDocument& document) {
  if (DeskTop.bEnableLBTFiles || !dynamic_cast<voraDocument*>(&document))
    return;
  const QString path = document.GetDocPath();
  const QFileInfo file(path);
  const qsizetype dot = file.fileName().lastIndexOf(QLatin1Char('.'));
  if (dot <= 0 || !file.fileName().mid(dot).contains(QLatin1String(".lbt")))
    return;
  document.SetDocPath(file.dir().filePath(file.fileName().left(dot) + QStringLiteral(".lbl")));
}

TDocTemplate* voraDocManager::SelectAnySave(TDocument& document, bool sameDoc) {
  const std::vector<TDocTemplate*> templates = GetSaveTemplates(document, sameDoc);
  if (templates.empty())
    return nullptr;
  QString path = document.GetDocPath();
  QString webPath = DocumentWebPath(&document);
  const int index = SelectDocPath(templates, path, kPathListLength, webPath, kPathListLength, 0, true, &document);
  if (index <= 0 || index > int(templates.size()) || !document.SetDocPath(path))
    return nullptr;
  SetDocumentWebLocation(document, webPath);
  return templates[size_t(index - 1)];
}

// Writes the document's label to its chosen path through a temporary document of the template; the
// document keeps its label, its template and its previous path. True when the copy was written.
bool voraDocManager::WriteCopy(TDocument& document, TDocTemplate& tpl, const QString& previousPath) {
  const bool committed = WriteCopyTo(document, tpl, document.GetDocPath());
  if (committed) {
    document.SetDirty(false);
    RestoreDocumentPath(document, previousPath, DocumentWebPath(&document));
  }
  return committed;
}

bool voraDocManager::WriteCopyTo(TDocument& document, TDocTemplate& tpl, const QString& target) {
  voraDocument& source = DowncastSavedLabelDocument(document);
  TLabel* label = source.GetLabel();
  label->SetTextForm(false);
  label->SetWorkplaceArranged(false);
  SaveAsBinaryLabel = label;
  TDocument* copy = nullptr;
  try {
    copy = CreateDoc(&tpl, {}, TDocTemplate::dtNewDoc | TDocTemplate::dtNoAutoView);
  } catch (...) {
    copy = nullptr;
  }
  auto* copyDocument = dynamic_cast<voraDocument*>(copy);
  if (!copyDocument) {
    SaveAsBinaryLabel = nullptr;
    label->SetDocument(&document);
    throw TXOwl(QStringLiteral("Can not create doc"));
  }
  copyDocument->SetDocPath(target);
  copyDocument->SetDirty(true);
  const bool committed = copyDocument->Commit(true);
  // The label stays the document's, whether the copy was written or not.
  copyDocument->DetachLabel();
  label->SetDocument(&document);
  copyDocument->SetDirty(false);
  DeleteDoc(copyDocument);
  SetCurrentDoc(&document);
  return committed;
}

long voraDocManager::AskBeforeReplacing(TDocument& document) {
  // A document that cannot write its file saves under another name anyway.
  const auto* label = dynamic_cast<const voraDocument*>(&document);
  if (!label || !document.CanWrite() || !label->IsFileChangedElsewhere())
    return kReplaceOverwrite;
  long answer = kReplaceCancel;
  ErrorHandler(kFileChangedElsewhere, 0, &answer, document.GetDocPath());
  return answer;
}

bool voraDocManager::FlushDoc(TDocument& document) {
  SwitchLBTFiles();
  TextFormTemplateRestorer restorer(*this);
  const bool untitled = document.GetDocPath().isEmpty();
  bool result = true;
  while (document.IsDirty()) {
    int answer = IDYES;
    if (!document.IsEmbedded())
      answer = (bSilentError || bRealAutomation) ? IDNO : PostDocError(document, kDocumentChanged, MB_YESNOCANCEL);
    if (answer == IDCANCEL) {
      result = false;
      break;
    }
    if (answer == IDNO) {
      result = document.Revert(true);
      break;
    }
    const bool textFormLocked = IsTextFormLabel(document) && !DeskTop.bEnableLBTFiles;
    const long replacing = document.GetDocPath().isEmpty() ? kReplaceOverwrite : AskBeforeReplacing(document);
    if (replacing == kReplaceCancel) {
      result = false;
      break;
    }
    const bool anotherName = replacing == kReplaceUnderAnotherName;
    if ((!document.IsEmbedded() && document.GetDocPath().isEmpty()) || !document.CanWrite() || textFormLocked ||
        anotherName) {
      const QString previous = document.GetDocPath();
      const QString previousWeb = DocumentWebPath(&document);
      SetCorrectExt(document);
      if (!document.CanWrite() && !document.GetDocPath().isEmpty())
        document.SetDocPath(ReadOnlyCopyName(document.GetDocPath(), QString()));
      TDocTemplate* chosen = SelectAnySave(document, true);
      if (!chosen) {
        RestoreDocumentPath(document, previous, previousWeb);
        result = false;
        break;
      }
      if (chosen == document.GetTemplate() && !document.CanWrite()) {
        if (document.GetDocPath() == previous) {
          ErrorHandler(kSaveOverReadOnly);
          RestoreDocumentPath(document, previous, previousWeb);
          return false;
        }
        // A read-only document is only ever written as a copy; its own file is not writable.
        WriteCopy(document, *chosen, previous);
        continue;
      }
      if (chosen != document.GetTemplate()) {
        if (!textFormLocked) {
          document.SetTemplate(chosen);
        } else if (chosen == LabelTemplate) {
          if (WriteCopy(document, *chosen, previous))
            break;
          continue;
        }
      }
    }
    if (document.Commit(false))
      break;
  }
  if (result && untitled && !document.GetDocPath().isEmpty())
    AppServices().SaveMenuChoice(DocumentRecentPath(document));
  return result;
}

void voraDocManager::CmFileSave() {
  if (HelpInsteadOfCommand(0, CM_FILESAVE))
    return;
  SwitchLBTFiles();
  TextFormTemplateRestorer restorer(*this);
  TDocument* document = GetCurrentDoc();
  if (!document)
    return;
  if (!document->CanWrite() && !document->GetDocPath().isEmpty()) {
    const QString question = ResourceText(kReadOnlySaveText) + ResourceText(kReadOnlySaveQuestion);
    if (MessageBox(0, question, ResourceText(kReadOnlySaveCaption), MB_YESNO | MB_ICONQUESTION) == IDYES)
      CmFileSaveAs();
    return;
  }
  if (document->GetDocPath().isEmpty()) {
    CmFileSaveAs();
    return;
  }
  if (!(GetMode() & dmSaveEnable) && !document->IsDirty())
    return;
  switch (AskBeforeReplacing(*document)) {
  case kReplaceOverwrite: document->Commit(false); break;
  case kReplaceUnderAnotherName: CmFileSaveAs(); break;
  default: break;
  }
}

// The document of the template that takes over the label of document, which is closed; its path
// and web location are those chosen for the document.
TDocument* voraDocManager::ReplaceDocument(TDocument& document, TDocTemplate& tpl, const QString& path,
                                           const QString& webPath) {
  TLabel* label = DetachSavedLabel(document);
  document.SetDirty(false);
  DeleteDoc(&document);
  label->SetTextForm(false);
  label->SetWorkplaceArranged(false);
  const bool toStock = &tpl == StockTemplate;
  if (toStock) {
    label->SetStock();
    SaveAsStockLabel = label;
  } else {
    label->Unselect();
    SaveAsBinaryLabel = label;
  }
  TDocument* replacement = nullptr;
  try {
    replacement = CreateDoc(&tpl, {}, TDocTemplate::dtNewDoc);
  } catch (const std::exception&) {
    replacement = nullptr;
  }
  if (!replacement) {
    // A document that refused the label has deleted it; one never made leaves it here.
    delete std::exchange(SaveAsStockLabel, nullptr);
    delete std::exchange(SaveAsBinaryLabel, nullptr);
    throw TXOwl(QStringLiteral("Can not SaveAsStock"));
  }
  replacement->SetDocPath(path);
  SetDocumentWebLocation(*replacement, webPath);
  replacement->SetDirty(true);
  return replacement;
}

void voraDocManager::CmFileSaveAs() {
  if (HelpInsteadOfCommand(0, CM_FILESAVEAS))
    return;
  SwitchLBTFiles();
  TextFormTemplateRestorer restorer(*this);
  bReadOnlyOpen = false;
  TDocument* document = GetCurrentDoc();
  if (!document)
    return;
  const QString previous = document->GetDocPath();
  const QString previousWeb = DocumentWebPath(document);
  TDocTemplate* const previousTemplate = document->GetTemplate();
  const bool previousDirty = document->IsDirty();
  const bool sameDoc = StockTemplate && document->GetTemplate() == StockTemplate;
  SetCorrectExt(*document);
  if (!document->CanWrite() && !document->GetDocPath().isEmpty())
    document->SetDocPath(ReadOnlyCopyName(document->GetDocPath(), QStringLiteral(" ")));
  TDocTemplate* chosen = SelectAnySave(*document, sameDoc);
  if (!chosen) {
    RestoreDocumentPath(*document, previous, previousWeb);
    return;
  }
  const QString path = document->GetDocPath();
  const QString webPath = DocumentWebPath(document);
  for (const auto& other : GetDocuments())
    if (other.get() != document && other->GetDocPath() == path) {
      ErrorHandler(kDuplicateDocument);
      RestoreDocumentPath(*document, previous, previousWeb);
      return;
    }
  TDocument* saving = document;
  if (chosen == document->GetTemplate()) {
    if (!document->CanWrite()) {
      if (path == previous) {
        ErrorHandler(kSaveOverReadOnly);
        RestoreDocumentPath(*document, previous, previousWeb);
        return;
      }
      saving = ReplaceDocument(*document, *chosen, path, webPath);
    }
  } else if (chosen == StockTemplate) {
    DowncastSavedLabelDocument(*document);
    if (document->IsDirty()) {
      ErrorHandler(kDirtyToStock);
      RestoreDocumentPath(*document, previous, previousWeb);
      return;
    }
    saving = ReplaceDocument(*document, *chosen, path, webPath);
  } else if (chosen == TextLabelTemplate) {
    voraDocument& label = DowncastSavedLabelDocument(*document);
    if (!label.GetLabel()->GoodForTextForm()) {
      ErrorHandler(kNotTextForm);
      RestoreDocumentPath(*document, previous, previousWeb);
      return;
    }
    label.SetTextForm(true);
    document->SetTemplate(chosen);
  } else {
    saving = ReplaceDocument(*document, *chosen, path, webPath);
  }
  if (!previousWeb.isEmpty() && previousWeb != DocumentWebPath(saving))
    VoraOpenSave.Close(previousWeb);
  // The document writes a temporary file that replaces the old one only when whole: a failed save
  // keeps the old file, and the document its old name and state, so that the next save does not
  // aim at a file that was never written.
  if (saving->Commit(true)) {
    AppServices().SaveMenuChoice(DocumentRecentPath(*saving));
    return;
  }
  if (saving != document) {
    // The document the label moved into has nothing written yet: under the old name only while it
    // is of the old kind, else without one, so that its next save asks where.
    RestoreDocumentPath(*saving, saving->GetTemplate() == previousTemplate ? previous : QString(), previousWeb);
    return;
  }
  if (auto* label = dynamic_cast<voraDocument*>(document); label && previousTemplate != TextLabelTemplate)
    label->SetTextForm(false);
  document->SetTemplate(previousTemplate);
  RestoreDocumentPath(*document, previous, previousWeb);
  document->SetDirty(previousDirty);
}
