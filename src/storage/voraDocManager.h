#pragma once
// voraDocManager: the application's document manager over three templates, binary labels (.lbl),
// stocks (.stk) and text-form labels (.lbt). It runs File New, New Stock, Open, Save, Save As and
// Close, asks before a changed document is closed, converts documents between the three kinds by
// handing their label to a new document (SaveAsBinaryLabel, SaveAsStockLabel), decides whether a
// file opens read-only, keeps the recent-files list and reports document errors, silently while
// errors are silent (the first report is kept in SilentError).
//
// Its dialogs are the open/save library's (TVoraOpenSave), which also gives local copies of
// documents at web locations. Saves never remove the old file before the new one is whole: a failed
// save keeps the old file and leaves the document dirty.

#include "outside/open/FileDialogs.h"
#include "platform/TDocManager.h"

#include <QString>
#include <QStringList>

#include <vector>

class voraDocument;

// --- Documents of the application's manager (voraDocManager.cpp) ---
// Whether this user may not write the existing file at path: the file system's answer (permissions,
// a read-only mount), not the permission bits alone. False for no path or no file.
bool IsReadOnlyForUser(const QString& path);
// Whether the application's document manager opens the next document read-only.
bool DocManagerOpensReadOnly();
// The title of a document without a path: the untitled text, followed in MDI mode by the number
// that tells this untitled document from the others.
QString UntitledDocumentTitle();

class voraDocManager : public TDocManager {
public:
  // Commands, also the help contexts of context-help mode.
  static constexpr int CM_FILENEW = 24331, CM_FILEOPEN = 24332, CM_FILESAVE = 24333, CM_FILESAVEAS = 24334,
                       CM_FILECLOSE = 24339, CM_FILENEWSTOCK = 129;
  // Texts and errors.
  static constexpr int kUntitledText = 32503, kDocumentChanged = 32508, kDuplicateDocument = 32512;
  static constexpr int kWebCopyFailed = 180123, kNotWritable = 1281;
  static constexpr int kSaveOverReadOnly = 1263, kDirtyToStock = 1162, kNotTextForm = 1168;
  static constexpr int kReadOnlySaveText = 6520, kReadOnlySaveQuestion = 6521, kReadOnlySaveCaption = 7557;
  // The question before a save replaces a file that someone else wrote since, and its answers.
  static constexpr int kFileChangedElsewhere = 32513;
  static constexpr long kReplaceCancel = 8, kReplaceUnderAnotherName = 2, kReplaceOverwrite = 1;
  static constexpr int kCopyOfPrefix = 9108;
  // SelectDocPath adds this to its template index when the chosen file is to open read-only.
  static constexpr int kReadOnlyIndex = 0xff00;
  // The size of the path lists of the open dialog.
  static constexpr int kPathListLength = 32768;

  explicit voraDocManager(unsigned mode = 0);
  ~voraDocManager() override;

  TDocTemplate* GetLabelTemplate() const { return LabelTemplate; }
  TDocTemplate* GetStockTemplate() const { return StockTemplate; }
  TDocTemplate* GetTextLabelTemplate() const { return TextLabelTemplate; }

  // The next document opens read-only; its InitDoc reads the flag.
  bool IsReadOnlyOpen() const { return bReadOnlyOpen; }
  void SetReadOnlyOpen(bool readOnly) { bReadOnlyOpen = readOnly; }
  // The number of files chosen in the last open dialog.
  int GetFileCount() const { return FileCount; }

  // --- Commands (voraDocManager.cpp) ---
  void CmFileNew();
  void CmFileNewStock();
  void CmFileOpen();
  void CmFileClose();
  // Whether the commands are enabled now.
  bool CeFileNew() const;
  bool CeFileSave() const;
  bool CeFileSaveAs() const;

  // Opens the files chosen in the open dialog (path, when given, is the dialog's first choice);
  // the last document opened, or null when none was (cancelled, failed or already open).
  TDocument* CreateAnyDoc(const QString& path, unsigned flags);
  // Reports a document error with a text id; the answer, or 0 (silent mode, suppressed).
  int PostDocError(TDocument& document, int id, unsigned style) override;
  // The first visible template whose filter matches the path; null when none does.
  TDocTemplate* MatchTemplate(const QString& path) const;
  // Whether a path matches one filter spec ("*.lbl", "a?.lbl").
  static bool VoraIsAMatch(const QString& path, const QString& spec);

