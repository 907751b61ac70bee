/*
 * Opens, reopens and commits a document through one owned CompoundFile, whose presence is what
 * counts as open. A CompoundFileError from opening or committing becomes a false result with its
 * text in LastError, and streams come from the root storage of that same object.
 */
#include "platform/TStorageDocument.h"

#include <QFileInfo>

bool TStorageDocument::Open(int mode, const QString& streamName) {
  if (mode != 0)
    OpenMode_ = mode;
  mode = OpenMode_;
  const QString& path = GetDocPath();
  try {
    if ((mode & ofWrite) && !path.isEmpty() && !QFileInfo::exists(path))
      File = CompoundFile::create(path);
    else
      File = CompoundFile::open(path);
  } catch (const CompoundFileError& error) {
    LastError = QString::fromUtf8(error.what());
    // When a reopen fails, the earlier file would otherwise stay in place and IsOpen would still
    // answer true.
    File.reset();
    return false;
  }
  return true;
}

bool TStorageDocument::Close() {
  File.reset();
  return true;
}

bool TStorageDocument::Revert(bool clear) {
  // A document never written has no file to go back to: its changes are simply dropped.
  const bool reopened = !IsOpen() || Open(OpenMode_);
  if (reopened && clear)
    SetDirty(false);
  return reopened;
}

bool TStorageDocument::CommitTransactedStorage() {
  if (!File || IsReadOnly()) {
    LastError = QStringLiteral("the document is not open for writing");
    return false;
  }
  try {
    // The document's path may differ from the one the file was opened under; the storage then goes
    // to the document's path.
    if (File->path() == GetDocPath())
      File->commit();
    else
      File->commitAs(GetDocPath());
  } catch (const CompoundFileError& error) {
    LastError = QString::fromUtf8(error.what());
    return false;
  }
  return true;
}

std::unique_ptr<ByteInput> TStorageDocument::InStream(const QString& name) const {
  return File ? File->root().openStream(name) : nullptr;
}

std::unique_ptr<ByteOutput> TStorageDocument::OutStream(const QString& name) {
  if (!File || IsReadOnly())
    return nullptr;
  return File->root().createStream(name);
}
