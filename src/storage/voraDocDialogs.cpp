// The open and save dialogs of the document manager, over the open/save library's dialogs.

#include "storage/voraDocManager.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TVoraOpenSave.h"
#include "storage/voraDocument.h"

#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The dialog flags the class library's form never passes on.
constexpr unsigned kDialogFlagsRemoved = 0x2e4;

// The name a never-saved document is proposed under: its title ("Untitled1") with the extension of
// its template, no folder separators in it.
QString ProposedFileName(const TDocument& document) {
  QString name = document.GetTitle();
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  const TDocTemplate* tpl = document.GetTemplate();
  const QString extension = tpl ? tpl->GetDefaultExt() : QString();
  // "Untitled1" with the extension "stk" becomes "Untitled1.stk"; "Box.STK" stays as it is, since
  // case is ignored.
  if (!extension.isEmpty() && !name.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
    name += QLatin1Char('.') + extension;
  return name;
}

// The folder of a path: for a web location everything up to its last '/', else its directory.
QString ChosenFolderOf(const QString& path) {
  // The web form keeps its final '/', while the directory of a local path such as "/labels/a.lbl"
  // is "/labels", without one.
  if (TVoraOpenSave::IsWebFile(path))
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
  return QFileInfo(path).path();
}

// The local file of a path: a web location's local copy, a local path itself. Empty when no local
// copy can be had; access receives 1 when the file can only be had read-only.
QString LocalFileOfChoice(const QString& path, int* access) {
  // A local path leaves access untouched, so callers set a starting value before the call.
  if (!TVoraOpenSave::IsWebFile(path))
    return path;
  QString local;
  return VoraOpenSave.ToLocal(path, local, access) == 0 ? local : QString();
}

// The document's path as the user knows it: its web location when it has one.
QString DocumentShownPath(const TDocument* document) {
  if (!document)
    return {};
  // Only a voraDocument can carry a web location; other documents, stocks among them, show their
  // plain path.
  const auto* label = dynamic_cast<const voraDocument*>(document);
  if (label && !label->GetWebPath().IsEmpty())
    return label->GetWebPath().GetWide();
  return document->GetDocPath();
}

// Callers run this straight after the library call that failed, before ErrorHandler, while the
// last error is still that call's.
void QueueOpenSaveLibraryError() {
  QString text;
  VoraOpenSave.GetLastError(text);
  ExtVoraError.AddMessage(TVoraContents(text), TVoraContents());
}

// Appends a NUL-terminated name to a list if it still fits the length.
bool AppendNameToPathList(QString& list, const QString& name, int length) {
  // The 2 stands for the name's own NUL and the one that ends the whole list. With length 10, a
  // list of 4 and a name of 4 just fit: the list grows to 9 and one place is left.
  if (list.size() + name.size() + 2 > length)
    return false;
  list += name + QChar(0);
  return true;
}

}  // namespace

int voraDocManager::GetIndex(const std::vector<TDocTemplate*>& templates, TDocument* document, bool save) const {
  for (size_t i = 0; i < templates.size(); ++i) {
    // A save preselects the document's own template, an open the one RememberChoice flagged last.
    // With no match, or no document to save, the first template is taken.
    const bool preselected = save ? document && templates[i] == document->GetTemplate()
                                  : templates[i]->IsFlagSet(TDocTemplate::dtSelected);
    if (preselected)
      return int(i);
  }
  return 0;
}

void voraDocManager::GetDataStruct(TVoraOpenSaveDataExTag& data, const std::vector<TDocTemplate*>& templates,
                                   const QString& initialDir, int index, unsigned flags) {
  data = TVoraOpenSaveDataExTag();
  data.owner = 0;
  data.filter = GetTemplateDescription(templates);
  data.initialDir = initialDir;
  // The index must be valid for the list; only an empty list is allowed for here.
  data.defaultExt = templates.empty() ? QString() : templates[size_t(index)]->GetDefaultExt();
  data.flags = flags;
  // Filters count from 1, as RememberChoice expects: index 2 becomes 3. Index 0 is passed as 0,
  // not 1.
  data.filterIndex = index == 0 ? 0 : quint32(index + 1);
}

void voraDocManager::UpdateTemplateDirectory(TDocTemplate& tpl, const QString& folder) {
  // Templates without dtUpdateDir keep the directory they were given, wherever the user goes.
  if (tpl.IsFlagSet(TDocTemplate::dtUpdateDir) && tpl.GetDirectory() != folder)
    tpl.SetDirectory(folder);
}

