#include "storage/voraDocument.h"

#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TVoraOpenSave.h"
#include "label/SavedPreviews.h"
#include "label/TLabel.h"
#include "outside/common/TProfileIO.h"
#include "platform/ByteStream.h"
#include "platform/CompoundFile.h"
#include "platform/IniFile.h"
#include "platform/TXOwl.h"
#include "printer/TVoraPrinter.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocManager.h"

#include <QFile>
#include <QFileInfo>
#include <array>

namespace {

// A label without a path whose printer reported this has no printer of its own yet.
constexpr int kNoDefaultPrinter = 4104;
constexpr qint64 kTextFormProbeSize = 511;
constexpr int kTextFormLineEnds = 5;
constexpr int kMagicReadSize = 19;

int ReadOnlyMode() { return TStorageDocument::ofRead | TStorageDocument::ofTransacted; }
int ReadWriteMode() { return TStorageDocument::ofReadWrite | TStorageDocument::ofTransacted; }

}  // namespace

const std::array<const char*, voraDocument::kStreamCount>& voraDocument::StreamNames() {
  static const std::array<const char*, kStreamCount> kNames = {
      "Contents", "V30 Data", "V2R3 Data", "Darez", "V2R4 Data", "V2R5 Data", "V21R2 Data", "V21R6 Data",
      "Darez2", "V26 Data", "V3 Data", "V31 Data", nullptr, "V32 Data", "V32 CP Storages",
      "V32 Background Picture", "V322 Data", "V33 Data", "V33 Revision History Data", "V36 Data", "V364 Data",
      nullptr, "V365 Data", "V365+ Data", "V40 Data", "V401 Data", "OEM Data", "V402 Data", "V403 Data",
      "V404 Data", "RFIDTag Data", "V41 Data", nullptr, "V5 Data", "V501 Data", "V502 Data", nullptr,
      "V503 Data", "Barcodes Data", "Embedded Graphics Data", nullptr, "V503 Enh Data", "RFID Plugin Data",
      "V52 Data", nullptr, nullptr, "GS1 128 CheckDigit Stream Data", "RTF Variable Height",
      "GS1 Expanded Stacked", "Marker Line", "Barcode Mils", "Barcode Codepage", "V54 Data"};
  return kNames;
}

int voraDocument::LastReadStream() { return DeskTop.b135Version ? 1 : kStreamCount - 1; }

bool voraDocument::IsTextFormFile(const QString& path) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray start = file.read(kTextFormProbeSize);
  if (start.count("\r\n") < kTextFormLineEnds)
    return false;
  const QByteArray magic = IniFile::fromText(start).value("GENERAL", "Magic").left(kMagicReadSize);
  return magic == "Corvane";
}

voraDocument::voraDocument(TDocument* parent, bool toOpen) : DocData(false, toOpen) { GetLabel()->SetDocument(this); }

voraDocument::~voraDocument() {
  if (!GetLabel())
    return;
  if (!DevModeShareName.isEmpty())
    CloseDEVMODE();
  GetLabel()->SetDocument(nullptr);
}

TLabel* voraDocument::DetachLabel() {
  TLabel* label = DocData.DetachLabel();
  if (label)
    label->SetDocument(nullptr);
  return label;
}

// --- Opening -------------------------------------------------------------------------------------

// The file system's own answer for this user, not the file's permission bits alone.
bool voraDocument::DetectReadOnly(const QString& path) const {
  const bool readOnly = IsReadOnlyForUser(path);
  if (readOnly)
    WriteLog("....The file \"%s\" has FILE_ATTRIBUTE_READONLY enabled.\r\n", qPrintable(path));
  return readOnly;
}

bool voraDocument::InitDoc() {
  WriteLog("...InitDoc BEGIN\r\n");
  if (DocManagerOpensReadOnly())
    SetOpenMode(ReadOnlyMode());
  if (GetDocPath().isEmpty() && GetLabel()->GetPrinter().GetError() == kNoDefaultPrinter)
    GetLabel()->GetPrinter().ClearError();
  if (IsTextFormFile(GetDocPath())) {
    WriteLog("....IsTextFile = true\r\n");
    bTextForm = true;
    SetOpenMode(DocManagerOpensReadOnly() || DetectReadOnly(GetDocPath()) ? ReadOnlyMode() : ReadWriteMode());
    return true;
  }
  WriteLog("...InitDoc END (TOleDocument::InitDoc() called after!)\r\n");
  if (!TOleDocument::InitDoc())
    return false;
  if (!IsReadOnly() && DetectReadOnly(GetDocPath())) {
    WriteLog("...InitDoc TOleDocument::InitDoc() failed! Trying ReadOnly open!\r\n");
    SetOpenMode(ReadOnlyMode());
  }
  return true;
}

