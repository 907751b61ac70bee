#pragma once
// The per-label storage of one plug-in provider: the bytes the provider keeps with a label, held in
// a private temporary file (made with mkstemp, mode 0600, in the system's temporary folder) that
// the provider is given by name. The file goes when the storage goes.

#include <QByteArray>
#include <QString>

#include <cstdint>

class TIO;

class TExternalOpProviderStorage {
public:
  // Makes the empty file; StoragePath stays empty when none can be made.
  TExternalOpProviderStorage();
  ~TExternalOpProviderStorage();
  TExternalOpProviderStorage(const TExternalOpProviderStorage&) = delete;
  TExternalOpProviderStorage& operator=(const TExternalOpProviderStorage&) = delete;

  // The file's size (an int without key) and, when above 0, its bytes as one raw block. False
  // without a file.
  bool Save(TIO& io);
  // Replaces the file's contents with the stored bytes; a size the stream cannot deliver throws
  // TIOError from the stream, after at most one chunk of memory. False without a file, or when the
  // size is negative or the file cannot be written.
  bool Load(TIO& io);

  QByteArray StorageName;
  std::int32_t Size = 0;
  QString StoragePath;
};