void voraDocManager::RememberChoice(const std::vector<TDocTemplate*>& templates, int filterIndex, int preselected,
                                    const QString& chosenPath) {
  for (size_t i = 0; i < templates.size(); ++i) {
    // At most one template stays flagged: filter 2 flags templates[1] and clears the others, and a
    // filter of 0 clears them all.
    if (int(i) + 1 == filterIndex)
      templates[i]->SetFlag(TDocTemplate::dtSelected);
    else
      templates[i]->ClearFlag(TDocTemplate::dtSelected);
  }
  if (chosenPath.isEmpty())
    return;
  const QString folder = ChosenFolderOf(chosenPath);
  UpdateTemplateDirectory(*templates[size_t(preselected)], folder);
  DeskTop.sLabelsDir = folder;
  DeskTop.Save(false);
}

// Whether the file can be written: an existing file is opened for update, a missing one created and
// removed again. Neither follows a link, and a new file never replaces one made meanwhile.
bool voraDocManager::IsWritableTarget(const QString& path) const {
  if (path.isEmpty())
    return false;
  const QByteArray name = QFile::encodeName(path);
  // exists() follows links and is false for a dangling one, so isSymLink is asked as well. Either
  // way a path that is itself a link fails to open through O_NOFOLLOW and counts as not writable.
  const bool exists = QFileInfo(path).exists() || QFileInfo(path).isSymLink();
  // There is no O_TRUNC, so probing an existing file leaves its contents alone.
  const int fd = exists ? ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC)
                        : ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  ::close(fd);
  // Only a file made by this probe is removed; one that was there before stays.
  if (!exists)
    ::unlink(name.constData());
  return true;
}

// Returns 0 when nothing was chosen or the choice was refused, else the filter's number, raised by
// kReadOnlyIndex for a read-only open. Both lengths include the ending NUL. path receives the
// local file and webPath the location as chosen.
int voraDocManager::SelectDocPath(const std::vector<TDocTemplate*>& templates, QString& path, int pathLength,
                                  QString& webPath, int webPathLength, unsigned flags, bool save,
                                  TDocument* document) {
  if (templates.empty())
    return 0;
  // GetCurrentDoc may give null too, so document is still tested below.
  if (save && !document)
    document = GetCurrentDoc();
  const int index = GetIndex(templates, document, save);
  if (save)
    flags |= OFN_HIDEREADONLY;
  const QString currentPath = save ? DocumentShownPath(document) : QString();
  if (!currentPath.isEmpty())
    UpdateTemplateDirectory(*templates[size_t(index)], ChosenFolderOf(currentPath));
  // A document with a path starts in that path's folder; an open, or a document never saved,
  // starts in the template's directory.
  const QString initialDir = currentPath.isEmpty() ? templates[size_t(index)]->GetDirectory() : ChosenFolderOf(currentPath);
  TVoraOpenSaveDataExTag data;
  GetDataStruct(data, templates, initialDir, index, flags);
  if (!currentPath.isEmpty())
    data.initialFileName = currentPath;
  else if (save && document)
    data.initialFileName = ProposedFileName(*document);

  int access = 0;
  if (!save) {
    if (VoraOpenSave.OpenFileDialog(data) != 0 || data.file.isEmpty())
      return 0;
    // Several files arrive as a folder followed by names, with NULs between: "dir", "a.lbl",
    // "b.lbl" make three parts and a FileCount of 2. A single file is one part, its full path.
    const QStringList parts = data.file.split(QChar(0));
    FileCount = 1;
    access = 2;
    const QString local = LocalFileOfChoice(parts[0], &access);
    // Without a local copy the chosen location itself is handed back, so an open is not refused
    // here.
    path = (local.isEmpty() ? parts[0] : local).left(pathLength - 1);
    webPath = parts[0].left(webPathLength - 1);
    if (parts.size() > 1 && !parts[1].isEmpty()) {
      FileCount = 0;
      path += QChar(0);
      webPath += QChar(0);
      for (qsizetype i = 1; i < parts.size() && !parts[i].isEmpty(); ++i) {
        // Both lists are measured before either grows, which keeps their names in step. The first
        // name that does not fit ends the loop, and FileCount counts only those added.
        if (path.size() + parts[i].size() + 2 > pathLength || webPath.size() + parts[i].size() + 2 > webPathLength)
          break;
        AppendNameToPathList(path, parts[i], pathLength);
        AppendNameToPathList(webPath, parts[i], webPathLength);
        ++FileCount;
      }
      // The last name already has its NUL; this second one marks the end of the list.
      path += QChar(0);
      webPath += QChar(0);
    }
  } else {
    if (VoraOpenSave.SaveFileDialog(data) != 0 || data.file.isEmpty())
      return 0;
    access = 2;
    const QString target = LocalFileOfChoice(data.file, &access);
    int ownAccess = 2;
    // The document's own path goes through the same conversion as the target, so two web locations
    // are compared by their local copies.
    const QString own = document ? LocalFileOfChoice(DocumentShownPath(document), &ownAccess) : QString();
    path = target.left(pathLength - 1);
    webPath = data.file.left(webPathLength - 1);
    // A writable document saved over its own file skips the probe. An empty target, when no local
    // copy could be had, goes to the probe and is refused there.
    const bool overItself = document && document->CanWrite() && !target.isEmpty() && target == own;
    if (!overItself && !IsWritableTarget(target)) {
      ErrorHandler(kNotWritable, 0, nullptr, data.file);
      return 0;
    }
    // The library's access check is the file system's: it is asked about the local copy.
    if (TVoraOpenSave::IsWebFile(data.file) && VoraOpenSave.GetAcess(1, target) != 0) {
      QueueOpenSaveLibraryError();
      ErrorHandler(kNotWritable, 0, nullptr, data.file);
      return 0;
    }
  }
  RememberChoice(templates, int(data.filterIndex), index, webPath.section(QChar(0), 0, 0));
  int result = int(data.filterIndex);
  // Read-only comes either from the dialog's flag or from the library's answer that the file can
  // only be had that way.
  if (!save && ((data.flags & OFN_READONLY) || access == 1))
    result += kReadOnlyIndex;
  return result;
}