void voraDocument::PreOpen() {
  if (IsTextFormFile(GetDocPath()))
    bTextForm = true;
  SetOpenMode(DetectReadOnly(GetDocPath()) ? ReadOnlyMode() : ReadWriteMode());
}

bool voraDocument::Open(int mode, const QString& streamName) {
  SetDirty(false);
  const bool loaded = bTextForm ? OpenText() : OpenBinary(mode, streamName);
  if (loaded) {
    KnownFile = FileState::Of(GetDocPath());
    GetLabel()->RescanOleObjects(GetParts(), TLabel::kRescanLoaded);
  }
  return loaded;
}

voraDocument::FileState voraDocument::FileState::Of(const QString& path) {
  const QFileInfo file(path);
  if (!file.exists())
    return {path};
  return {path, file.size(), file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch()};
}

bool voraDocument::IsFileChangedElsewhere() const {
  if (GetDocPath().isEmpty() || KnownFile.path != GetDocPath())
    return false;
  // A file gone since leaves nothing to lose.
  const FileState now = FileState::Of(GetDocPath());
  return now.size >= 0 && now != KnownFile;
}

void voraDocument::ReportStreamError(const std::exception& error) const {
  const auto* owl = dynamic_cast<const TXOwl*>(&error);
  // A damaged record's text does not name the file; a failed file access's does.
  const QString text = QString::fromLocal8Bit(error.what());
  const QString detail = text.contains(GetDocPath()) ? text : GetDocPath() + QStringLiteral(": ") + text;
  ErrorHandler(owl && owl->Code() ? owl->Code() : kStreamError, 0, nullptr, detail);
}

bool voraDocument::OpenText() {
  GetLabel()->SetTextForm(true);
  try {
    return GetLabel()->Load(*TLabel::MakeProfileIO(GetDocPath()), AppServices().GetPrinterNameForCurrentLabel());
  } catch (const std::exception& error) {  // TIOError or TXOwl
    ReportStreamError(error);
    return false;
  }
}

// One report: the file is no label of the program; the storage's own words go into the details.
void voraDocument::ReportNotALabel(const QString& reason) {
  ExtVoraError.AddMessage(TVoraContents(reason), TVoraContents(QStringLiteral("Label file")));
  ErrorHandler(kNotALabel, 0, nullptr, GetDocPath());
  bNotALabelReported = true;
}

bool voraDocument::OpenBinary(int mode, const QString& streamName) {
  if (!TOleDocument::Open(mode, streamName)) {
    ReportNotALabel(GetLastError());
    return false;
  }
  const int last = LastReadStream();
  std::array<std::unique_ptr<ByteInput>, kStreamCount> streams;
  for (int n = 0; n <= last; ++n)
    if (const char* name = StreamNames()[n])
      streams[n] = InStream(QString::fromLatin1(name));
  if (!streams[0]) {
    ReportNotALabel(QStringLiteral("The file holds no stream \"Contents\"."));
    return false;
  }
  TIO io;
  for (int n = 0; n <= last; ++n)
    io.AttachInStream(n, streams[n].get());
  try {
    return GetLabel()->Load(io, AppServices().GetPrinterNameForCurrentLabel());
  } catch (const std::exception& error) {
    ReportStreamError(error);
    return false;
  }
}

// --- Saving --------------------------------------------------------------------------------------

bool voraDocument::Commit(bool force) {
  if (IsReadOnly()) {
    ErrorHandler(kStreamError, 0, nullptr, GetDocPath());
    return false;
  }
  GetLabel()->SetTextForm(bTextForm);
  const bool saved = bTextForm ? CommitText() : CommitBinary();
  if (!saved)
    return false;
  KnownFile = FileState::Of(GetDocPath());
  SetDirty(false);
  return WebPath.IsEmpty() ? true : WriteBackToWeb();
}

// The text form is written whole in place of the file (FileReplace) once the label was written and
// its text opens again; a label that fails half-way leaves the file as it was.
bool voraDocument::CommitText() {
  try {
    const std::unique_ptr<TProfileIO> io = TLabel::MakeProfileIO(GetDocPath());
    try {
      if (!GetLabel()->Save(*io) || !TextOpensAgain(io->Text())) {
        io->Discard();
        return false;
      }
      io->Close();
    } catch (const std::exception&) {
      io->Discard();
      throw;
    }
  } catch (const std::exception& error) {  // TIOError or TXOwl
    ReportStreamError(error);
    return false;
  }
  return true;
}

