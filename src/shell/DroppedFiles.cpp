// Files dropped on the main window or named on the command line, opened as documents.

#include "shell/voraApp.h"

#include "core/ErrorHandler.h"
#include "core/TExtVoraError.h"
#include "core/TVoraOpenSave.h"
#include "label/TLabel.h"
#include "printing/voraPrintView.h"
#include "storage/TStockDocument.h"
#include "storage/voraDocument.h"

namespace {

// Each document type has its own GetLabel, so both casts are tried. Another type, or a null
// document, gives null.
TLabel* LabelOfDocument(TDocument* document) {
  if (auto* label = dynamic_cast<voraDocument*>(document))
    return label->GetLabel();
  if (auto* stock = dynamic_cast<TStockDocument*>(document))
    return stock->GetLabel();
  return nullptr;
}

} // namespace

// The stock template is hidden from the open dialog, but a stock named or dropped opens through it.
TDocTemplate* voraApp::DroppedFileTemplate(const QString& name) const {
  if (TDocTemplate* tpl = DocManager.MatchTemplate(name))
    return tpl;
  TDocTemplate* stocks = DocManager.GetStockTemplate();
  // The stock filter is tried only after the ordinary templates, so an ordinary match wins. Null
  // makes OpenFiles list the name as not opened.
  return voraDocManager::VoraIsAMatch(name, stocks->GetFileFilter()) ? stocks : nullptr;
}

void voraApp::ReportWithLabelName(int id, const QString& name) {
  const QByteArray text = QByteArray("LabelName=") + TVoraContents(name).GetNarrow();
  ErrorHandler(id, 0, nullptr, text.constData());
}

bool voraApp::FetchLocalCopy(const QString& name, QString& local) {
  if (VoraOpenSave.ToLocal(name, local, nullptr) == 0)
    return true;
  QString why;
  VoraOpenSave.GetLastError(why);
  // The reason is added before the report, so that the report can carry it along with the label
  // name.
  ExtVoraError.AddMessage(TVoraContents(why), TVoraContents());
  ReportWithLabelName(voraDocManager::kWebCopyFailed, name);
  return false;
}

void voraApp::AddFiles(const std::vector<TFileDrop>& bag) { OpenFiles(bag); }

std::vector<QString> voraApp::OpenFiles(const std::vector<TFileDrop>& bag) {
  std::vector<QString> notOpened;
  for (auto drop = bag.begin(); drop != bag.end(); ++drop) {
    const QString& name = drop->WhoAmI();
    if (TDocument* open = DocManager.FindDocument(name)) {
      TLabel* label = LabelOfDocument(open);
      IPrintViews* views = PrintClient.GetPrintViews();
      // A label without a view is still skipped as already open; it is not listed as not opened.
      if (voraPrintView* view = label && views ? views->ViewOf(*label) : nullptr)
        view->ActivateChild();
      continue;
    }
    TDocTemplate* tpl = DroppedFileTemplate(name);
    if (!tpl) {
      notOpened.push_back(name);
      continue;
    }
    QString local;
    if (!FetchLocalCopy(name, local)) {
      // A failed copy ends the whole batch: if the third of five files fails, the third, fourth
      // and fifth are listed. The inner loop leaves drop at the end, so the break must follow
      // before the outer loop advances it again.
      for (; drop != bag.end(); ++drop)
        notOpened.push_back(drop->WhoAmI());
      break;
    }
    TDocument* document = DocManager.CreateDoc(tpl, local, 0);
    if (!document) {
      notOpened.push_back(name);
      continue;
    }
    // The document was made from the local copy, so a label is given the name that was asked for.
    if (auto* label = dynamic_cast<voraDocument*>(document))
      label->SetWebPath(TVoraContents(name));
    SaveMenuChoice(name);
  }
  return notOpened;
}
