#pragma once
// The one way the program writes a file whole (labels, stocks, settings, exports): the bytes go to
// a temporary file in the same folder, which is flushed to the disk and then renamed over the old
// file. A failed or interrupted write never damages the old file; the new file keeps the old one's
// mode unless told otherwise (Mode). A temporary file that a killed process left beside the file is
// removed at the next write.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace FileReplace {

// A document (the default) is on the disk when write returns, and write first removes what killed
// writers of it left behind. An artefact, a file that is only something to look at (a test
// printer's page images, thousands in one folder), is still replaced whole, but write neither waits
// for the disk (a power cut may lose it) nor sweeps the folder, whose cost grows with its files.
enum class Kind { Document, Artefact };

// A path that is a symbolic link: Follow writes the file it names and keeps the link; Replace puts
// the new file in the link's place (a file a client names in a folder others may write, such as a
// preview picture), so that the link never steers where the bytes go.
enum class Links { Follow, Replace };

// The written file's mode: Kept gives a replaced file the old one's mode and a new one what the
// umask leaves of 0666; OwnerWrites gives it 0644 whatever the umask and the old file's mode, so
// that only its owner may change it (a file the program names itself in a folder a group shares).
enum class Mode { Kept, OwnerWrites };

// False with the system's reason in error when the file could not be written whole; the old file
// is kept as it was.
bool write(const QString& path, QByteArrayView bytes, QString* error, Kind kind = Kind::Document,
           Links links = Links::Follow, Mode mode = Mode::Kept);

// The same written in parts, for a file too large to hold whole (a long PDF print): the parts go
// to the temporary file as they come and commit puts it in place. A writer dropped or cancelled
// before its commit leaves the old file as it was and nothing beside it.
class Writer {
public:
  explicit Writer(Kind kind = Kind::Document, Links links = Links::Follow, Mode mode = Mode::Kept)
      : kind_(kind), links_(links), mode_(mode) {}
  ~Writer() { cancel(); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Creates the temporary file; false with the system's reason in error.
  bool open(const QString& path, QString* error);
  // The temporary file's path while the writer is open: others may write it by name meanwhile.
  QString temporaryPath() const { return fd_ < 0 ? QString() : QFile::decodeName(temporary_); }
  // The temporary file, open for writing, while the writer is open.
  QIODevice* device() { return &file_; }
  bool write(QByteArrayView bytes);
  // False with the reason in error when the file could not be written whole; the old file stays.
  bool commit(QString* error);
  void cancel();

private:
  Kind kind_;
  Links links_;
  Mode mode_;
  int fd_ = -1;
  QByteArray temporary_;
  QByteArray target_;
  QString folder_;
  QFile file_;
};

// An artefact that never replaces anything (a test printer's page image, one of thousands): the file
// is made only when no file of that name exists, and the bytes go to it in one write, without a
// temporary file, a lock or a wait for the disk. A file cut short by a failure is removed.
enum class Creation { Written, Exists, Failed };
// Exists (nothing written) when the name is taken; Failed with the system's reason in error.
Creation writeNew(const QString& path, const QByteArray& bytes, QString* error);

// False with the reason in error when no file can be created at path (nothing is left behind).
bool canCreate(const QString& path, QString* error);

// The file name is that of a writer's temporary file (of any target), which a killed writer may
// have left behind.
bool isTemporaryName(const QString& name);

}  // namespace FileReplace
