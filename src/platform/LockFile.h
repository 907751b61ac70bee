#pragma once
// A lock file beside a file that programs share (a label's counter file): whoever makes the file
// holds the lock until it removes it. The file names its holder in the lines QLockFile writes and
// reads (process, program, computer, the computer's and the boot's ids), and its holder keeps an
// flock on it while it lives, so that a lock of ours and one of QLockFile know each other. Unlike
// QLockFile, nothing here follows a link, waits on what stands at the name or reads more than a few
// kilobytes of it (RegularFile): a pipe, a folder or a link at the name is refused, and another
// account's lock that cannot be removed is only ever waited for. A lock is made 0600 whatever the
// umask: in a folder a group shares, no other member may write it.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <sys/types.h>

#include <optional>

class LockFile {
public:
  enum class Attempt { Taken, Held, Failed };

  // What a lock file says of its holder.
  struct Holder {
    // The file names a process; one that a crash left between making and writing it names none.
    bool named = false;
    qint64 pid = 0;
    QString program;
    QString host;
    QByteArray hostId;
    QByteArray bootId;
    QDateTime made;
    uid_t owner = 0;
    // Which file it was, so that only that one is ever removed as stale.
    dev_t device = 0;
    ino_t inode = 0;
  };

  explicit LockFile(QString path) : path_(std::move(path)) {}
  ~LockFile() { unlock(); }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Makes the lock file: Held when the name is taken (readHolder says by what), Failed with the
  // system's reason in error.
  Attempt tryLock(QString* error);
  // Removes the lock file this object made, if it is still the one at the name.
  void unlock();

  // What stands at the name. False with the reason in error when it is no regular file or cannot be
  // read; true with holder unset when the name holds nothing (the lock was given up meanwhile).
  static bool readHolder(const QString& path, std::optional<Holder>& holder, QString* error);
  // Where the holder ran: in this start of this computer; in an earlier start of it (another boot
  // id, and the lock is older than this start); or elsewhere. A lock is this computer's only when
  // its host name and its machine id (where it names them) are this computer's: computers cloned
  // from one image share the machine id, and may share the host name too, but not the boot id.
  enum class Place { ThisStart, EarlierStart, Elsewhere };
  static Place placeOf(const Holder& holder);
  // The holder ran on this computer and has ended: in an earlier start of it, or its process is
  // gone or is another program now.
  static bool hasEnded(const Holder& holder);
  // Removes the lock file the holder was read from, unless it was replaced or someone holds it
  // meanwhile (its flock); false when it stays (another account's file in a shared folder).
  static bool removeStale(const QString& path, const Holder& holder);

private:
  QString path_;
  int fd_ = -1;
};
