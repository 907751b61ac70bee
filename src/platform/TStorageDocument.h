#pragma once
// A document of the class library kept in a compound file. Open reads the whole file into memory
// (CompoundFile), so every change is transacted: streams written and property sets changed reach
// the disk only with CommitTransactedStorage, which writes the complete file under a temporary
// name in the same folder and renames it into place, carrying every stream and storage that was
// not touched (docs/platform.md).

#include "platform/ByteStream.h"
#include "platform/CompoundFile.h"
#include "platform/TDocument.h"

#include <QString>

#include <memory>

class TStorageDocument : public TDocument {
public:
  // Open modes: reading, writing, or both; transacted is how every open works here.
  enum OpenMode : int { ofRead = 0x1, ofWrite = 0x2, ofReadWrite = ofRead | ofWrite, ofTransacted = 0x100 };

  using TDocument::TDocument;

  int GetOpenMode() const { return OpenMode_; }
  void SetOpenMode(int mode) { OpenMode_ = mode; }
  bool IsReadOnly() const { return !(OpenMode_ & ofWrite); }
  bool CanWrite() const override { return !IsReadOnly(); }

  // Reads the compound file at the document's path; with write access and no file there, starts a
  // new one. False (reason in GetLastError) when the file cannot be read.
  // Mode 0 opens in the mode set last (SetOpenMode).
  bool Open(int mode, const QString& streamName = {}) override;
  bool Close() override;
  bool IsOpen() const { return File != nullptr; }
  // The base commits nothing by itself: streams are already in the storage.
  bool Commit(bool force) override { return IsOpen(); }
  // Forgets every change since the last commit by reading the file again.
  bool Revert(bool clear) override;
  // Writes the storage to the document's path; false (reason in GetLastError) when it fails or
  // the document is read-only, and the old file is then as it was.
  bool CommitTransactedStorage();

  // The root storage; null while the document is not open.
  CompoundStorage* GetStorage() { return File ? &File->root() : nullptr; }
  // A named stream of the root storage: null when it does not exist (reading) or the document is
  // not open for writing.
  std::unique_ptr<ByteInput> InStream(const QString& name) const;
  std::unique_ptr<ByteOutput> OutStream(const QString& name);

  const QString& GetLastError() const { return LastError; }

protected:
  void SetLastError(const QString& text) { LastError = text; }

private:
  std::unique_ptr<CompoundFile> File;
  int OpenMode_ = ofReadWrite | ofTransacted;
  QString LastError;
};
