/*
 * Finds a dictionary file, loads it and looks texts up in it. Translate reads what the last Open
 * loaded, under the language set at the time of the call, so changing the language needs no new
 * Open.
 */
#include "servers/common/TDictionary.h"

#include "platform/ShippedData.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// The folder of the file this code was loaded from: the server library, or the program that holds it.
QString CodeFolder() {
  // The address of this very function makes dladdr report the module that contains it.
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&CodeFolder), &info) == 0 || !info.dli_fname)
    return QString();
  return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

}  // namespace

QStringList TDictionary::SearchFolders() {
  QStringList folders;
  if (const QString code = CodeFolder(); !code.isEmpty())
    folders << code;
  folders << ShippedData::folder();
  return folders;
}

void TDictionary::Open() {
  file_ = IniFile();
  filePath_.clear();
  for (const QString& folder : SearchFolders()) {
    const QFileInfo candidate(QDir(folder).filePath(fileName_));
    if (!candidate.isFile())
      continue;
    filePath_ = candidate.absoluteFilePath();
    // The first file found ends the search even when it is too large: FilePath then names it, but
    // nothing is loaded.
    if (candidate.size() <= kMaxFileSize)
      file_ = IniFile(filePath_);
    return;
  }
}

QString TDictionary::Translate(const QString& text) const {
  const std::optional<QByteArray> translation = file_.find(QByteArray::number(language_), text.toUtf8());
  return translation && !translation->isEmpty() ? QString::fromUtf8(*translation) : text;
}
