/*
 * Reads and writes a stock's label through two file streams and turns failures into ErrorHandler
 * reports and a false result. InitDoc chooses the open mode. Open attaches an input stream to a
 * TIO and lets the label load itself from it; Commit does the same with an output stream, then has
 * that stream replace the file. OutStream sets the dirty mark and only a finished Commit, or
 * Revert, clears it here.
 */
#include "storage/TStockDocument.h"

#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "outside/common/TIO.h"
#include "platform/FileReplace.h"
#include "platform/TXOwl.h"
#include "printer/TVoraPrinter.h"
#include "storage/voraDocManager.h"

#include <QFileInfo>

namespace {

// The printer of a new stock reported that there is no default printer.
constexpr int kStockNoDefaultPrinter = 4104;

// The file and the reason go into the message.
void ReportStockError(int id, const QString& path, const QString& reason) {
  ErrorHandler(id, 0, nullptr, reason.isEmpty() ? path : path + QStringLiteral(": ") + reason);
}

void ReportStockError(const std::exception& error, const QString& path) {
  // A TXOwl with a nonzero code keeps that code as its message number; other exceptions, and a
  // code of 0, are reported as kStreamError (1017).
  const auto* owl = dynamic_cast<const TXOwl*>(&error);
  ReportStockError(owl && owl->Code() ? owl->Code() : TStockDocument::kStreamError, path, QString::fromLocal8Bit(error.what()));
}

}  // namespace

// --- Streams -------------------------------------------------------------------------------------

TStockInStream::TStockInStream(const QString& path) : File(path) { bGood = File.open(QIODevice::ReadOnly); }

TStockOutStream::TStockOutStream(const QString& path) : Path(path) { bGood = FileReplace::canCreate(path, &Error); }

bool TStockOutStream::Commit() { return bGood && FileReplace::write(Path, Writer.data(), &Error); }

// --- Document ------------------------------------------------------------------------------------

TStockDocument::TStockDocument(TDocument* /*parent*/, bool toOpen)
    : DocData(true, toOpen), Title(ResourceText(kUntitledText)) {
  GetLabel()->SetDocument(this);
}

TStockDocument::~TStockDocument() = default;

TLabel* TStockDocument::DetachLabel() {
  TLabel* label = DocData.DetachLabel();
  // The label may already have been given up, and then null is returned. Otherwise its pointer
  // back to this document is cleared, as the label may outlive it.
  if (label)
    label->SetDocument(nullptr);
  return label;
}

std::unique_ptr<TStockInStream> TStockDocument::InStream(int mode, const QString& path) {
  if (!(streamMode(mode) & ofRead))
    return nullptr;
  auto stream = std::make_unique<TStockInStream>(path.isEmpty() ? GetDocPath() : path);
  return stream->IsGood() ? std::move(stream) : nullptr;
}

std::unique_ptr<TStockOutStream> TStockDocument::OutStream(int mode, const QString& path) {
  if (!(streamMode(mode) & ofWrite))
    return nullptr;
  auto stream = std::make_unique<TStockOutStream>(path.isEmpty() ? GetDocPath() : path);
  if (!stream->IsGood())
    return nullptr;
  // Marked before a byte is written, so a save that fails further on leaves the document dirty.
  SetDirty(true);
  return stream;
}

bool TStockDocument::InitDoc() {
  const QString path = GetDocPath();
  // The printer is asked only when there is no path; a stock with a file gets past this test
  // without a default printer.
  if (path.isEmpty() && GetLabel()->GetPrinter().GetError() == kStockNoDefaultPrinter) {
    ErrorHandler(kNoPrinterError);
    return false;
  }
  const bool readOnly = DocManagerOpensReadOnly() || IsReadOnlyForUser(path);
  SetOpenMode(readOnly ? ofRead | ofTransacted : ofRead | ofWrite | ofTransacted);
  return true;
}

bool TStockDocument::Open(int /*mode*/, const QString& path) {
  const QString file = path.isEmpty() ? GetDocPath() : path;
  // Declared before the TIO, which is given a raw pointer to it, so the stream is destroyed after
  // the TIO on each way out.
  const std::unique_ptr<TStockInStream> stream = InStream(ofRead | ofBinary, file);
  if (!stream) {
    ReportStockError(kStreamError, file, {});
    return false;
  }
  TIO io;
  io.AttachInStream(0, stream.get());
  try {
    // Every failure is reported here, once: the document manager adds no report of its own.
    if (!GetLabel()->Load(io)) {
      if (!GetLabel()->IsLoadErrorReported())
        ReportStockError(kStreamError, file, {});
      return false;
    }
  } catch (const std::exception& error) {  // TIOError or TXOwl
    ReportStockError(error, file);
    return false;
  }
  return true;
}

bool TStockDocument::Commit(bool /*force*/) {
  // The explicit ofWrite (0x82 with ofBinary) keeps streamMode from falling back on OpenMode,
  // which may lack the write bit.
  const std::unique_ptr<TStockOutStream> stream = OutStream(ofWrite | ofBinary);
  if (!stream) {
    ReportStockError(kStreamError, GetDocPath(), {});
    return false;
  }
  try {
    TIO io;
    io.AttachOutStream(0, stream.get());
    // A body section that fails leaves the old file as it was.
    if (!GetLabel()->Save(io))
      return false;
    // Closed inside the try block and before the stream's Commit: an exception from closing ends
    // the save while the old file is still in place.
    io.Close();
  } catch (const std::exception& error) {
    ReportStockError(error, GetDocPath());
    return false;
  }
  if (!stream->Commit()) {
    ReportStockError(kStreamError, GetDocPath(), stream->ErrorText());
    return false;
  }
  SetDirty(false);
  return true;
}

bool TStockDocument::Revert(bool /*clear*/) {
  SetDirty(false);
  return true;
}

bool TStockDocument::SetDocPath(const QString& path) {
  if (!TDocument::SetDocPath(path))
    return false;
  // "/a/box.stk" gives "box.stk"; an empty path gives an empty name and so the untitled title.
  Title = QFileInfo(path).fileName();
  if (Title.isEmpty())
    Title = UntitledDocumentTitle();
  return true;
}
