// The labels the application opens for automation clients (GetObject on the session bus), and
// closes again once no client holds them.

#include "shell/voraApp.h"

#include "core/ErrorHandler.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "core/TVoraOpenSave.h"
#include "label/TLabel.h"
#include "platform/TXOwl.h"
#include "shell/AppChildWindows.h"
#include "storage/voraDocument.h"

#include <QFileInfo>

#include <algorithm>

// A web name passes unchanged. A name with a slash is made absolute against the working directory,
// while a bare "a.lbl" is looked for in the labels directory.
QString voraApp::RequestedLabelPath(const QString& name) {
  if (TVoraOpenSave::IsWebFile(name))
    return name;
  return name.contains(QLatin1Char('/')) ? QFileInfo(name).absoluteFilePath() : DeskTop.sLabelsDir + QLatin1Char('/') + name;
}

// Also null when the document open under that path is of another kind.
voraDocument* voraApp::FindOpenLabel(const QString& path) const {
  return dynamic_cast<voraDocument*>(DocManager.FindDocument(path));
}

voraDocument* voraApp::LabelOpenEx(const QString& name) {
  WriteLog("...LabelOpenEx BEGIN\r\n");
  // Cleared first, so an error id found after a null return belongs to this call.
  SilentError.nErrorID = 0;
  const QString requested = RequestedLabelPath(name);
  // A label already open is shared and not added to AutoLabels, so one the user opened is not
  // closed when clients let go.
  if (voraDocument* open = FindOpenLabel(requested))
    return open;
  // Labels closed meanwhile are dropped before the count, or they would use up the limit.
  std::erase_if(AutoLabels, [this](const voraDocument* document) { return !IsStillOpen(document); });
  if (AutoLabels.size() >= kMostClientLabels) {
    WriteLog("....Too many opened labels!\r\n");
    ErrorHandler(kTooManyClientLabels, 0);
    return nullptr;
  }
  TDocTemplate* tpl = DocManager.MatchTemplate(requested);
  if (!tpl) {
    ReportWithLabelName(kNoLabelTemplate, requested);
    return nullptr;
  }
  QString local;
  if (!FetchLocalCopy(requested, local))
    return nullptr;
  if (!QFileInfo(local).isFile()) {
    ReportWithLabelName(kLabelFileMissing, requested);
    return nullptr;
  }
  // The read-only setting sits on the document manager, so it is put back right after this one
  // open; otherwise later opens would inherit it.
  DocManager.SetReadOnlyOpen(!DeskTop.bRWOpen);
  TDocument* made = DocManager.CreateDoc(tpl, local, TDocTemplate::dtNoAutoView);
  DocManager.SetReadOnlyOpen(false);
  auto* document = dynamic_cast<voraDocument*>(made);
  // A document of another kind is deleted here, as no caller would get a pointer to it.
  if (!document) {
    if (made)
      DocManager.DeleteDoc(made);
    ReportWithLabelName(made ? kNotALabelDocument : kLabelNotOpened, requested);
    return nullptr;
  }
  document->SetAutoCreated(true);
  document->SetWebPath(TVoraContents(requested));
  AutoLabels.push_back(document);
  BindLabelToPrinter(*document);
  return document;
}

void voraApp::BindLabelToPrinter(voraDocument& document) {
  try {
    document.GetLabel()->ChangePrinter(true, false, true);
  } catch (const TXOwl&) {
    // the label stays unbound; a print reports the printer's failure
  }
}

// The user may have closed an automation label meanwhile.
bool voraApp::IsStillOpen(const voraDocument* document) const {
  // Compares addresses without following the pointer, so a document already deleted may be asked
  // about.
  const auto& open = DocManager.GetDocuments();
  return std::any_of(open.begin(), open.end(), [document](const auto& each) { return each.get() == document; });
}

bool voraApp::AutoLabelOpened(const QString& path) const {
  return std::any_of(AutoLabels.begin(), AutoLabels.end(), [this, &path](const voraDocument* document) {
    // IsStillOpen must come first, as GetDocPath follows the pointer.
    return IsStillOpen(document) && document->GetDocPath() == path;
  });
}

void voraApp::AutoLabelExClose(const QString& path) {
  // The search below follows every pointer left in the list, so closed documents go first.
  std::erase_if(AutoLabels, [this](const voraDocument* document) { return !IsStillOpen(document); });
  const auto found = std::find_if(AutoLabels.begin(), AutoLabels.end(),
                                  [&path](const voraDocument* document) { return document->GetDocPath() == path; });
  if (found == AutoLabels.end())
    return;
  voraDocument* document = *found;
  AutoLabels.erase(found);
  DocManager.DeleteDoc(document);
}

bool voraApp::CloseUnheldClientLabels() {
  std::erase_if(AutoLabels, [this](const voraDocument* document) { return !IsStillOpen(document); });
  // False makes AutomationBus try again later; nothing is closed while the application is busy.
  if (BusyCount > 0)
    return false;
  // A label stays while a client holds it, a window shows it or a job uses it.
  const auto inUse = [this](const voraDocument* document) {
    return document->IsAutomationObjectHeld() || (ChildWindows && ChildWindows->ChildOf(*document)) ||
           document == JobDocument ||
           document == Interpreter.GetJobDocument();
  };
  for (auto it = AutoLabels.begin(); it != AutoLabels.end();) {
    voraDocument* document = *it;
    if (inUse(document)) {
      ++it;
      continue;
    }
    // Taken off the list before deletion, so no dead pointer stays in it. With A held, B free and
    // C held, erasing B moves the iterator on to C.
    it = AutoLabels.erase(it);
    DocManager.DeleteDoc(document);
  }
  // True even when labels in use remain; they are looked at again on a later call.
  return true;
}
