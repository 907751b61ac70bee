/*
 * Registers the label, stock and text-label templates and carries out the new, open, close and
 * error-report parts of the document manager. New and Open both end in CreateDoc, New with an
 * empty path and Open once for each chosen file that is not open yet. They share bReadOnlyOpen,
 * which has to be settled before CreateDoc because the new document reads it while it initialises.
 * Templates are picked by matching file names against their filters, and free functions let
 * documents ask the application's manager for the read-only state and an untitled title.
 */
#include "storage/voraDocManager.h"

#include "core/ErrorHandler.h"
#include "core/FilePaths.h"
#include "core/HelpUtilities.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "core/TVoraOpenSave.h"
#include "label/TLabel.h"
#include "platform/MessageBox.h"
#include "platform/TXOwl.h"
#include "storage/TStockDocument.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"

#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr const char* kDocManagerProduct = "Corvane";
constexpr const char* kMissingMessageText = "Error: Message not found";

// The text of a pattern matches the text from position at when each pattern character matches,
// '*' ending the test with a match and '?' taking exactly one character.
bool MatchesFilterPattern(const QString& text, const QString& pattern) {
  qsizetype t = 0;
  for (qsizetype p = 0;; ++p, ++t) {
    // With the pattern used up, the text must end here too or go on with a double quote: "ab"
    // fails against "a", while lbl followed by a quote passes against "lbl". Both positions move
    // together, and the end test below returns before t can pass the end of the text.
    if (p == pattern.size())
      return t == text.size() || text[t] == QLatin1Char('"');
    const QChar wanted = pattern[p].toUpper();
    if (wanted == QLatin1Char('*'))
      return true;
    // Comes after the '*' test, so that "ab*" still accepts "ab", and before the text is indexed.
    // It also makes '?' fail when no character is left: "a" does not match "a?".
    if (t == text.size())
      return false;
    if (wanted != QLatin1Char('?') && wanted != text[t].toUpper())
      return false;
  }
}

}  // namespace

bool IsReadOnlyForUser(const QString& path) {
  // access() also fails for a file that is not there, so existence is tested first; otherwise a
  // new path would count as read-only.
  return !path.isEmpty() && QFileInfo::exists(path) && ::access(QFile::encodeName(path).constData(), W_OK) != 0;
}

bool DocManagerOpensReadOnly() {
  const voraDocManager* manager = AppServices().GetDocManager();
  return manager && manager->IsReadOnlyOpen();
}

QString UntitledDocumentTitle() {
  QString title = ResourceText(voraDocManager::kUntitledText);
  voraDocManager* manager = AppServices().GetDocManager();
  // An index is drawn only in MDI mode; without a manager the title stays the bare text.
  if (manager && (manager->GetMode() & TDocManager::dmMDI))
    title += QString::number(manager->NextUntitledIndex());
  return title;
}

voraDocManager::voraDocManager(unsigned mode) : TDocManager(mode) {
  const unsigned shown = TDocTemplate::dtAutoDelete | TDocTemplate::dtAutoOpen | TDocTemplate::dtUpdateDir |
                         TDocTemplate::dtOverwritePrompt;
  LabelTemplate = AddTemplate(TDocTemplate::Make<voraDocument>(QStringLiteral("Labels (*.lbl)"),
                                                               QStringLiteral("*.lbl"), DeskTop.sLabelsDir,
                                                               QStringLiteral("lbl"), shown | TDocTemplate::dtRegisterExt));
  // Hidden, so MatchTemplate passes it over; OpeningTemplate recognises stock files by this
  // template's filter instead.
  StockTemplate = AddTemplate(TDocTemplate::Make<TStockDocument>(QStringLiteral("Stocks (*.stk)"),
                                                                QStringLiteral("*.stk"), DeskTop.sLabelsDir,
                                                                QStringLiteral("stk"), shown | TDocTemplate::dtHidden));
  // Starts hidden. EnableLBTFiles and DisableLBTFiles later switch both the flag and the filter of
  // this template.
  TextLabelTemplate = AddTemplate(TDocTemplate::Make<voraDocument>(
      QStringLiteral("Text labels (*.lbt)"), QStringLiteral("*.lbt"), DeskTop.sLabelsDir, QStringLiteral("lbt"),
      shown | TDocTemplate::dtHidden | TDocTemplate::dtRegisterExt));
}

voraDocManager::~voraDocManager() = default;

// --- New, open and close -------------------------------------------------------------------------

void voraDocManager::CmFileNew() {
  if (HelpInsteadOfCommand(0, CM_FILENEW))
    return;
  // Clears what an earlier open may have left, so that the new label does not start read-only.
  bReadOnlyOpen = false;
  if (AppServices().GetBusyCount() != 0)
    return;
  CreateNew(LabelTemplate);
}

void voraDocManager::CmFileNewStock() {
  if (HelpInsteadOfCommand(0, CM_FILENEWSTOCK))
    return;
  CreateNew(StockTemplate);
}

