#include "platform/FileReplace.h"

#include <QSaveFile>

namespace FileReplace {

bool write(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  // Unbuffered, so that a short write (a full disk) shows in the count written and is not lost in
  // a buffer that the commit flushes without looking.
  if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size() && file.commit())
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