bool voraDocument::CommitBinary() {
  // A new document gets its storage with its first save.
  if (!IsOpen() && !TOleDocument::Open(GetOpenMode())) {
    ErrorHandler(kStreamError, 0, nullptr, GetLastError());
    return false;
  }
  TOleDocument::Commit(true);
  CompoundStorage* storage = GetStorage();
  if (!storage) {
    ErrorHandler(kStreamError, 0, nullptr, StreamNames()[0]);
    return false;
  }
  // The body goes into buffers of its own, its values a few bytes at a time, and into the storage's
  // streams once it is written whole and read back: a label that fails half-way, or whose body would
  // not open again, leaves their bytes as they were.
  // A new stream takes its place in the storage before what the label adds there while it saves.
  std::array<BufferByteOutput, kStreamCount> streams;
  // The previews of an unchanged body are those of its last save; the body by stream numbers.
  QByteArrayList body(kStreamCount);
  const auto written = [](int n) { return StreamNames()[n] && !IsReadOnlyStream(n); };
  try {
    TIO io;
    for (int n = 0; n < kStreamCount; ++n) {
      if (!written(n))
        continue;
      // A stream written again is about as long as it was: it gets that room at once.
      if (const QString name = QString::fromLatin1(StreamNames()[n]); storage->hasStream(name))
        streams[n].reserve(storage->streamData(name).size());
      else
        storage->setStreamData(name, QByteArray());
      io.AttachOutStream(n, &streams[n]);
    }
    if (!GetLabel()->Save(io))
      return false;
    io.Close();
    for (int n = 0; n < kStreamCount; ++n)
      if (written(n))
        body[n] = streams[n].take();
    // A body that would not open again never reaches the storage, nor the file.
    if (!BodyOpensAgain(body))
      return false;
    for (int n = 0; n < kStreamCount; ++n)
      if (written(n))
        storage->setStreamData(QString::fromLatin1(StreamNames()[n]), body[n]);
  } catch (const std::exception& error) {
    ReportStreamError(error);
    return false;
  }
  SavedPreviews::Of(*GetLabel()).body = std::move(body);
  if (!writePreviewStreams())
    return false;
  // The storage's error names the file and gives the system's reason.
  if (!CommitTransactedStorage()) {
    ErrorHandler(kStreamError, 0, nullptr, GetLastError());
    return false;
  }
  return true;
}

bool voraDocument::WriteBackToWeb() {
  if (!TVoraOpenSave::IsWebFile(WebPath.GetWide()))
    return true;
  // The document's path is the local copy just saved; fetching the web location again would send
  // back its old contents.
  if (VoraOpenSave.ToWeb(GetDocPath(), WebPath.GetWide()) == 0)
    return true;
  QString text;
  VoraOpenSave.GetLastError(text);
  ExtVoraError.AddMessage(TVoraContents(text), TVoraContents());
  ErrorHandler(kWebWriteFailed, 0, nullptr, "File=" + WebPath.GetWide());
  return false;
}

bool voraDocument::Revert(bool clear) {
  if (bTextForm) {
    SetDirty(false);
    return true;
  }
  return TOleDocument::Revert(clear);
}

bool voraDocument::Close() {
  const bool closed = TOleDocument::Close();
  // The document's path is its own local copy of the web document.
  if (!WebPath.IsEmpty())
    VoraOpenSave.Close(GetDocPath());
  return closed;
}

bool voraDocument::ReleaseAutoLabelEx() {
  const QString path = GetDocPath();
  if (!AppServices().AutoLabelOpened(path))
    return false;
  AppServices().AutoLabelExClose(path);
  return true;
}

bool voraDocument::SetDocPath(const QString& path) {
  if (!TOleDocument::SetDocPath(path))
    return false;
  Title = QFileInfo(path).fileName();
  // A document without a file keeps the one untitled name it was given.
  if (Title.isEmpty()) {
    if (UntitledTitle.isEmpty())
      UntitledTitle = UntitledDocumentTitle();
    Title = UntitledTitle;
  }
  if (DocManagerOpensReadOnly())
    Title += " - " + ResourceText(kReadOnlyText);
  AppServices().DocTitleChanged(*this);
  return true;
}
