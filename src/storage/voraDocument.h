#pragma once
// voraDocument: the document of one label, over a compound file (.lbl: the main stream "Contents"
// and the numbered streams of the label's typed stream, two previews and the summary property
// sets) or over a text-form file (.lbt). It decides the form and the access of a file, hands the
// streams to the label for loading and saving, writes every save to a temporary file that replaces
// the old one only when whole, shares the label's DEVMODE with other programs through named shared
// memory, and writes documents opened from a web location back there (docs/label-document.md).

#include "label/TLabelDocument.h"
#include "outside/common/TVoraContents.h"
#include "platform/PropertySet.h"
#include "platform/TOleDocument.h"
#include "storage/TCommonDocData.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class TIO;
class TLabel;
struct TParseResult;
class IVoraLabel;
class voraClient;

class voraDocument : public TOleDocument, public TLabelDocument {
public:
  // Errors: the main stream is missing, or a stream cannot be opened for writing.
  static constexpr int kStreamError = 10001;
  // A file that is no label file of this program (or cannot be read as one) when it is opened.
  static constexpr int kNotALabel = 10002;
  // The DEVMODE: the label has none; no shared block can be made or read; none was shared.
  static constexpr int kNoDevMode = 1371;
  static constexpr int kSharedBlockFailed = 1372;
  static constexpr int kNothingShared = 1373;
  // A web location could not be written back.
  static constexpr int kWebWriteFailed = 180012;
  // Texts of the language module: the title of an untitled document, and the read-only mark.
  static constexpr int kUntitledText = 32503;
  static constexpr int kReadOnlyText = 9095;

  // The streams of the label's typed stream by number; null for the numbers without one.
  static constexpr int kStreamCount = 53;
  static const std::array<const char*, kStreamCount>& StreamNames();
  // Streams only ever read: they are kept in the file as they are.
  static bool IsReadOnlyStream(int n) { return n == 3 || n == 8; }
  // The last stream an open hands to the label: "V30 Data" alone with the preference "135Version".
  static int LastReadStream();
  static constexpr const char* kPreviewStream = "VORA Preview";
  static constexpr const char* kBigPreviewStream = "VORA Preview Big";

  // A file is a text-form label when its first 511 bytes hold five CR LF pairs or more and its
  // "GENERAL" section has "Magic" equal to "Corvane".
  static bool IsTextFormFile(const QString& path);

  // toOpen: the document is read from its file next (its label binds the file's printer then).
  explicit voraDocument(TDocument* parent = nullptr, bool toOpen = false);
  ~voraDocument() override;

  // The label, owned by the document data; null after DetachLabel.
  TLabel* GetLabel() const override { return DocData.GetLabel(); }
  // The document's automation object (IVoraLabel). One object answers for the document while
  // anybody holds it, so that a client handed the document twice holds the same object; a new one
  // is made once nobody does, or when the document's label was replaced.
  AutoObjectPtr GetUnknown() override;
  // The file was found to be no label when it was opened, and the user was told so.
  bool IsNotALabelReported() const { return bNotALabelReported; }
  // Whether the document's automation object is held (by automation clients) now.
  bool IsAutomationObjectHeld() const { return !AutomationObject.expired(); }
  TCommonDocData& GetDocData() { return DocData; }
  // Hands the label to the caller, who owns it from then on.
  TLabel* DetachLabel();
  bool IsTextForm() const { return bTextForm; }
  void SetTextForm(bool on) { bTextForm = on; }

  // Decides the form and the access of the document's file before it is opened.
  bool InitDoc() override;
  void PreOpen();
  bool Open(int mode, const QString& streamName = {}) override;
  // Saves the label. False (the old file kept, the document still dirty) when anything fails.
  bool Commit(bool force) override;
  bool Revert(bool clear) override;
  bool Close() override;
  bool SetDocPath(const QString& path) override;
  QString GetTitle() const override { return Title; }
  void SetTitle(const QString& title) { Title = title; }
  // Whether the file at the document's path was written by someone else since the document last
  // read or wrote it: a save would replace what they wrote.
  bool IsFileChangedElsewhere() const;
  // A file's size and time: one that differs between two looks was written meanwhile.
  struct FileState {
    QString path;
    qint64 size = -1;  // -1: no file
    qint64 modified = 0;  // ms since the epoch
    bool operator==(const FileState&) const = default;
    static FileState Of(const QString& path);
  };

  // The automation members of the document.
  QString GetDocFileName() const { return GetDocPath(); }
  void SetDocFileName(const QString& path) { SetDocPath(path); }
  bool Save() { return Commit(true); }
  void SetAutoCreated(bool on) { bAutoCreated = on; }
  bool IsAutoCreated() const { return bAutoCreated; }
  const QString& GetAutoPort() const { return AutoPort; }
  void SetAutoPort(const QString& port) { AutoPort = port; }
  // The label's PrinterPort reads and sets the automation port.
  QString* AutomaticPort() override { return &AutoPort; }

  // Closes the label that an automation client opened on the same path; false when there is none.
  // The closed label may be this document.
  bool ReleaseAutoLabelEx();

  // The web location the document was fetched from (empty for ordinary files).
  const TVoraContents& GetWebPath() const { return WebPath; }
  void SetWebPath(const TVoraContents& path) { WebPath = path; }

