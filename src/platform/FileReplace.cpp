#include "platform/FileReplace.h"

#include <QSaveFile>

namespace FileReplace {

namespace {

// A write that stops short (the disk filled up) reports only how much it wrote; the write of the
// rest then fails with the system's reason, which the file keeps as its error.
bool writeAll(QSaveFile& file, const QByteArray& bytes) {
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
    if (written <= 0)
      return false;
    done += written;
  }
  return true;
}

}  // namespace

bool write(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  // Unbuffered, so that a short write (a full disk) shows in the count written and is not lost in
  // a buffer that the commit flushes without looking.
  if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(file, bytes) && file.commit())
    return true;
  if (error != nullptr)
    *error = file.errorString();
  return false;
}

bool canCreate(const QString& path, QString* error) {
  QSaveFile probe(path);
  probe.setDirectWriteFallback(false);
  if (probe.open(QIODevice::WriteOnly)) {
    probe.cancelWriting();
    return true;
  }
  if (error != nullptr)
    *error = probe.errorString();
  return false;
}

}  // namespace FileReplace
