#pragma once
// OLE2 structured storage (compound files such as .lbl labels), read by our own reader
// (CompoundFileReader.h) and written through libgsf, which is opened on the first write.
//
// The whole tree is held in memory while a file is open, which gives transacted semantics:
// changes touch nothing on disk until commit(), and commit() writes a complete new file under a
// temporary name in the same folder and renames it into place, so a failed save leaves the old
// file as it was. Names of streams and storages compare without regard to case, as in Windows;
// each storage finds a name through an index of the case-folded names, so a storage of many
// entries costs no more per entry than one of a few.
//
// A file is read only when it starts with the signature and holds no more than kMaxFileBytes;
// reading it costs its bytes, the streams' (together never more than the file's) and tables of a
// few bytes for each sector and entry. docs/streams.md gives the bounds.

#include "platform/ByteStream.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

// libgsf's output, where the file is written.
typedef struct _GsfOutput GsfOutput;

// A compound file could not be read or written; what() says why.
class CompoundFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One storage (folder) of a compound file with its streams and sub-storages.
class CompoundStorage {
public:
  struct Entry {
    QString name;
    bool isStorage = false;
    qint64 size = 0;  // bytes of a stream, 0 for a storage
  };

  explicit CompoundStorage(QString name) : name_(std::move(name)) {}
  CompoundStorage(const CompoundStorage&) = delete;
  CompoundStorage& operator=(const CompoundStorage&) = delete;

  const QString& name() const { return name_; }
  // The streams, then the sub-storages, each in the order they were added or read.
  std::vector<Entry> children() const;

  bool hasStream(const QString& name) const { return findStream(name) != nullptr; }
  // The stream's bytes; throws when there is no such stream.
  QByteArray streamData(const QString& name) const;
  // A reader over the stream, or null when there is no such stream.
  std::unique_ptr<ByteInput> openStream(const QString& name) const;
  // Creates the stream, or empties an existing one, and returns a writer into it. The writer
  // may outlive neither this storage nor a later removal of the stream.
  std::unique_ptr<ByteOutput> createStream(const QString& name);
  void setStreamData(const QString& name, const QByteArray& data);

  // The sub-storage, or null.
  CompoundStorage* storage(const QString& name);
  const CompoundStorage* storage(const QString& name) const;
  // The existing sub-storage of that name, or a new empty one.
  CompoundStorage& createStorage(const QString& name);

  // Removes a stream or a sub-storage; false when there is none.
  bool remove(const QString& name);

  // The storage's class identifier, 16 bytes as stored (all zero when it has none); an OLE part's
  // storage names the server of its object with it.
  const QByteArray& classId() const { return classId_; }
  void setClassId(const QByteArray& id) { classId_ = id.leftJustified(kClassIdSize, '\0', true); }
  static constexpr int kClassIdSize = 16;

private:
  friend class CompoundFile;
  struct Stream {
    QString name;
    std::shared_ptr<QByteArray> data;
  };
  // Where a child stands: in streams_ or in storages_, at that index.
  struct Place {
    bool isStorage = false;
    std::size_t at = 0;
  };

  const Place* find(const QString& name) const;
  const Stream* findStream(const QString& name) const;
  void checkNewName(const QString& name) const;
  // Makes the index again from the lists, after a removal moved their elements.
  void reindex();

  QString name_;
  QByteArray classId_ = QByteArray(kClassIdSize, '\0');
  std::vector<Stream> streams_;
  std::vector<std::unique_ptr<CompoundStorage>> storages_;
  // Every child by its case-folded name.
  QHash<QString, Place> places_;
};

class CompoundFile {
public:
  // A new, empty compound file that commit() will write to path.
  static std::unique_ptr<CompoundFile> create(const QString& path);
  // The largest file that is read, far above any label's size.
  static constexpr qint64 kMaxFileBytes = 256ll * 1024 * 1024;

  // Reads the whole file; throws CompoundFileError when it is missing, no compound file, larger
  // than kMaxFileBytes, truncated or damaged, when its reading would take more memory than there
  // is, or when the program is asked to stop while it reads (StopSignals).
  static std::unique_ptr<CompoundFile> open(const QString& path);

  CompoundStorage& root() { return root_; }
  const CompoundStorage& root() const { return root_; }
  const QString& path() const { return path_; }

  // Writes the file to its path (temporary name, then rename); throws CompoundFileError.
  void commit();
  // Writes the file to another path, which becomes its path.
  void commitAs(const QString& path);

  // The complete file as bytes.
  QByteArray toBytes() const;
  // Reads a compound file from bytes; name is used in error messages.
  static std::unique_ptr<CompoundFile> fromBytes(const QByteArray& bytes, const QString& name);

private:
  void writeTo(const QString& path) const;
  // Writes the file into sink, which it closes.
  void writeInto(GsfOutput* sink) const;

  explicit CompoundFile(QString path) : path_(std::move(path)), root_(QStringLiteral("Root Entry")) {}

  QString path_;
  CompoundStorage root_;
};