  // --- Shared DEVMODE (DocumentDevMode.cpp) ---
  // Shares the label's DEVMODE under a new name "DEVMODE_<uuid>", which it returns ("" on error).
  QString OpenDEVMODE();
  // The size of the label's DEVMODE with its driver part; 0 when it has none.
  int GetDEVMODESize() const;
  // Takes the shared block back into the label's printer, keeping the label's paper.
  bool UpdateDEVMODE();
  // Removes the shared block; false when there is none of the remembered name.
  bool CloseDEVMODE();
  const QString& GetDevModeShareName() const { return DevModeShareName; }

  // --- Document property sets (DocumentProperties.cpp) ---
  // Reads the label's summary texts from the file's summary property sets, or writes them there
  // (with the next commit). False for a text form or a document that is not open.
  bool LoadSaveProperties(bool save) override;

  // --- Document automation (DocumentAutomation.cpp) ---
  // Printing for automation clients through the application's print client: failures end in
  // false with the error in SilentError (or, for an exception, reported as 32742); nothing throws.
  // Errors of the macro lines: refused while a session runs; refused without a session.
  static constexpr int kRefusedInSession = 1275;
  static constexpr int kNoSession = 1276;
  static constexpr int kPrinterNotSet = 1289;
  static constexpr int kVariableNotSet = 15019;
  static constexpr int kPrintRaised = 32742;
  // A print text whose quantity is no number of labels (nor UNLIMITED or VARIABLE).
  static constexpr int kBadQuantity = 96712;
  // The print text of AutoPrintRequest; a quantity that prints nothing (0, below -2, not a
  // number) is refused with kBadQuantity.
  bool Print(const QString& quantity);
  // One macro line on this document (the lines that open labels or quit are refused or ignored).
  bool ExecuteMacro(const QString& line);
  // A session: many print requests gathered into full pages. One per document at a time.
  bool SessionStart();
  // "quantity[,skip]"; a failure ends the session.
  bool SessionPrint(const QString& quantity);
  bool SessionEnd();
  bool IsSessionRunning() const { return bSession; }
  // Runs one print call of the print client on this label with silent errors: true when it printed
  // everything, false with the error in SilentError (an exception reported as 32742).
  bool SilentPrint(const std::function<void(voraClient&)>& print);
  // SET, PRINTER, SETPRINTPARAM and CLEARVARIABLEVALUES on this label, their failures reported
  // unless IGNOREERROR is on; the application's interpreter shares them.
  bool ExecuteLabelLine(const TParseResult& line);
  // Writes a picture of the label of width x height pixels, with the variables' preview values, to
  // the file (its kind by the extension); false when the label cannot be drawn or the file written.
  bool GetLabelPreview(const QString& fileName, int width, int height);
  // Members without effect.
  bool ExportToPocket(const QString& directory) { return (void)directory, false; }
  int GeneralExport(const QString& text) { return (void)text, 0; }
  int DownloadVariablesList() { return 0; }
  int DownloadToPrinter() { return 0; }

private:
  bool OpenText();
  bool OpenBinary(int mode, const QString& streamName);
  bool CommitText();
  bool CommitBinary();
  bool WriteBackToWeb();
  bool DetectReadOnly(const QString& path) const;
  void ReportStreamError(const std::exception& error) const;
  void ReportNotALabel(const QString& reason);

  bool ProcessStorageTree(CompoundStorage& storage, bool save);
  bool GetPropertySetsInStorage(const CompoundStorage& storage);
  bool GetPropertySet(const PropertySection& set);
  bool SavePropertySetsInStorage(CompoundStorage& storage);
  bool SavePropertySet(PropertySection& set);
  bool SaveProperty(uint32_t id, const TVoraContents& text, PropertySection& set);
  // --- Reading back what a save wrote (DocumentReadBack.cpp) ---
  // Whether the body a save wrote (the binary streams by number, or the text form) opens again: read
  // once into a label of its own, quietly, bound to the label's printer. False, reported with the
  // file and the reader's reason, when it does not.
  bool BodyOpensAgain(const QByteArrayList& body);
  bool TextOpensAgain(const QByteArray& text);
  bool OpensAgain(TIO& io, bool textForm);
  // --- Preview streams (DocumentPreviews.cpp) ---
  // Writes the two preview streams after the label's body; false (reported) when one cannot be made.
  bool writePreviewStreams();

  TCommonDocData DocData{false};
  std::weak_ptr<IVoraLabel> AutomationObject;
  bool bTextForm = false;
  bool bNotALabelReported = false;
  bool bAutoCreated = false;
  QString AutoPort;
  QString DevModeShareName;
  TVoraContents WebPath;
  QString Title;
  // The name it shows while it has no file.
  QString UntitledTitle;
  // The file as the document last read or wrote it.
  FileState KnownFile;
  // The summary properties the file held when it was read: (set, id) pairs that a save writes back
  // also when the label's text became empty.
  std::vector<std::pair<QUuid, uint32_t>> ReadProperties;
  // --- Document automation (DocumentAutomation.cpp) ---
  void reportPrintException();
  bool refuseInSession() const;
  bool refuseMalformed(int code, const QString& macro) const;
  bool executeSessionLine(const TParseResult& line, bool previewFile);
  bool bSession = false;
};

// The text form of a property value, at most size - 1 characters: a text or number too long for
// that gives "...", as does a type without a text form.
QString ConvertValueToString(const PropVariant& value, qsizetype size);