void voraDocManager::CreateNew(TDocTemplate* tpl) {
  try {
    // Only TXOwl is handled here; other exceptions go on to the caller.
    CreateDoc(tpl, {}, TDocTemplate::dtNewDoc);
  } catch (const TXOwl& error) {
    CmFileClose();
    ErrorHandler(error.Code(), 0, nullptr, error.what());
  }
}

void voraDocManager::CmFileOpen() {
  if (HelpInsteadOfCommand(0, CM_FILEOPEN))
    return;
  CreateAnyDoc({}, 0);
}

void voraDocManager::CmFileClose() {
  if (HelpInsteadOfCommand(0, CM_FILECLOSE))
    return;
  CloseDoc(GetCurrentDoc());
}

bool voraDocManager::CeFileNew() const { return AppServices().GetBusyCount() == 0 && !GetTemplates().empty(); }

bool voraDocManager::CeFileSaveAs() const { return AppServices().GetBusyCount() == 0 && GetCurrentDoc(); }

bool voraDocManager::CeFileSave() const {
  const TDocument* current = GetCurrentDoc();
  if (AppServices().GetBusyCount() != 0 || !current)
    return false;
  // While text-form files are disabled, such a label cannot be saved in place, even when changed.
  if (IsTextFormLabel(*current) && !DeskTop.bEnableLBTFiles)
    return false;
  // dmSaveEnable keeps Save available for an unchanged document; CmFileSave makes the same test
  // before it writes.
  return current->IsDirty() || (GetMode() & dmSaveEnable);
}

bool voraDocManager::IsTextFormLabel(const TDocument& document) const {
  // The second test keeps a document without a template from matching when TextLabelTemplate is
  // null as well.
  return document.GetTemplate() == TextLabelTemplate && TextLabelTemplate;
}

// A file opens read-only when this user may not write it: the file system's answer for the user,
// not the permission bits alone.
void voraDocManager::ReadOnlyDetection(const QString& path) {
  // This method only ever raises the flag: a read-only choice made earlier stands, and a path
  // without a file changes nothing.
  if (bReadOnlyOpen || path.isEmpty() || !QFileInfo::exists(path))
    return;
  WriteLog("....Checking file security information...\r\n");
  if (IsReadOnlyForUser(path)) {
    bReadOnlyOpen = true;
    WriteLog("....The file \"%s\" has FILE_ATTRIBUTE_READONLY enabled.\r\n", qPrintable(path));
  }
}

// The stock template is hidden from the open dialog, so a stock file comes under the type chosen
// there; it is opened as a stock all the same.
TDocTemplate* voraDocManager::OpeningTemplate(TDocTemplate* chosen, const QString& path) const {
  if (StockTemplate && VoraIsAMatch(path, StockTemplate->GetFileFilter()))
    return StockTemplate;
  return chosen;
}

TDocument* voraDocManager::CreateAnyDoc(const QString& path, unsigned flags) {
  WriteLog("...CreateAnyDoc BEGIN\r\n");
  bReadOnlyOpen = false;
  WriteLog("....newDoc = %d\r\n", (flags & TDocTemplate::dtNewDoc) ? 1 : 0);
  const std::vector<TDocTemplate*> templates = GetNewTemplates();
  if (templates.empty()) {
    WriteLog("....No usable templates found in CreateAnyDoc()\r\n");
    WriteLog("...CreateAnyDoc END\r\n");
    return nullptr;
  }
  QString localList = path;
  QString webList;
  // Zeroed before the dialog, so that the loop below runs only for files counted by SelectDocPath.
  FileCount = 0;
  int index = SelectDocPath(templates, localList, kPathListLength, webList, kPathListLength,
                            flags | OFN_ALLOWMULTISELECT, false);
  // The template index sits in the low byte: 0xff02 means the second template, opened read-only,
  // and the mask leaves 2.
  if ((index & kReadOnlyIndex) != 0) {
    index &= 0xff;
    bReadOnlyOpen = true;
    WriteLog("....bReadOnlyOpen = true, index = %d\r\n", index);
  }
  if (index == 0 || index > int(templates.size())) {
    FileCount = 0;
    return nullptr;
  }
  // The flag is set anew for each file and cleared after it, so the user's choice is kept apart.
  // One write-protected file then does not make the next one read-only.
  const bool chosenReadOnly = bReadOnlyOpen;
  // For a single file the first part is its full path; for several it is the folder, and
  // GetFileName supplies each path.
  const QStringList localParts = localList.split(QChar(0));
  TDocument* document = nullptr;
  for (int i = 0; i < FileCount; ++i) {
    QString local = localParts.value(0);
    if (FileCount != 1)
      GetFileName(local, localList, i);
    // The result belongs to the last file handled, so a document from an earlier round must not
    // carry over.
    document = nullptr;
    if (TDocument* open = local.isEmpty() ? nullptr : FindDocument(local)) {
      // The label open already is the one the user goes on with.
      WriteLog("....Document already opened\r\n");
      AppServices().BringForward(*open);
      document = open;
      continue;
    }
    QString remote;
    GetFileName(remote, webList.isEmpty() ? localList : webList, i);
    int access = 0;
    if (TVoraOpenSave::IsWebFile(remote)) {
      QString copy;
      // A failed copy ends the whole open; later files of the selection are not tried.
      if (VoraOpenSave.ToLocal(remote, copy, &access) != 0) {
        QString text;
        VoraOpenSave.GetLastError(text);
        ExtVoraError.AddMessage(TVoraContents(text), TVoraContents());
        ErrorHandler(kWebCopyFailed, 0, nullptr, "LabelName=" + remote);
        return nullptr;
      }
      local = copy;
    }
    bReadOnlyOpen = chosenReadOnly || access == 1;
    ReadOnlyDetection(local);
    WriteLog("....Trying >> CreateDoc() <<\r\n");
    // The multiple-selection bit is meant for the dialog alone and is removed before the flags
    // reach CreateDoc. The index is 1-based, hence the subtraction.
    document = CreateDoc(OpeningTemplate(templates[index - 1], local), local, flags & ~unsigned(OFN_ALLOWMULTISELECT));
    auto* label = dynamic_cast<voraDocument*>(document);
    // A text-form file opened as a label is a text-form label document from then on.
    if (label && label->IsTextForm())
      label->SetTemplate(TextLabelTemplate);
    // The document works on the local copy but remembers its web location, which is also what the
    // recent-files list gets.
    const bool fromWeb = TVoraOpenSave::IsWebFile(remote);
    if (label && fromWeb)
      label->SetWebPath(TVoraContents(remote));
    if (document)
      AppServices().SaveMenuChoice(fromWeb ? remote : local);
    WriteLog("....CreateDoc() OK\r\n");
    bReadOnlyOpen = false;
    WriteLog("...CreateAnyDoc END\r\n");
  }
  FileCount = 0;
  return document;
}