  // --- Open and save dialogs (voraDocDialogs.cpp) ---
  // The dialog of the open/save library for opening (document null) or saving a document. path
  // and webPath receive the local path and the path as chosen (open with several files: the folder
  // and the NUL-terminated names, ending with an empty string), each at most its length. The
  // result is the 1-based index of the template chosen, plus kReadOnlyIndex for a read-only open;
  // 0 when cancelled or refused.
  int SelectDocPath(const std::vector<TDocTemplate*>& templates, QString& path, int pathLength, QString& webPath,
                    int webPathLength, unsigned flags, bool save, TDocument* document = nullptr);
  // The class library's form: one file, no web path.
  int SelectDocPath(const std::vector<TDocTemplate*>& templates, QString& path, int pathLength, unsigned flags,
                    bool save, TDocument* document = nullptr);
  // The 0-based index of the template preselected in the dialog.
  int GetIndex(const std::vector<TDocTemplate*>& templates, TDocument* document, bool save) const;
  // Fills the dialog's record.
  static void GetDataStruct(TVoraOpenSaveDataExTag& data, const std::vector<TDocTemplate*>& templates,
                            const QString& initialDir, int index, unsigned flags);

  // --- Saving (voraDocSave.cpp) ---
  void CmFileSave();
  void CmFileSaveAs();
  // True when the document may be closed: clean, saved, or its changes discarded.
  bool FlushDoc(TDocument& document) override;
  // Asks for a template and a path to save the document under; sets the path (and web location)
  // of the document and gives the template, or null when cancelled.
  TDocTemplate* SelectAnySave(TDocument& document, bool sameDoc);
  // Whether a save may replace the document's file: kReplaceOverwrite when the file is as the
  // document last read or wrote it, else the user's answer.
  long AskBeforeReplacing(TDocument& document);
  // Show or hide the text-form template in the save dialogs.
  void EnableLBTFiles();
  void DisableLBTFiles();
  // Turns a ".lbt" path into ".lbl" while text-form labels may not be saved.
  void SetCorrectExt(TDocument& document);

  // Writes the document's label to its current path through a new document of the template; the
  // document keeps its label and, when the copy was written, gets previousPath back (unchanged).
  // Throws TXOwl when no document of the template can be made.
  bool WriteCopy(TDocument& document, TDocTemplate& tpl, const QString& previousPath);
  // Writes the document's label to target through a new document of the template; the document
  // keeps its label, path, title and changed state. Throws as WriteCopy.
  bool WriteCopyTo(TDocument& document, TDocTemplate& tpl, const QString& target);
  // Hands the document's label to a new document of the template at path (web location webPath),
  // marked changed, and deletes the document. Throws TXOwl when no new document takes the label,
  // which is then deleted: it never waits for the next new document.
  TDocument* ReplaceDocument(TDocument& document, TDocTemplate& tpl, const QString& path, const QString& webPath);

private:
  void CreateNew(TDocTemplate* tpl);
  void ReadOnlyDetection(const QString& path);
  TDocTemplate* OpeningTemplate(TDocTemplate* chosen, const QString& path) const;
  bool IsTextFormLabel(const TDocument& document) const;
  void SwitchLBTFiles();
  bool IsWritableTarget(const QString& path) const;
  void RememberChoice(const std::vector<TDocTemplate*>& templates, int filterIndex, int preselected,
                      const QString& chosenPath);
  void UpdateTemplateDirectory(TDocTemplate& tpl, const QString& folder);
  bool CommitReplacing(TDocument& document);

  TDocTemplate* LabelTemplate = nullptr;
  TDocTemplate* StockTemplate = nullptr;
  TDocTemplate* TextLabelTemplate = nullptr;
  bool bReadOnlyOpen = false;
  int FileCount = 0;
};