// The form for one file without a web path: path gets the local file only, and the template's own
// flags are added to the caller's.
int voraDocManager::SelectDocPath(const std::vector<TDocTemplate*>& templates, QString& path, int pathLength,
                                  unsigned flags, bool save, TDocument* document) {
  if (templates.empty())
    return 0;
  if (save && !document)
    document = GetCurrentDoc();
  const int index = GetIndex(templates, document, save);
  flags = (flags | templates[size_t(index)]->GetFlags()) & ~kDialogFlagsRemoved;
  if (save)
    flags |= OFN_HIDEREADONLY;
  const QString currentPath = save && document ? document->GetDocPath() : QString();
  TVoraOpenSaveDataExTag data;
  // Unlike the other form, a document without a path leaves the starting folder empty instead of
  // taking the template's directory.
  GetDataStruct(data, templates, currentPath.isEmpty() ? QString() : QFileInfo(currentPath).path(), index, flags);
  const int shown = save ? VoraOpenSave.SaveFileDialog(data) : VoraOpenSave.OpenFileDialog(data);
  if (shown != 0 || data.file.isEmpty())
    return 0;
  const QString chosen = data.file.section(QChar(0), 0, 0);
  int access = (data.flags & OFN_READONLY) ? 1 : 0;
  QString local = chosen;
  if (!save) {
    local = LocalFileOfChoice(chosen, &access);
    // Here an open needs a local copy: without one the failure is reported and 0 returned, where
    // the other form falls back on the chosen location.
    if (local.isEmpty()) {
      QueueOpenSaveLibraryError();
      ErrorHandler(kWebCopyFailed, 0, nullptr, "LabelName=" + chosen);
      return 0;
    }
  } else {
    // The library's check is made for web locations only, and on the local copy; local targets
    // rely on the probe below.
    if (TVoraOpenSave::IsWebFile(chosen) && VoraOpenSave.GetAcess(1, LocalFileOfChoice(chosen, &access)) != 0) {
      ErrorHandler(kNotWritable, 0, nullptr, chosen);
      return 0;
    }
    local = LocalFileOfChoice(chosen, &access);
    const bool overItself = document && !document->CanWrite() && local == document->GetDocPath();
    if (!overItself && !IsWritableTarget(local)) {
      ErrorHandler(kNotWritable, 0, nullptr, chosen);
      return 0;
    }
  }
  path = local.left(pathLength - 1);
  // The folder remembered is that of the chosen location, not of its local copy.
  RememberChoice(templates, int(data.filterIndex), index, QFileInfo(chosen).filePath());
  int result = int(data.filterIndex);
  if (!save && ((data.flags & OFN_READONLY) || access == 1))
    result += kReadOnlyIndex;
  return result;
}