// --- Reports -------------------------------------------------------------------------------------

int voraDocManager::PostDocError(TDocument& document, int id, unsigned style) {
  // The label's loader has already said why it cannot be opened; a stock reports every failed
  // open itself.
  const TLabel* label = IGetLabel(&document);
  const auto* labelDocument = dynamic_cast<const voraDocument*>(&document);
  if (id == kUnableToOpen && ((label && label->IsLoadErrorReported()) ||
                              (labelDocument && labelDocument->IsNotALabelReported()) ||
                              dynamic_cast<TStockDocument*>(&document)))
    return 0;
  QString text;
  if (StringFromResource(nullptr, id, text) == 0)
    text = QString::fromLatin1(kMissingMessageText);
  // A style of 0 stays a plain message; one with buttons, such as FlushDoc's MB_YESNOCANCEL, gets
  // the question icon.
  if (style != 0)
    style |= MB_ICONQUESTION;
  // Only the first error is kept, as later ones often follow from it. The 0 returned is no
  // button's answer, so FlushDoc takes IDNO itself in silent mode instead of asking here.
  if (bSilentError) {
    if (SilentError.nErrorID == 0) {
      SilentError.nErrorID = id;
      SilentError.sErrorMessage = text;
      SilentError.sDetailedMessage = document.GetDocPath();
    }
    return 0;
  }
  const QString caption = QStringLiteral("%1 - %2").arg(QLatin1String(kDocManagerProduct), document.GetTitle());
  return MessageBox(0, text, caption, style);
}

// --- Templates by file name ----------------------------------------------------------------------

TDocTemplate* voraDocManager::MatchTemplate(const QString& path) const {
  for (TDocTemplate* tpl : GetTemplates()) {
    if (tpl->GetFileFilter().isEmpty() || !tpl->IsVisible())
      continue;
    for (const QString& spec : tpl->GetFileFilter().split(QLatin1Char(';'))) {
      // An empty spec ends this template's list: in "*.a;;*.b" the last spec is never tried.
      if (spec.isEmpty())
        break;
      if (VoraIsAMatch(path, spec))
        return tpl;
    }
  }
  return nullptr;
}

bool voraDocManager::VoraIsAMatch(const QString& path, const QString& spec) {
  const QFileInfo file(path);
  const QString fileName = file.fileName();
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  const qsizetype specDot = spec.lastIndexOf(QLatin1Char('.'));
  // Names without an extension are refused: "roll", "roll." and also ".lbl", whose only dot comes
  // first.
  if (fileName.isEmpty() || dot <= 0 || dot + 1 == fileName.size() || specDot < 0)
    return false;
  // Name and extension are compared separately, split at the last dot and ignoring case.
  // "my.roll.LBL" gives "my.roll" against "*" and "LBL" against "lbl", a match; "a12.lbl" fails
  // "a?.lbl" because the 2 is left over.
  return MatchesFilterPattern(fileName.left(dot), spec.left(specDot)) &&
         MatchesFilterPattern(fileName.mid(dot + 1), spec.mid(specDot + 1));
}
